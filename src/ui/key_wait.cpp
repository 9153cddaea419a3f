#include "ui/key_wait.h"

namespace exam {

KeyText NextKey(TextConsole& console) {
  KeyText key;
  while ((key = console.PollKey()).empty()) console.AwaitKey();
  return key;
}

}  // namespace exam
