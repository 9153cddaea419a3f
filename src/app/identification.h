// The surname and study-group windows.
#pragma once

#include "app/examination.h"
#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// Asks for the surname and then, with the surname window still shown, for
// the study group; both are stored with their Latin letters in capitals.
// Returns false as soon as one of them is left empty (Esc, or Enter on an
// empty field); otherwise clears both windows and returns true.
bool IdentifyStudent(TextConsole& console, DrawingSettings& settings, Examination& run);

}  // namespace exam
