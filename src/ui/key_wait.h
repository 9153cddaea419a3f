// The key wait of the toolkit's input loops.
#pragma once

#include "console/key.h"
#include "console/text_console.h"

namespace exam {

// Polls until a key is waiting and returns its key text (never empty). The
// loop sleeps in AwaitKey between polls instead of spinning.
KeyText NextKey(TextConsole& console);

}  // namespace exam
