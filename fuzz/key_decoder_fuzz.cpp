// Arbitrary terminal input through the key decoder, with time passing
// between pieces. Each record of the input is a header byte, whose low four
// bits give the number of bytes that follow and whose high four bits the
// time that passes before they arrive (in steps of 5 ms, so that the Esc
// delay runs out now and then), then those bytes.
//
// Besides the sanitizers, it checks that the keys do not depend on how the
// bytes that arrive at one moment are cut into pieces, that every key is a
// real one, and that nothing stays held once the delay has passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckKeys(const std::vector<exam::Key>& keys) {
  for (const exam::Key& key : keys) Check(!key.IsExtended() || key.scan != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exam::KeyDecoder piecewise;  // gets every record as it comes
  exam::KeyDecoder together;   // gets the bytes of one moment at once
  std::vector<exam::Key> piecewiseKeys;
  std::vector<exam::Key> togetherKeys;
  std::string moment;
  double now = 0;

  std::size_t pos = 0;
  while (pos < size) {
    const std::uint8_t header = data[pos++];
    const std::size_t length = std::min<std::size_t>(header & 15, size - pos);
    const double step = (header >> 4) * 0.005;
    if (step > 0) {
      together.Feed(moment, now, togetherKeys);
      moment.clear();
      now += step;
      piecewise.Expire(now, piecewiseKeys);
    }
    const std::string bytes(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    piecewise.Feed(bytes, now, piecewiseKeys);
    moment += bytes;
    if (const auto deadline = piecewise.Deadline()) {
      Check(*deadline >= now && *deadline <= now + exam::KeyDecoder::kEscDelay);
    }
  }
  together.Feed(moment, now, togetherKeys);

  now += 1;
  piecewise.Expire(now, piecewiseKeys);
  together.Expire(now, togetherKeys);
  Check(!piecewise.Deadline() && !together.Deadline());
  CheckKeys(piecewiseKeys);
  Check(piecewiseKeys == togetherKeys);
  return 0;
}
