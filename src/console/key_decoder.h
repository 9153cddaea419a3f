// Turns the bytes a terminal sends into PC keys: characters as CP866 codes,
// keys without a character as NUL and a scan code. Pure: the caller hands
// in the bytes with the moment they arrived and asks again when the
// deadline for bytes held back has passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace exam {

class KeyDecoder {
 public:
  // How long an ESC, or any sequence begun, waits for the bytes that would
  // continue it. Terminals send a key's sequence in one piece, so a lone ESC
  // is the Esc key once this has passed without another byte.
  static constexpr double kEscDelay = 0.025;
  // Parameter bytes kept of a control sequence; a longer one is read to its
  // end and dropped.
  static constexpr std::size_t kMaxSequence = 32;

  // Takes bytes that arrived at steady time `now` (seconds, never going
  // back) and appends the keys they complete, oldest first.
  void Feed(std::string_view bytes, double now, std::vector<Key>& keys);

  // Decides the bytes held back once their deadline has passed by `now`:
  // a lone ESC becomes Esc, the start of an unfinished sequence is dropped.
  void Expire(double now, std::vector<Key>& keys);

  // When the bytes held back must be decided; none when nothing is held.
  std::optional<double> Deadline() const;

 private:
  void Take(unsigned char byte, std::vector<Key>& keys);
  void Decide(bool timedOut, std::vector<Key>& keys);

  std::string held_;         // the start of a key not yet complete
  bool discarding_ = false;  // inside an over-long sequence, dropping it
  double lastByteAt_ = 0;
};

}  // namespace exam
