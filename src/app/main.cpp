// exam-station: the examination station on a terminal.
#include "app/examination.h"
#include "console/terminal_main.h"

// The station takes no arguments. Any it is given are ignored, so that a
// kiosk account whose login shell it is gets the station even when a
// command is passed ("-c ...").
int main(int argc, char**) {
  (void)argc;
  return exam::RunOnTerminal([](exam::TextConsole& console) { exam::RunExamination(console); });
}
