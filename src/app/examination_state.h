// What one run of the station knows about the student and the test, shared
// by the main sequence and the routines it hands the run to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "exam/administration.h"
#include "records/result_record.h"

namespace exam {

// The variables of one run. Each starts empty or 0 and is written only by
// the main sequence and the routines it hands it to.
struct Examination {
  int TestNumber = 0;                            // the entry chosen, 1 to 12; 0 after Esc
  std::string BankFileName;                      // "work1.dan" to "work12.dan"
  std::string Surname;                           // CP866, Latin letters in capitals once accepted
  std::string StudyGroup;                        // CP866, Latin letters in capitals once accepted
  float Mark = 0;                                // at most 5, no lower limit
  std::string StartKey;                          // the key pressed on the instructions
  std::unique_ptr<InputFile> BankFile;           // stays open until the program ends
  AskedQuestions Asked;                          // what happened at positions 1 to 5
  RecordState Record = RecordState::NotWritten;  // what became of the record
  int TimePercent = 100;                         // the seat's time factor, in hundredths
  std::vector<std::string> Resumed;              // ISO times the test went on again
};

}  // namespace exam
