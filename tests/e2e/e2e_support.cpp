/*
 * Finds the programs under test, compares their screens with stored dumps, makes bank files and
 * drives the station through its prompts. A program is looked up in the environment first, then
 * among the paths compiled in, then by walking the build tree. The functions that take a
 * PtySession wait for a text before they send the keys that answer it. The libfaketime functions
 * only edit a PtyOptions, so they must run before the session is created from it.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/cp866.h"
#include "support/bank_fixture.h"
#include "support/file_fixture.h"

namespace exam::e2e {

namespace {

// The error_code overload turns a missing path into false instead of an exception. The regular
// file test matters because directories usually pass X_OK too.
bool IsExecutable(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) && access(path.c_str(), X_OK) == 0;
}

// The paths CMake knows, for programs whose targets exist in this tree.
std::optional<std::filesystem::path> KnownPath(std::string_view name) {
#ifdef E2E_CONSOLE_DEMO_PATH
  if (name == "console-demo") return std::filesystem::path(E2E_CONSOLE_DEMO_PATH);
#endif
#ifdef E2E_EXAM_STATION_PATH
  if (name == "exam-station") return std::filesystem::path(E2E_EXAM_STATION_PATH);
#endif
#ifdef E2E_EXAMCTL_PATH
  if (name == "examctl") return std::filesystem::path(E2E_EXAMCTL_PATH);
#endif
  (void)name;
  // Nothing here means that no path was compiled in, and FindBuiltProgram goes on to search the
  // tree.
  return std::nullopt;
}

// E2E_EXAM_STATION_PATH for exam-station: a program given from outside.
std::optional<std::filesystem::path> GivenPath(std::string_view name) {
  std::string variable = "E2E_";
  for (const char c : name) variable += c == '-' ? '_' : static_cast<char>(std::toupper(c));
  variable += "_PATH";
  const char* value = std::getenv(variable.c_str());
  // A variable set to an empty string counts as not set.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> FindBuiltProgram(std::string_view name) {
  if (const auto given = GivenPath(name)) {
    if (IsExecutable(*given)) return given;
    // A given path that cannot be run ends the lookup, so the tests never fall back to a different
    // program than the one named.
    return std::nullopt;
  }
  if (const auto known = KnownPath(name)) {
    if (IsExecutable(*known)) return known;
    return std::nullopt;
  }
  const std::filesystem::path root(EXAM_BINARY_DIR);
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory() && it->path().filename() == "CMakeFiles") {
      // Takes effect at the next increment, which continue still reaches; the walk then steps over
      // the directory's contents.
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().filename() == name && IsExecutable(it->path())) return it->path();
  }
  return std::nullopt;
}

void ExpectGoldenDump(PtySession& session, std::string_view name) {
  const std::filesystem::path path = std::filesystem::path(EXAM_SOURCE_DIR) / "tests" / "e2e" /
                                     "golden" / (std::string(name) + ".txt");
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    fixtures::WriteFileBytes(path, session.Dump());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // ASSERT_TRUE leaves only this function; the calling test runs on with the failure recorded.
  ASSERT_TRUE(in.good()) << "no golden screen " << path << "; run with UPDATE_GOLDEN=1\n"
                         << session.Dump();
  std::stringstream golden;
  golden << in.rdbuf();
  const std::string expected = golden.str();
  // The result can be dropped: after a time-out the comparison below fails and prints both
  // screens.
  session.TryWaitFor([&](const PtySession& s) { return s.Dump() == expected; });
  EXPECT_EQ(expected, session.Dump()) << "golden screen " << path;
}

std::string UniformBankBytes(int count, const std::array<float, 5>& values, float weight) {
  std::vector<fixtures::FixtureQuestion> bank;
  for (int n = 1; n <= count; ++n) {
    fixtures::FixtureQuestion q;
    const std::string number = std::to_string(n);
    q.line[1] = Cp("Вопрос " + number + ": первая строка");
    q.line[2] = Cp("вторая строка вопроса " + number);
    q.line[3] = Cp("третья строка");
    for (int a = 1; a <= 5; ++a) {
      q.answer[2 * a - 1] = Cp("Ответ " + std::to_string(a) + " на вопрос " + number);
      q.answer[2 * a] = Cp("  его вторая строка");
      q.value[a] = fixtures::ValueField(values[a - 1]);
    }
    q.weight = fixtures::ValueField(weight);
    bank.push_back(q);
  }
  return fixtures::BankBytes(bank);
}

void SetVariable(std::vector<std::string>& environment, const std::string& name,
                 const std::optional<std::string>& value) {
  // Matching up to the "=" spares longer names that begin the same way, and every duplicate entry
  // goes. An empty string as value still sets "NAME=".
  std::erase_if(environment,
                [&](const std::string& entry) { return entry.starts_with(name + "="); });
  if (value) environment.push_back(name + "=" + *value);
}

void StartTestAtTheMenu(PtySession& session) {
  session.WaitForText(16, 20, "        Тест к главе 12");
  session.SendKey(PtyKey::Enter);
  session.WaitForText(9, 19, "Укажите свою фамилию:");
  session.SendText("Иванов\r");
  session.WaitForText(14, 17, "Укажите свою учебную группу (el-12-99)");
  session.SendText("el-12-99\r");
  session.WaitForText(16, 17, "<   Для начала работы нажмите любую клавишу   >");
  session.SendText("x");
}

void AnswerFirstAt(PtySession& session, int position) {
  // The title tells this question from the one before; the answer text is matched without its
  // number, since any question of the bank may be drawn.
  session.WaitForText(3, 34, "╡ ВОПРОС " + std::to_string(position) + " ╞");
  session.WaitForText(12, 6, " Ответ 1 на вопрос");
  session.SendKey(PtyKey::Enter);
}

std::optional<std::filesystem::path> FindLibFaketime() {
  std::error_code error;
  for (const auto& dir : std::filesystem::directory_iterator("/usr/lib", error)) {
    // Looks one level down, as in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1.
    const std::filesystem::path library = dir.path() / "faketime" / "libfaketime.so.1";
    if (std::filesystem::exists(library, error)) return library;
  }
  return std::nullopt;
}

bool RunUnderLibFaketime(PtyOptions& options, const std::string& faketime) {
  const std::optional<std::filesystem::path> library = FindLibFaketime();
  // Leaving before the first SetVariable keeps the options unchanged on false.
  if (!library) return false;
  SetVariable(options.environment, "LD_PRELOAD", library->string());
  SetVariable(options.environment, "FAKETIME", faketime);
  // libfaketime comes before the sanitizer runtime, which then must not
  // insist on coming first.
  std::string asan = "verify_asan_link_order=0";
  if (const char* inherited = std::getenv("ASAN_OPTIONS")) {
    // Inherited options come first because the sanitizer lets a later setting win:
    // "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0".
    asan = std::string(inherited) + ":" + asan;
  }
  SetVariable(options.environment, "ASAN_OPTIONS", asan);
  return true;
}

bool RunClocksFaster(PtyOptions& options, int factor) {
  // A factor of 5 gives "+0 x5": no offset from the real time, then five times the speed.
  return RunUnderLibFaketime(options, "+0 x" + std::to_string(factor));
}

}  // namespace exam::e2e
