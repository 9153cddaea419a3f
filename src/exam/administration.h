// One whole test: five different questions drawn from a bank, each answered
// against the countdown, summed into the mark.
#pragma once

#include <memory>
#include <string_view>

#include "console/text_console.h"
#include "console/text_file.h"
#include "ui/drawing_settings.h"

namespace exam {

inline constexpr int kTestQuestions = 5;
inline constexpr float kMarkCap = 5;

// Runs the test of bank fileName and returns the mark (at most 5, no lower
// limit). Does not return when the bank cannot be used. The bank file is
// closed on return.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName);

// The same, but the open bank file is handed to bankFile, so that the caller
// can keep it open until the program ends.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName,
              std::unique_ptr<InputFile>& bankFile);

}  // namespace exam
