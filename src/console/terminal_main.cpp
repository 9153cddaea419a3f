#include "console/terminal_main.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/program_end.h"
#include "console/terminal_backend.h"

namespace exam {
namespace {

// The backend in use, for the last-resort hooks below, which cannot be
// handed anything.
TerminalBackend* gActive = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;

// Each line of the message gets the program's name in front.
void PrintFailure(std::string_view what) {
  while (true) {
    const std::size_t end = what.find('\n');
    const std::string_view line = what.substr(0, end);
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(line.size()),
                 line.data());
    if (end == std::string_view::npos) return;
    what.remove_prefix(end + 1);
  }
}

// Something called exit() while the terminal was taken.
void RestoreAtExit() {
  if (gActive) gActive->Restore();
}

// An exception nobody caught (thrown from a destructor, through noexcept).
[[noreturn]] void RestoreOnTerminate() {
  if (gActive) gActive->Restore();
  gActive = nullptr;
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      PrintFailure(e.what());
    } catch (...) {
      PrintFailure("unknown exception");
    }
  }
  std::abort();
}

}  // namespace

int RunOnTerminal(const std::function<void(TextConsole&)>& body) {
  std::optional<TerminalBackend> backend;
  try {
    backend.emplace();
  } catch (const std::exception& e) {
    PrintFailure(e.what());
    return 1;
  }
  static const bool atExitRegistered = std::atexit(RestoreAtExit) == 0;
  (void)atExitRegistered;
  gActive = &*backend;
  gPreviousTerminate = std::set_terminate(RestoreOnTerminate);

  int status = 0;
  std::string failure;
  {
    TextConsole console(*backend);
    try {
      body(console);
    } catch (const ProgramEnd& end) {
      status = end.status;
    } catch (const TerminalStop&) {
      // Ended from outside (SIGTERM, SIGQUIT, ..., the terminal gone) with the
      // terminal restored: like every end of the station, status 0.
      status = 0;
    } catch (const std::exception& e) {
      failure = e.what();
      status = 1;
    } catch (...) {
      failure = "unknown exception";
      status = 1;
    }
  }
  backend->Restore();
  std::set_terminate(gPreviousTerminate);
  gActive = nullptr;
  if (!failure.empty()) PrintFailure(failure);
  return status;
}

}  // namespace exam
