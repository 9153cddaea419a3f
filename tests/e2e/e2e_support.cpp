#include "e2e_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp866.h"

namespace exam::e2e {

namespace {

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
  (void)name;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindBuiltProgram(std::string_view name) {
  if (const auto known = KnownPath(name)) {
    if (IsExecutable(*known)) return known;
    return std::nullopt;
  }
  const std::filesystem::path root(EXAM_BINARY_DIR);
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory() && it->path().filename() == "CMakeFiles") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().filename() == name && IsExecutable(it->path())) return it->path();
  }
  return std::nullopt;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "exam-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void ExpectGoldenDump(PtySession& session, std::string_view name) {
  const std::filesystem::path path = std::filesystem::path(EXAM_SOURCE_DIR) / "tests" / "e2e" /
                                     "golden" / (std::string(name) + ".txt");
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path, session.Dump());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden screen " << path << "; run with UPDATE_GOLDEN=1\n"
                         << session.Dump();
  std::stringstream golden;
  golden << in.rdbuf();
  const std::string expected = golden.str();
  session.TryWaitFor([&](const PtySession& s) { return s.Dump() == expected; });
  EXPECT_EQ(expected, session.Dump()) << "golden screen " << path;
}

std::string EncodeBankValue(float value) {
  const long code = std::lround(value * 32 + 64);
  if (code < 0 || code > 255) throw std::invalid_argument("bank value out of range");
  char field[3];
  std::snprintf(field, sizeof field, "%02lX", code);
  return field;
}

std::string BankFileBytes(const std::vector<BankQuestion>& questions) {
  std::string out;
  for (const BankQuestion& q : questions) {
    if (q.lines.size() != 3 || q.answers.size() != 10 || q.values.size() != 5) {
      throw std::invalid_argument("a bank question needs 3 lines, 10 answer lines, 5 values");
    }
    for (const std::string& line : q.lines) out += Utf8ToCp866(line) + "\r\n";
    for (const std::string& line : q.answers) out += Utf8ToCp866(line) + "\r\n";
    for (float v : q.values) out += EncodeBankValue(v) + ",";
    out += EncodeBankValue(q.weight) + "\r\n";
  }
  return out;
}

std::vector<BankQuestion> UniformBank(int count, const std::vector<float>& values, float weight) {
  std::vector<BankQuestion> bank;
  for (int n = 1; n <= count; ++n) {
    BankQuestion q;
    const std::string number = std::to_string(n);
    q.lines = {"Вопрос " + number + ": первая строка", "вторая строка вопроса " + number,
               "третья строка"};
    for (int a = 1; a <= 5; ++a) {
      q.answers.push_back("Ответ " + std::to_string(a) + " на вопрос " + number);
      q.answers.push_back("  его вторая строка");
    }
    q.values = values;
    q.weight = weight;
    bank.push_back(q);
  }
  return bank;
}

}  // namespace exam::e2e
