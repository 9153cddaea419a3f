// Runs the built examctl in a test directory. A run in English is first
// repeated in a copy of the directory under Russian settings, where every
// line examctl prints must be Russian.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/russian_output.h"
#include "support/temp_dir.h"

namespace exam::admin::fixtures {

// What a run of examctl gave.
struct Outcome {
  int status = -1;
  std::string out, err;
};

inline constexpr const char* kEnglish = "LC_ALL=C.UTF-8";

// Runs examctl in dir under the environment settings. Settings that name
// ru_RU get the locale made first (RussianLocaleReady), so a test that asks
// for Russian output passes alone and in any order, whether or not the
// machine has the locale.
inline Outcome RunExamctl(const exam::fixtures::TempDir& dir, const std::string& arguments,
                          const std::string& environment) {
  if (environment.find("ru_RU") != std::string::npos && !RussianLocaleReady()) {
    ADD_FAILURE() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it; "
                     "skip the test when RussianLocaleReady() is false";
  }
  const std::string command = "cd '" + dir.Path().string() + "' && " + environment +
                              " '" EXAM_BINARY_DIR "/src/admin/examctl' " + arguments +
                              " <stdin.txt >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = dir.Read("stdout.txt");
  o.err = dir.Read("stderr.txt");
  return o;
}

// The files of from in to as they are: symbolic links as links (never
// what they point to, which may be a device), FIFOs made anew.
inline void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    if (entry.is_symlink()) {
      fs::copy_symlink(entry.path(), target);
    } else if (entry.is_directory()) {
      fs::create_directory(target);
    } else if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), target);
    } else if (entry.is_fifo()) {
      mkfifo(target.c_str(), 0600);
    }
  }
}

// Runs examctl in dir with the arguments (shell words), stdin and
// environment settings ("NAME=value ..."; English by default, whatever the
// locale of the tests). In English it first runs the same in a copy of dir
// under Russian settings, where every line it prints must be Russian.
inline Outcome Examctl(const exam::fixtures::TempDir& dir, const std::string& arguments,
                       const std::string& input = "", const std::string& environment = kEnglish) {
  dir.Write("stdin.txt", input);
  // A run under Russian settings finds the locale made in the build tree.
  if (environment.find("ru_RU") != std::string::npos) RussianLocaleReady();
  if (environment == kEnglish && RussianLocaleReady()) {
    const exam::fixtures::TempDir twin;
    CopyTree(dir.Path(), twin.Path());
    const Outcome russian = RunExamctl(twin, arguments, kRussianEnvironment);
    ExpectRussian(russian.out, arguments);
    ExpectRussian(russian.err, arguments);
  }
  return RunExamctl(dir, arguments, environment);
}

}  // namespace exam::admin::fixtures
