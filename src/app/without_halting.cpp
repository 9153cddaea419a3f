/*
 * Turns a console failure into a false result: a temporary handler throws through the callback to
 * a catch here.
 */
#include "app/without_halting.h"

namespace exam {
namespace {

// Thrown by the handler WithoutHalting installs.
struct WriteFailed {};

class HandlerRestorer {
 public:
  explicit HandlerRestorer(TextConsole& console)
      : console_(console), previous_(console.GetFailureHandler()) {}
  // Also runs when write throws something other than WriteFailed, which passes on to the caller.
  ~HandlerRestorer() { console_.SetFailureHandler(std::move(previous_)); }
  HandlerRestorer(const HandlerRestorer&) = delete;
  HandlerRestorer& operator=(const HandlerRestorer&) = delete;

 private:
  TextConsole& console_;
  FailureHandler previous_;
};

}  // namespace

bool WithoutHalting(TextConsole& console, const std::function<void()>& write) {
  HandlerRestorer restorer(console);
  // The restorer must already exist here, as it saves the handler being replaced.
  console.SetFailureHandler([](TextConsole&) { throw WriteFailed{}; });
  try {
    write();
  } catch (const WriteFailed&) {
    return false;
  }
  return true;
}

}  // namespace exam
