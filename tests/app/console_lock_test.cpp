#include "app/console_lock.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/code_throttle.h"
#include "base/cp866.h"
#include "console/key_decoder.h"
#include "console/scripted_backend.h"
#include "support/scripted_console.h"

namespace exam {
namespace {

using fixtures::ScriptedConsole;

struct LockCase {
  const char* name;
  std::vector<Key> keys;
  bool unlocks;
  std::size_t keysLeft = 0;     // keys still waiting after the lock ends
  std::vector<Key> later = {};  // typed once the pause after a wrong code is over
};

// Later keys come this long after the first ones: past the pause that a
// first wrong code costs.
constexpr double kAfterThePause = CodeThrottle::kFirstPause + 1;

std::vector<Key> Keys(std::string_view cp866) {
  std::vector<Key> keys;
  for (char c : cp866) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the lock over the keys. The lock has ended when it returns; when it
// is still waiting after the last key, the script runs out.
void RunLockCase(const LockCase& c, const LockCodes& codes) {
  ScriptedConsole s;
  for (const Key& key : c.keys) s.backend.Press(key);
  for (std::size_t i = 0; i < c.later.size(); ++i) {
    s.backend.Press(c.later[i], i == 0 ? kAfterThePause : 0);
  }
  const ScreenModel before = s.console.Screen();
  bool unlocked = false;
  try {
    RunConsoleLock(s.console, codes);
    unlocked = true;
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(unlocked, c.unlocks) << c.name;
  if (unlocked) {
    std::size_t left = 0;
    while (!s.console.PollKey().empty()) ++left;
    EXPECT_EQ(left, c.keysLeft) << c.name;
  }
  // Nothing is echoed, nothing rings: a wrong code passes without a trace.
  EXPECT_EQ(DumpScreen(s.console.Screen()), DumpScreen(before)) << c.name;
  EXPECT_EQ(s.backend.BeepCount(), 0) << c.name;
}

TEST(ConsoleLockTest, DefaultCodeRules) {
  const std::vector<LockCase> cases = {
      {"first supervisor code", Keys("QZM"), true},
      {"second supervisor code", Keys("WXP"), true},
      {"the release code itself", Keys("VNB"), true},
      {"small letters", Keys("qzm"), true},
      {"mixed case", Keys("wXp"), true},
      {"keys after the code stay waiting", Keys("VNBxy"), true, 2},
      {"a wrong code, then a right one", Keys("ABC"), true, 0, Keys("QZM")},
      {"a wrong code is dropped whole", Keys("AQZM"), false},
      {"two letters and a space are forgotten", Keys("QZ QZM"), true},
      {"a space restarts the attempt", Keys("QZ M"), false},
      {"spaces fill no place", Keys("  Q Z M  QZM"), true},
      {"no code across two attempts", Keys("XXQZMX"), false},
      {"an arrow fills one place", Keys("Q") + std::vector<Key>{keys::Up} + Keys("M"), false},
      {"an arrow, then a code", std::vector<Key>{keys::Down} + Keys("QZ"), true, 0, Keys("WXP")},
      {"Enter fills a place", std::vector<Key>{keys::Enter} + Keys("QZ"), true, 0, Keys("QZM")},
      {"Esc fills a place", std::vector<Key>{keys::Esc} + Keys("QZM"), false},
      {"Backspace does not erase", Keys("QZX") + std::vector<Key>{keys::Backspace} + Keys("M"),
       false},
      {"a Cyrillic letter fills a place", Keys(Cp("Й")) + Keys("QZM"), false},
      {"Cyrillic letters are not turned into Latin", Keys(Cp("ЯЧЬ")), false},
      {"digits fill places", Keys("123"), true, 0, Keys("VNB")},
      {"a code of the wrong kind", Keys("ZZZ"), false},
  };
  for (const auto& c : cases) RunLockCase(c, DefaultLockCodes());
}

TEST(ConsoleLockTest, CodesFromTheSettingsReplaceTheDefaults) {
  const LockCodes codes{HashCode("ABC"), HashCode("DEF"), HashCode("GHI")};
  const std::vector<LockCase> cases = {
      {"first supervisor", Keys("abc"), true},
      {"second supervisor", Keys("DEF"), true},
      {"release", Keys("GHI"), true},
      {"a default no longer opens", Keys("QZM"), false},
  };
  for (const auto& c : cases) RunLockCase(c, codes);
}

// Runs the lock and returns the moment of the virtual clock it ended at.
double UnlockedAt(ScriptedConsole& s) {
  RunConsoleLock(s.console, DefaultLockCodes());
  return s.backend.SteadySeconds();
}

TEST(ConsoleLockTest, APastedListOfCodesCostsOnePause) {
  // 200 wrong codes and the right one at the end, pasted at once: the first
  // wrong code throws the rest away, so the lock does not work through 200
  // checks, and the code a supervisor types afterwards opens it.
  ScriptedConsole s;
  std::string paste;
  for (int i = 0; i < 200; ++i) paste += "AAA";
  s.backend.Type(paste + "QZM");
  s.backend.Type("QZM", kAfterThePause);
  EXPECT_DOUBLE_EQ(UnlockedAt(s), kAfterThePause);
  EXPECT_EQ(s.backend.KeysLeft(), 0u);
}

TEST(ConsoleLockTest, AFloodOfEscapeJunkDoesNotKeepTheLockDeaf) {
  // 20 KB of over-long, unknown and Alt sequences as the terminal decodes
  // them, then the right code typed by hand.
  std::string junk;
  while (junk.size() < 20000) {
    junk += "\x1b[" + std::string(300, '1') + "~";
    junk += "\x1b[99;99;99z";
    for (int i = 0; i < 20; ++i) junk += "\x1bx\x1b\x1b[A";
  }
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(junk, 0, keys);
  decoder.Expire(1, keys);
  ASSERT_GT(keys.size(), 1000u);
  ScriptedConsole s;
  for (const Key& key : keys) s.backend.Press(key);
  s.backend.Type("WXP", kAfterThePause);
  EXPECT_DOUBLE_EQ(UnlockedAt(s), kAfterThePause);
}

TEST(ConsoleLockTest, ACodeTypedByHandAfterAWrongOneIsAcceptedInAboutASecond) {
  // A supervisor mistypes, sees the lock stay, and types the code again.
  ScriptedConsole s;
  s.backend.Type("Q").Type("Z", 0.3).Type("N", 0.3);
  s.backend.Type("Q", 1.2).Type("Z", 0.3).Type("M", 0.3);
  const double wrongCodeAt = 0.6;
  EXPECT_NEAR(UnlockedAt(s) - wrongCodeAt, 1.8, 1e-9);
}

TEST(ConsoleLockTest, KeysDuringThePauseAreIgnored) {
  ScriptedConsole s;
  s.backend.Type("ABC");
  s.backend.Type("QZM", CodeThrottle::kFirstPause / 2);
  EXPECT_THROW(RunConsoleLock(s.console, DefaultLockCodes()), ScriptExhausted);
}

TEST(ConsoleLockTest, AKeyboardThatIsNeverStillKeepsThePauseGoing) {
  // A wrong code, then a key every half second for ten seconds: each key
  // keeps the pause going, so none of them starts a code. The code typed
  // once the keyboard has been still for a while opens the lock.
  ScriptedConsole s;
  s.backend.Type("ABC");
  for (int i = 1; i <= 20; ++i) s.backend.PressAt(0.5 * i, Key::Char('Q'));
  const double still = 10 + CodeThrottle::kStillSeconds;
  s.backend.PressAt(still + 0.1, Key::Char('W'));
  s.backend.Type("XP");
  EXPECT_DOUBLE_EQ(UnlockedAt(s), still + 0.1);
}

TEST(ConsoleLockTest, RepeatedWrongCodesWithinAMinuteLengthenThePause) {
  struct Step {
    double at;
    double pause;
  };
  const std::vector<Step> steps = {
      {0, 1},  {2, 2},  {5, 4},  {10, 8},
      {20, 8}, {30, 8}, {95, 1},  // a minute and more after the last wrong code
      {97, 2},
  };
  CodeThrottle throttle;
  for (const Step& step : steps) {
    EXPECT_DOUBLE_EQ(throttle.PauseAfterWrongCode(step.at), step.pause) << "at " << step.at;
  }
}

}  // namespace
}  // namespace exam
