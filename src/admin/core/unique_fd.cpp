/*
 * Closes the owned descriptor on destruction or when another is moved in; negative means none.
 */
#include "admin/core/unique_fd.h"

#include <unistd.h>

namespace exam::admin {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and lose it.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace exam::admin
