// The surname and study-group windows.
#pragma once

#include <optional>
#include <string>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

struct Student {
  std::string surname;     // CP866, Latin letters in capitals
  std::string studyGroup;  // CP866, Latin letters in capitals
};

// Asks for the surname and then, with the surname window still shown, for
// the study group; both come back with their Latin letters in capitals.
// Returns nothing as soon as one of them is left empty (Esc, or Enter on an
// empty field); otherwise clears both windows and returns the student.
std::optional<Student> IdentifyStudent(TextConsole& console, DrawingSettings& settings);

}  // namespace exam
