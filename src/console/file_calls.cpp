/*
 * Hands out one static table of the system's own calls.
 */
#include "console/file_calls.h"

#include <unistd.h>

namespace exam {

const FileCalls& SystemFileCalls() {
  static const FileCalls calls{::pwrite, ::pread, ::ftruncate, ::fsync, ::close};
  return calls;
}

}  // namespace exam
