// The key wait of the toolkit's input loops.
#pragma once

#include "console/key.h"
#include "console/text_console.h"

namespace exam {

// Polls until a key is waiting and returns its key text (never empty). The
// loop sleeps in AwaitKey between polls instead of spinning.
KeyText NextKey(TextConsole& console);

// Throws away the keys waiting and every key that arrives in the next
// `seconds` of the console's clock: a wait that no key shortens.
void IgnoreKeysFor(TextConsole& console, double seconds);

}  // namespace exam
