/*
 * Extended keys become two characters: Up gives NUL and H.
 */
#include "console/key.h"

namespace exam {

KeyText ToKeyText(Key key) {
  if (key.IsExtended()) return KeyText{'\0', static_cast<char>(key.scan)};
  return KeyText(1, static_cast<char>(key.code));
}

}  // namespace exam
