/*
 * Builds the error text in UTF-8, converts it to CP866 for the console and ends the run.
 */
#include "app/settings_stop.h"

#include <string>

#include "base/cp866.h"

namespace exam {

void StopOnSettingsError(TextConsole& console, const SettingsError& error) {
  std::string where = "Ошибка в файле настроек " + error.file;
  if (error.line > 0) where += ", строка " + std::to_string(error.line);
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  console.WriteLine(Cp(where + ":"));
  console.WriteLine(Cp(error.message));
  console.WriteLine("");
  console.WriteLine(Cp("Станция не запущена. Обратитесь к преподавателю."));
  console.EndRun();
}

}  // namespace exam
