#include "app/examination.h"

#include <algorithm>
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
#include "app/seat.h"
#include "app/seat_keeping.h"
#include "app/seat_notice.h"
#include "app/settings_stop.h"
#include "base/cp866.h"
#include "exam/administration.h"
#include "records/file_digest.h"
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

SeatWrite SeatWriteOf(RecordState record) {
  switch (record) {
    case RecordState::Written:
      return SeatWrite::Written;
    case RecordState::WrittenCloseFailed:
      return SeatWrite::CloseFailed;
    case RecordState::Unconfirmed:
      return SeatWrite::Unconfirmed;
    case RecordState::NotWritten:
    case RecordState::Abandoned:
      break;
  }
  return SeatWrite::NotWritten;
}

RecordState RecordStateOf(SeatWrite write) {
  switch (write) {
    case SeatWrite::Written:
      return RecordState::Written;
    case SeatWrite::CloseFailed:
      return RecordState::WrittenCloseFailed;
    case SeatWrite::Unconfirmed:
      return RecordState::Unconfirmed;
    default:
      return RecordState::NotWritten;
  }
}

// The farewell, the seat's state saying so first.
[[noreturn]] void Leave(TextConsole& console, const Seat& seat, const Examination& run) {
  seat.Write(SeatStateOf(console, seat, run, SeatStage::End));
  SayFarewell(console);
}

// The result stage from a state of the lock: the record and the journal's
// line. The state announces both before the record is written (where each
// file ends, the record's date, the line's time) and is not written again
// for them: a station started again at the lock (restarted) looks for each
// in its file and writes only what it does not find, so that neither is
// ever written twice nor lost. So a test costs one state write, with the
// folder flushed, at the moment a lab's last answers come together.
[[noreturn]] void FinishAtLock(TextConsole& console, DrawingSettings& settings,
                               const StationSettings& station, const Seat& seat, Examination& run,
                               SeatState state, bool restarted) {
  if (state.record == SeatWrite::Pending) {
    const bool found =
        restarted && FileHoldsFrom(kResultsFile, state.recordFrom,
                                   FormatResultRecord(run.Surname, run.StudyGroup, run.TestNumber,
                                                      run.Mark, state.date));
    // A record that cannot be written does not cost the student the mark:
    // the results window still shows it, with a warning.
    run.Record =
        found ? RecordState::Written
              : AppendResultRecord(console, run.Surname, run.StudyGroup, run.TestNumber, run.Mark);
    // Kept with the next change at the lock (a wrong code); until then a
    // station started again looks for the record.
    state.record = SeatWriteOf(run.Record);
  } else {
    run.Record = RecordStateOf(state.record);
  }
  JournalWrite journal = JournalWrite::NoJournal;
  // The answer journal comes second, so that it can never hold up or
  // endanger the record, and its line says what became of the record.
  // Without one nothing of it is made: the bank is not read again to be
  // hashed.
  if (state.journal == SeatWrite::Pending && AnswerJournalExists()) {
    JournalEntry entry = JournalEntryOf(console, run);
    if (!state.journalTime.empty()) entry.time = state.journalTime;
    // The bank the test was drawn from, even if it has been replaced since.
    if (!state.bankSha256.empty()) entry.bankSha256 = state.bankSha256;
    const bool found =
        restarted && FileHoldsFrom(kAnswerJournalFile, state.journalFrom, FormatJournalLine(entry));
    journal = found ? JournalWrite::Written : AppendAnswerJournal(console, entry);
  }
  ShowJournalWarning(console, journal);
  ShowMarkAndLock(console, settings, station.codes, run.Mark, run.Record,
                  LockHistory{state.wrongCodes, [&](int wrongCodes) {
                                state.wrongCodes = wrongCodes;
                                state.changed = LocalSeconds(console.WallClock());
                                seat.Write(state);
                              }});
  Leave(console, seat, run);
}

// The state of the lock once every question is answered, before the
// record: what the record and the journal's line will be, and where each
// file ends before them.
void AnnounceRecord(TextConsole& console, SeatState& state, float mark) {
  state.stage = SeatStage::Lock;
  state.mark = mark;
  state.record = SeatWrite::Pending;
  state.recordFrom = FileSize(kResultsFile);
  state.date = console.TodayText();
  state.journal = AnswerJournalExists() ? SeatWrite::Pending : SeatWrite::None;
  state.journalFrom = FileSize(kAnswerJournalFile);
  state.journalTime = IsoLocalTime(console.WallClock());
}

// Runs the test (a new one, or one taken up again by plan) and the result
// stage after it, keeping the seat's state at every change.
[[noreturn]] void TestAndResult(TextConsole& console, DrawingSettings& settings,
                                const StationSettings& station, const Seat& seat, Examination& run,
                                TestPlan plan) {
  SeatState state = SeatStateOf(console, seat, run, SeatStage::Test);
  // The bank's digest, taken before the test, ties the state to this bank.
  if (seat.Claimed() == Seat::Claim::Held) {
    state.bankSha256 = FileSha256(run.BankFileName).value_or("");
  }
  plan.secondsPerQuestion = SecondsPerQuestion(run.TimePercent);
  plan.changed = [&](const TestProgress& progress) {
    PutTestProgress(state, progress);
    state.changed = LocalSeconds(console.WallClock());
    if (progress.position <= kTestQuestions) {
      seat.Write(state);
      return;
    }
    // Every question answered: the lock comes next, with its record.
    float mark = 0;
    for (int p = 1; p <= kTestQuestions; ++p) mark += progress.asked[p].score;
    AnnounceRecord(console, state, mark > kMarkCap ? kMarkCap : mark);
    seat.Write(state, Seat::Durability::Lasting);
  };
  run.Mark = RunTest(console, settings, run.BankFileName, run.BankFile, &run.Asked, plan);
  // Never without the last answer's word, which announced the record.
  if (state.stage != SeatStage::Lock) AnnounceRecord(console, state, run.Mark);
  FinishAtLock(console, settings, station, seat, run, state, false);
}

// A state left by a station that ended before its time: the lock it was
// at, the test it was in (taken up again after a code, or given up when
// its bank has changed), or a damaged state, which only a code ends.
void TakeUpSeat(TextConsole& console, DrawingSettings& settings, const StationSettings& station,
                Seat& seat, Examination& run) {
  const SeatFound found = seat.Read(LocalSeconds(console.WallClock()));
  if (found.kind == SeatFound::Damaged) {
    ShowSeatNotice(console, settings, station.codes, SeatNotice::Damaged,
                   {Cp("Состояние места повреждено"), Cp("Место: ") + seat.ShownName(),
                    Cp("Руководителю: examctl lab seats")});
    seat.SetAside();
    Leave(console, seat, run);
  }
  if (found.kind != SeatFound::State) return;
  SeatState state = found.state;
  switch (state.stage) {
    case SeatStage::Menu:
    case SeatStage::Identification:
    case SeatStage::End:
      return;
    case SeatStage::Lock:
      RunOfSeatState(state, run);
      run.Mark = static_cast<float>(state.mark);
      FinishAtLock(console, settings, station, seat, run, state, true);
    case SeatStage::Held:
    case SeatStage::Test:
      break;
  }
  RunOfSeatState(state, run);
  const std::string testLine =
      Cp("Тест ") + std::to_string(run.TestNumber) + " (" + run.BankFileName + ")";
  if (state.stage == SeatStage::Test) {
    const auto digest = FileSha256(run.BankFileName);
    if (digest && !state.bankSha256.empty() && *digest == state.bankSha256) {
      ShowSeatNotice(console, settings, station.codes, SeatNotice::Resume,
                     {StudentLine(run),
                      testLine + Cp(", остановлен на вопросе ") +
                          std::to_string(CurrentPosition(state)) + Cp(" из 5"),
                      Cp("Продолжить тест можно только по коду руководителя.")});
      run.Resumed.push_back(IsoLocalTime(console.WallClock()));
      TestPlan plan;
      plan.drawn = state.drawn;
      plan.resumeAt = CurrentPosition(state);
      plan.resumeSeconds = std::max(state.secondsLeft, kLeastResumeSeconds);
      TestAndResult(console, settings, station, seat, run, plan);
    }
    // The bank has changed: nothing to go on with. The attempt goes to
    // the journal as abandoned before the state says so, so that it is
    // never lost.
    if (AnswerJournalExists()) {
      AppendAnswerJournal(console, AbandonedEntry(state, IsoLocalTime(console.WallClock())));
    }
    state.stage = SeatStage::Held;
    state.held = "abandoned";
    state.changed = LocalSeconds(console.WallClock());
    seat.Write(state);
  }
  ShowSeatNotice(console, settings, station.codes, SeatNotice::Abandoned,
                 {Cp("Тест прерван и не может быть продолжен:"),
                  Cp("вопросник ") + run.BankFileName + Cp(" изменился."), StudentLine(run)},
                 LockHistory{state.wrongCodes, [&](int wrongCodes) {
                               state.wrongCodes = wrongCodes;
                               seat.Write(state);
                             }});
  Leave(console, seat, run);
}

}  // namespace

void RunExamination(TextConsole& console) { RunExamination(console, SystemFileCalls()); }

void RunExamination(TextConsole& console, const FileCalls& seatCalls) {
  const StationSettings station = ReadSettings(console);
  Examination run;
  DrawingSettings settings;
  MenuEntries menuItems;

  DrawDesk(console, settings);
  FillTestMenu(menuItems, station.labels);

  const SeatSetting seatSetting = SeatSettingOf(station.seats, ThisSeatAddress());
  run.TimePercent = seatSetting.timePercent;
  Seat seat(".", seatSetting, seatCalls);
  if (seat.Claimed() == Seat::Claim::Busy) {
    // Another station holds the seat and its state: this one never writes
    // it, and runs without a seat once a supervisor agrees.
    seat.Release();
    ShowSeatNotice(console, settings, station.codes, SeatNotice::Busy,
                   {Cp("Место занято"),
                    Cp("На месте ") + seat.ShownName() + Cp(" уже работает другая станция."),
                    Cp("После кода руководителя станция работает без места.")});
  }
  TakeUpSeat(console, settings, station, seat, run);
  run = Examination{};
  run.TimePercent = seatSetting.timePercent;
  seat.Write(SeatStateOf(console, seat, run, SeatStage::Menu));

  run.TestNumber = ChooseTest(console, settings, menuItems);
  if (run.TestNumber == 0) Leave(console, seat, run);
  run.BankFileName = BankFileNameOf(run.TestNumber);
  seat.Write(SeatStateOf(console, seat, run, SeatStage::Identification));

  const auto student = IdentifyStudent(console, settings);
  if (!student) Leave(console, seat, run);
  run.Surname = student->surname;
  run.StudyGroup = student->studyGroup;

  run.StartKey = ShowInstructions(console, settings);
  if (run.StartKey == std::string(1, kEsc)) Leave(console, seat, run);

  TestAndResult(console, settings, station, seat, run, TestPlan{});
}

}  // namespace exam
