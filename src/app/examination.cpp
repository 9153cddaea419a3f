#include "app/examination.h"

#include <filesystem>
#include <variant>

#include "app/answer_journal_append.h"
#include "app/bank_menu.h"
#include "app/farewell.h"
#include "app/identification.h"
#include "app/instructions.h"
#include "app/journal_entry.h"
#include "app/record_append.h"
#include "app/result_window.h"
#include "app/settings_stop.h"
#include "exam/administration.h"
#include "records/station_settings.h"
#include "ui/desk.h"
#include "ui/drawing_settings.h"

namespace exam {
namespace {

constexpr char kEsc = 27;

// The lock codes and menu labels of this station: its settings file in the
// current directory, or the defaults without one.
StationSettings ReadSettings(TextConsole& console) {
  auto settings = ReadStationSettings(".");
  if (const auto* error = std::get_if<SettingsError>(&settings)) {
    StopOnSettingsError(console, *error);
  }
  return std::get<StationSettings>(std::move(settings));
}

}  // namespace

void RunExamination(TextConsole& console) {
  const StationSettings station = ReadSettings(console);
  Examination run;
  DrawingSettings settings;
  MenuEntries menuItems;

  DrawDesk(console, settings);
  FillTestMenu(menuItems, station.labels);

  run.TestNumber = ChooseTest(console, settings, menuItems);
  if (run.TestNumber == 0) SayFarewell(console);
  run.BankFileName = BankFileNameOf(run.TestNumber);

  const auto student = IdentifyStudent(console, settings);
  if (!student) SayFarewell(console);
  run.Surname = student->surname;
  run.StudyGroup = student->studyGroup;

  run.StartKey = ShowInstructions(console, settings);
  if (run.StartKey == std::string(1, kEsc)) SayFarewell(console);

  run.Mark = RunTest(console, settings, run.BankFileName, run.BankFile, &run.Asked);

  // A record that cannot be written does not cost the student the mark:
  // the results window still shows it, with a warning.
  run.Record = AppendResultRecord(console, run.Surname, run.StudyGroup, run.TestNumber, run.Mark);
  // The answer journal comes second, so that it can never hold up or
  // endanger the record, and its line says what became of the record.
  // Without one nothing of it is made: the bank is not read again to be
  // hashed.
  if (AnswerJournalExists()) {
    ShowJournalWarning(console, AppendAnswerJournal(console, JournalEntryOf(console, run)));
  }
  ShowMarkAndLock(console, settings, station.codes, run.Mark, run.Record);
  SayFarewell(console);
}

}  // namespace exam
