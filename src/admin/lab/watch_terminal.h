// The terminal `lab watch` draws on, through ncurses: any size, the keys
// as the terminal sends them, a resize told as a key, and the terminal
// given back as it was however the view ends (q, Esc, SIGTERM, SIGHUP,
// SIGINT). ncurses sends the terminal only what changed since the last
// refresh; Present hands it only the cells that changed.
#pragma once

#include <vector>

#include "admin/lab/watch_screen.h"

namespace exam::admin {

class WatchTerminal {
 public:
  // Takes over the terminal on standard input and output. Throws
  // std::runtime_error when there is none.
  WatchTerminal();
  ~WatchTerminal();
  WatchTerminal(const WatchTerminal&) = delete;
  WatchTerminal& operator=(const WatchTerminal&) = delete;

  int Rows() const;
  int Columns() const;

  // Brings the terminal to the grid: the cells that differ from the last
  // grid presented, or all of them after a resize.
  void Present(const WatchGrid& grid);

  // Waits at most timeoutMs for a key, for fd (-1: none) to be readable,
  // or for a signal that ends the view (then Quit). Returns the keys that
  // came; fdReady says whether fd can be read.
  std::vector<WatchKey> Wait(int fd, int timeoutMs, bool& fdReady);

 private:
  WatchGrid shown_;
  bool colors_ = false;
};

}  // namespace exam::admin
