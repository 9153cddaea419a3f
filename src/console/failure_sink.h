// Where a text file reports a failure it cannot go on from: the station's
// console, or a reader of its own that turns the failure into a result.
#pragma once

#include <string_view>

namespace exam {

class FailureSink {
 public:
  virtual ~FailureSink() = default;
  // Never returns: ends the program or throws.
  [[noreturn]] virtual void Fail(std::string_view what) = 0;

 protected:
  FailureSink() = default;
  FailureSink(const FailureSink&) = default;
  FailureSink& operator=(const FailureSink&) = default;
};

}  // namespace exam
