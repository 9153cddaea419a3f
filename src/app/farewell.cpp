/*
 * Prints one line on a cleared screen and hands over to EndRun, which must not return.
 */
#include "app/farewell.h"

#include "base/cp866.h"

namespace exam {

void SayFarewell(TextConsole& console) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  console.WriteLine(Cp("Желаю Вам Счастья !  ПЭВМ "));
  console.EndRun();
}

}  // namespace exam
