// Where a text file reports what it cannot go on from: a failure, or a
// request from outside to end the program. The station's console, or a
// reader of its own that turns the failure into a result.
#pragma once

#include <string_view>

namespace exam {

class FailureSink {
 public:
  virtual ~FailureSink() = default;
  // Never returns: ends the program or throws.
  [[noreturn]] virtual void Fail(std::string_view what) = 0;
  // Called between two chunks of a read, which waits for no key: when the
  // program has been asked to end (SIGTERM, SIGQUIT, ...), it ends here, by a
  // throw, instead of after a read that may take very long.
  virtual void StopIfAsked() {}

 protected:
  FailureSink() = default;
  FailureSink(const FailureSink&) = default;
  FailureSink& operator=(const FailureSink&) = default;
};

}  // namespace exam
