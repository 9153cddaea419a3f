#include "app/console_lock.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/cp866.h"
#include "console/scripted_backend.h"
#include "support/screen_golden.h"

namespace exam {
namespace {

using testing::ScriptedConsole;

struct LockCase {
  const char* name;
  std::vector<Key> keys;
  bool unlocks;
  std::size_t keysLeft = 0;  // keys still waiting after the lock ends
};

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
      {"a wrong code, then a right one", Keys("ABCQZM"), true},
      {"a wrong code is dropped whole", Keys("AQZM"), false},
      {"two letters and a space are forgotten", Keys("QZ QZM"), true},
      {"a space restarts the attempt", Keys("QZ M"), false},
      {"spaces fill no place", Keys("  Q Z M  QZM"), true},
      {"no code across two attempts", Keys("XXQZMX"), false},
      {"an arrow fills one place", Keys("Q") + std::vector<Key>{keys::Up} + Keys("M"), false},
      {"an arrow, then a code", std::vector<Key>{keys::Down} + Keys("QZ") + Keys("WXP"), true},
      {"Enter fills a place", std::vector<Key>{keys::Enter} + Keys("QZ") + Keys("QZM"), true},
      {"Esc fills a place", std::vector<Key>{keys::Esc} + Keys("QZM"), false},
      {"Backspace does not erase", Keys("QZX") + std::vector<Key>{keys::Backspace} + Keys("M"),
       false},
      {"a Cyrillic letter fills a place", Keys(Cp("Й")) + Keys("QZM"), false},
      {"Cyrillic letters are not turned into Latin", Keys(Cp("ЯЧЬ")), false},
      {"digits fill places", Keys("123VNB"), true},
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

}  // namespace
}  // namespace exam
