// A record lock held by another process, as a running station holds its
// seat's lock.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace exam::fixtures {

// A child process that takes the record lock on fd and keeps it until it
// is killed; returns once the lock is held (-1 when no child could start).
inline pid_t HoldLock(int fd) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    fcntl(fd, F_SETLKW, &lock);
    const char byte = 1;
    (void)!write(ready[1], &byte, 1);
    for (;;) pause();
  }
  char byte = 0;
  (void)!read(ready[0], &byte, 1);
  close(ready[0]);
  close(ready[1]);
  return child;
}

}  // namespace exam::fixtures
