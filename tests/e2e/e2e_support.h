// Helpers for the tests that run the station's programs in a terminal:
// finding the programs in the build tree, a scratch directory per test,
// golden screens and the files the programs read and write.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace exam::e2e {

// The program built in this tree under that name (console-demo,
// exam-station), or nothing when it has not been built.
std::optional<std::filesystem::path> FindBuiltProgram(std::string_view name);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Expects session.Dump() to become tests/e2e/golden/<name>.txt: the output
// is pumped until it does (a frame may still be arriving) or the wait times
// out. With the environment variable UPDATE_GOLDEN=1 the current dump is
// written instead; call it once the screen is complete.
void ExpectGoldenDump(PtySession& session, std::string_view name);

// One question of a bank file, texts in UTF-8.
struct BankQuestion {
  std::vector<std::string> lines;    // 3 question lines
  std::vector<std::string> answers;  // 10 answer lines, two per answer
  std::vector<float> values;         // 5 answer values
  float weight = 1;
};

// The hex field of a value as the bank files store it: v * 32 + 64 as two
// upper-case hex digits ("60" is 1, "40" is 0).
std::string EncodeBankValue(float value);

// A bank file in CP866 with CR LF line ends: per question its 3 lines, its
// 10 answer lines, then the five values and the weight on one line.
std::string BankFileBytes(const std::vector<BankQuestion>& questions);

// count questions numbered from 1, each with the given answer values and
// weight.
std::vector<BankQuestion> UniformBank(int count, const std::vector<float>& values, float weight);

}  // namespace exam::e2e
