/*
 * Turns an open bank file into a QuestionBank held in memory. ScanBank collects the raw records,
 * StoreRecord decodes them one by one into arrays counted from 1, and the file then moves into the
 * bank, which owns it from there on. The console's failure handler follows the stage of loading: a
 * failure while opening is reported as a wrong file name, a later one as a read error. The
 * handlers and the check for too few questions end the program, so callers get no error value to
 * test.
 */
#include "exam/question_bank.h"

#include "base/cp866.h"
#include "records/bank_format.h"
#include "records/bank_lines.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

[[noreturn]] void ShowAndHalt(TextConsole& console, std::string_view utf8Message) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  console.WriteLine(Cp(utf8Message));
  console.Halt();
}

void ShowLoadingWindow(TextConsole& console, DrawingSettings& settings) {
  // These colours outlast the call: RunTest closes the window while they are still set, and only
  // then switches to the test's own.
  settings.Frame = {PcColor::White, PcColor::Magenta};
  OpenWindow(console, settings, kLoadingWindow);
  CenterText(console, 31, 48, 12, Cp("Загрузка данных"));
}

// Too few questions is a normal end, not a failure.
[[noreturn]] void StopTooFewQuestions(TextConsole& console) {
  console.SetColor(PcColor::LightGray, PcColor::Black);
  console.ClearScreen();
  console.WriteLine(Cp("МАЛО ВОПРОСОВ!  ДАЛЬНЕЙШЕЕ ВЫПОЛНЕНИЕ ПРОГРАММЫ НЕ ЦЕЛЕСООБРАЗНО!"));
  console.EndRun();
}

}  // namespace

void OnBankNameError(TextConsole& console) {
  ShowAndHalt(console, "Не правильно указан входной параметр - имя файла вопросника.");
}

void OnBankReadError(TextConsole& console) {
  ShowAndHalt(console, "Ошибка считывания данных из файла вопросника.");
}

void StoreRecord(QuestionBank& bank, int number, const RawRecord& record) {
  for (int l = 1; l <= kQuestionLines; ++l) {
    bank.QuestionText[number][l] = StoredQuestionLine(record.QuestionLine[l]);
  }
  for (int l = 1; l <= kAnswerLines; ++l) {
    bank.AnswerText[number][l] = StoredAnswerLine(record.AnswerLine[l]);
  }
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    bank.AnswerValue[number][k] = DecodeValue(record.ValueField[k]);
  }
  bank.QuestionWeight[number] = DecodeValue(record.WeightField);
}

std::unique_ptr<QuestionBank> LoadQuestionBank(TextConsole& console, DrawingSettings& settings,
                                               std::string_view fileName) {
  console.SetFailureHandler(OnBankNameError);
  auto file = OpenInputFile(console, fileName);
  return LoadQuestionBankFrom(console, settings, std::move(file));
}

std::unique_ptr<QuestionBank> LoadQuestionBankFrom(TextConsole& console, DrawingSettings& settings,
                                                   std::unique_ptr<InputFile> file) {
  // From here on every failure, also during the questions, is a read error;
  // nothing removes this handler.
  console.SetFailureHandler(OnBankReadError);
  ShowLoadingWindow(console, settings);

  auto bank = std::make_unique<QuestionBank>();
  BankScan scan;
  ScanBank(*file, scan);
  bank->QuestionCount = static_cast<int>(scan.Records.size());
  // Records counts from 0 and the bank from 1: with 7 records, p = 7 stores Records[6].
  for (int p = 1; p <= bank->QuestionCount; ++p) StoreRecord(*bank, p, scan.Records[p - 1]);
  bank->file = std::move(file);

  if (bank->QuestionCount < kMinQuestions) StopTooFewQuestions(console);
  return bank;
}

}  // namespace exam
