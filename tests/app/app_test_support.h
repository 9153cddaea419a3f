// Shared by the station's tests: the day their wall clock shows, a file
// that refuses writing, and a scripted console that keeps every screen it
// showed. Their temporary current directories and files are
// support/temp_dir.h's and support/file_fixture.h's.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "console/console_backend.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"

namespace exam::fixtures {

// The wall clock of the tests: 1 September 2026, 10:00.
inline constexpr WallTime kTestDay{2026, 9, 1, 10, 0, 0, 0};
inline constexpr std::string_view kTestDayText = "09-01-2026";

// Makes a file immutable (even root cannot write it) for the guard's life.
class Immutable {
 public:
  explicit Immutable(const char* name) : fd_(open(name, O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      int on = flags_ | FS_IMMUTABLE_FL;
      set_ = ioctl(fd_, FS_IOC_SETFLAGS, &on) == 0;
    }
  }
  ~Immutable() {
    if (set_) ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) close(fd_);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool Set() const { return set_; }

 private:
  int fd_;
  int flags_ = 0;
  bool set_ = false;
};

// A scripted backend that keeps each screen presented with the moment of
// the virtual clock it was shown at, so that a test can look at what stood
// on the screen in the middle of a wait.
class FilmedBackend : public ScriptedBackend {
 public:
  void Present(const ScreenModel& screen) override {
    ScriptedBackend::Present(screen);
    if (frames_.empty() || !(frames_.back().second.cells == screen.cells) ||
        frames_.back().second.cursorRow != screen.cursorRow ||
        frames_.back().second.cursorColumn != screen.cursorColumn ||
        frames_.back().second.cursorVisible != screen.cursorVisible) {
      frames_.emplace_back(SteadySeconds(), screen);
    }
  }

  // The screen shown at moment t: the last one presented by then (a blank
  // one before the first).
  ScreenModel ShownAt(double t) const {
    ScreenModel shown;
    for (const auto& [at, screen] : frames_) {
      if (at > t) break;
      shown = screen;
    }
    return shown;
  }

 private:
  std::vector<std::pair<double, ScreenModel>> frames_;
};

struct FilmedConsole {
  FilmedBackend backend;
  TextConsole console{backend};
};

}  // namespace exam::fixtures
