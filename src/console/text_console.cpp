/*
 * Keeps a screen of coloured cells and a cursor in memory, and hands it to a backend when the
 * program polls for a key in vain, waits, pauses, shows an effect frame or ends. Writing changes
 * just the model, so new text stays unseen until one of those calls. Keys come from the backend
 * into typeAhead_ and are taken from its front, oldest first. Fail, Halt and EndRun do not return:
 * their own way out is to throw ProgramEnd, which callers must let through.
 */
#include "console/text_console.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "base/cp866.h"
#include "base/round_half_even.h"
#include "console/program_end.h"

namespace exam {
namespace {

// The PC clock ticks 18.2 times a second; Pause counts whole ticks.
constexpr float kTicksPerSecond = 18.2f;
// Halt waits this long before it drops the keys typed in a hurry and waits
// for a fresh one, so a key still held from the failing screen is not taken.
constexpr double kHaltSettleSeconds = 0.5;

// The state itself moves by a fixed step with wrap-around; the shifts and multiplications scramble
// a copy of it for the result. Equal states therefore give equal sequences.
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

// 2.5 gives 2 and 3.5 gives 4.
int NearestInt(float x) { return static_cast<int>(RoundHalfEven(x)); }

// The backend is held by reference and must outlive the console.
TextConsole::TextConsole(ConsoleBackend& backend) : backend_(backend) {}

void TextConsole::SetColor(PcColor fg, PcColor bg) {
  fg_ = static_cast<std::uint8_t>(fg);
  bg_ = static_cast<std::uint8_t>(bg);
}

void TextConsole::SetColor(PcColor fg) { fg_ = static_cast<std::uint8_t>(fg); }

void TextConsole::MoveCursor(float row, float column) {
  const int r = NearestInt(row);
  const int c = NearestInt(column);
  // The check sees the rounded values: row 0.5 becomes 0 and fails, column 80.5 becomes 80 and
  // passes.
  if (r < 1 || r > kRows || c < 1 || c > kColumns) {
    Fail(Cp("курсор вне экрана: строка ") + std::to_string(r) + Cp(", столбец ") +
         std::to_string(c));
  }
  screen_.cursorRow = r;
  screen_.cursorColumn = c;
}

void TextConsole::MoveCursor(float row, float column, float visible) {
  MoveCursor(row, column);
  screen_.cursorVisible = NearestInt(visible) != 0;
}

void TextConsole::ClearScreen() {
  for (auto& row : screen_.cells) row.fill(Cell{' ', fg_, bg_});
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
}

void TextConsole::PutChar(std::uint8_t ch) {
  // The wrap is put off until a character needs it. After 80 characters the cursor stands at
  // column 81 of the same row, so a LineEnd then moves down one row and leaves no blank one.
  if (screen_.cursorColumn > kColumns) {
    // Past the end of the bottom row nothing scrolls; the station never
    // writes there, so such a character is dropped.
    if (screen_.cursorRow == kRows) return;
    ++screen_.cursorRow;
    screen_.cursorColumn = 1;
  }
  screen_.At(screen_.cursorRow, screen_.cursorColumn) = Cell{ch, fg_, bg_};
  ++screen_.cursorColumn;
}

void TextConsole::LineEnd() {
  // The bottom row has no next row: the cursor goes back to its start.
  if (screen_.cursorRow < kRows) ++screen_.cursorRow;
  screen_.cursorColumn = 1;
}

void TextConsole::Write(std::string_view text) {
  // Control codes are not interpreted: a CR or LF in text fills a cell like any other byte.
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void TextConsole::WriteLine(std::string_view text) {
  Write(text);
  LineEnd();
}

void TextConsole::Beep() { backend_.Bell(); }

void TextConsole::TakeArrivedKeys(std::optional<double> deadline) {
  for (const Key& key : backend_.ReadKeys(deadline)) typeAhead_.push_back(key);
}

KeyText TextConsole::PollKey() {
  if (typeAhead_.empty()) TakeArrivedKeys(backend_.SteadySeconds());
  if (typeAhead_.empty()) {
    // Shown only when no key waits, so keys typed ahead are handled without a redraw between them.
    backend_.Present(screen_);
    return {};
  }
  const Key key = typeAhead_.front();
  typeAhead_.pop_front();
  return ToKeyText(key);
}

void TextConsole::AwaitKey(std::optional<double> steadyDeadline) {
  if (!typeAhead_.empty()) return;
  backend_.Present(screen_);
  // A read may bring no key, hence the loop. Without a deadline it ends only with a key in the
  // buffer, which WaitKey relies on; with one, the buffer may still be empty on return.
  while (typeAhead_.empty()) {
    TakeArrivedKeys(steadyDeadline);
    if (steadyDeadline && backend_.SteadySeconds() >= *steadyDeadline) return;
  }
}

std::string TextConsole::WaitKey() {
  AwaitKey();
  const Key key = typeAhead_.front();
  typeAhead_.pop_front();
  return std::string(1, static_cast<char>(key.code));
}

void TextConsole::Pause(float seconds) {
  // One second is 18.2 ticks, rounded to 18, so the pause lasts 18 / 18.2 = 0.989 s.
  const int ticks = NearestInt(seconds * kTicksPerSecond);
  const double deadline = backend_.SteadySeconds() + ticks / static_cast<double>(kTicksPerSecond);
  // Keys typed before the pause began count as already waiting.
  TakeArrivedKeys(backend_.SteadySeconds());
  backend_.Present(screen_);
  while (backend_.SteadySeconds() < deadline) {
    auto keys = backend_.ReadKeys(deadline);
    if (!keys.empty()) {
      // The key that cuts the pause short stays in the buffer for the next PollKey or WaitKey.
      typeAhead_.insert(typeAhead_.end(), keys.begin(), keys.end());
      return;
    }
  }
}

float TextConsole::SecondsSinceMidnight() {
  const WallTime now = backend_.Now();
  return static_cast<float>((now.hour * 60 + now.minute) * 60 + now.second) +
         static_cast<float>(now.hundredths) / 100.0f;
}

std::string TextConsole::TodayText() {
  const WallTime now = backend_.Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buf;
}

WallTime TextConsole::WallClock() { return backend_.Now(); }

double TextConsole::SteadySeconds() { return backend_.SteadySeconds(); }

void TextConsole::Randomize(float seed) {
  // The seed's bit pattern is used, not its value, so seeds that differ in the last bit start
  // different sequences and the same seed repeats its own.
  randomState_ = std::bit_cast<std::uint32_t>(seed) ^ 0x6A09E667F3BCC909ULL;
  SplitMix64(randomState_);
}

float TextConsole::Random() {
  // 24 random bits: every value is exact in a float and below 1.
  return static_cast<float>(SplitMix64(randomState_) >> 40) * 0x1p-24f;
}

void TextConsole::SetFailureHandler(FailureHandler handler) { handler_ = std::move(handler); }

void TextConsole::StopIfAsked() { backend_.StopIfAsked(); }

void TextConsole::Fail(std::string_view what) {
  if (handler_ && !handlerRunning_) {
    handlerRunning_ = true;
    // Halt leaves the handler by an exception, so the flag is cleared in a destructor. While it is
    // set, a Fail from inside the handler skips to the plain message below instead of calling the
    // handler again.
    struct ClearRunning {
      bool& flag;
      ~ClearRunning() { flag = false; }
    } clear{handlerRunning_};
    handler_(*this);
    // A handler that returns leaves the failure unhandled.
  }
  LineEnd();
  Write(Cp("Ошибка выполнения: ") + std::string(what));
  LineEnd();
  EndAfterAnyKey();
}

void TextConsole::Halt() {
  LineEnd();
  LineEnd();
  Write(Cp("Работа программы прервана."));
  LineEnd();
  EndAfterAnyKey();
}

void TextConsole::EndAfterAnyKey() {
  LineEnd();
  Write("Hit any key to return to system");
  backend_.Present(screen_);
  const double settle = backend_.SteadySeconds() + kHaltSettleSeconds;
  while (backend_.SteadySeconds() < settle) backend_.ReadKeys(settle);
  backend_.ReadKeys(backend_.SteadySeconds());
  // With a key left here WaitKey would return at once and the message would not hold the screen.
  typeAhead_.clear();
  WaitKey();
  LineEnd();
  backend_.Present(screen_);
  throw ProgramEnd{0};
}

void TextConsole::EndRun() {
  backend_.Present(screen_);
  throw ProgramEnd{0};
}

void TextConsole::EffectFrame() { backend_.EffectFrame(screen_); }

}  // namespace exam
