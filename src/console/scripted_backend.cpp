/*
 * Plays a time-ordered queue of keys against a virtual steady clock. Press, Type and PressAt fill
 * the queue; ReadKeys hands over the keys that are due, or jumps the clock to the next key or the
 * deadline. Now adds the steady time passed since the wall clock was set, so waiting moves both
 * clocks together.
 */
#include "console/scripted_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace exam {
namespace {

// A busy loop that polls with nothing due still lets a little time pass.
constexpr double kPollStep = 0.001;

std::chrono::sys_days DaysOf(const WallTime& t) {
  return std::chrono::year{t.year} / std::chrono::month{static_cast<unsigned>(t.month)} /
         std::chrono::day{static_cast<unsigned>(t.day)};
}

}  // namespace

ScriptedBackend::ScriptedBackend(WallTime start) : wallBase_(start) {}

ScriptedBackend& ScriptedBackend::Press(Key key, double delay) {
  // With 8 s on the clock and the last key queued for 5 s, Press(key, 1) on an empty script is due
  // at 9 s, not 6 s.
  if (script_.empty()) lastQueued_ = std::max(lastQueued_, now_);
  lastQueued_ += delay;
  script_.push_back({lastQueued_, key});
  return *this;
}

ScriptedBackend& ScriptedBackend::Type(std::string_view cp866, double delay) {
  for (char c : cp866) {
    Press(Key::Char(static_cast<std::uint8_t>(c)), delay);
    // The delay counts once: the other bytes share the first one's moment, so one ReadKeys returns
    // them together.
    delay = 0;
  }
  return *this;
}

ScriptedBackend& ScriptedBackend::PressAt(double steadySeconds, Key key) {
  // upper_bound places the key behind those of the same moment, which keeps call order. ReadKeys
  // looks only at the front, so the queue must stay sorted.
  auto it = std::upper_bound(script_.begin(), script_.end(), steadySeconds,
                             [](double at, const Scheduled& s) { return at < s.at; });
  script_.insert(it, {steadySeconds, key});
  lastQueued_ = std::max(lastQueued_, steadySeconds);
  return *this;
}

void ScriptedBackend::SetWallClock(WallTime now) {
  wallBase_ = now;
  wallBaseAt_ = now_;
}

WallTime ScriptedBackend::Now() {
  using namespace std::chrono;
  const double baseSeconds = ((wallBase_.hour * 60 + wallBase_.minute) * 60 + wallBase_.second) +
                             wallBase_.hundredths / 100.0;
  // The small addend keeps rounding error from losing a hundredth: 0.29 * 100 comes out just under
  // 29.
  const auto centis =
      static_cast<long long>(std::floor((baseSeconds + (now_ - wallBaseAt_)) * 100 + 1e-6));
  // 23:59:59.50 plus one second is 8640050 hundredths: day 1, rest 50, so 00:00:00.50 on the next
  // date.
  const long long day = centis / 8640000;
  long long rest = centis % 8640000;
  const year_month_day date{DaysOf(wallBase_) + days{day}};
  WallTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hundredths = static_cast<int>(rest % 100);
  rest /= 100;
  t.second = static_cast<int>(rest % 60);
  rest /= 60;
  t.minute = static_cast<int>(rest % 60);
  t.hour = static_cast<int>(rest / 60);
  return t;
}

void ScriptedBackend::Present(const ScreenModel& screen) {
  lastPresented_ = screen;
  ++presents_;
}

std::vector<Key> ScriptedBackend::ReadKeys(std::optional<double> deadline) {
  std::vector<Key> arrived;
  auto takeDue = [&] {
    while (!script_.empty() && script_.front().at <= now_) {
      arrived.push_back(script_.front().key);
      script_.pop_front();
    }
  };
  takeDue();
  if (!arrived.empty()) return arrived;
  if (deadline && *deadline <= now_) {
    now_ += kPollStep;
    return arrived;
  }
  // A key due exactly at the deadline still counts.
  if (!script_.empty() && (!deadline || script_.front().at <= *deadline)) {
    now_ = script_.front().at;
    takeDue();
    return arrived;
  }
  if (deadline) {
    now_ = *deadline;
    return arrived;
  }
  throw ScriptExhausted("the program waits for a key and the script has none left");
}

void ScriptedBackend::EffectFrame(const ScreenModel& screen) {
  if (recordFrames_) frames_.push_back(screen);
}

}  // namespace exam
