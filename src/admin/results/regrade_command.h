// `examctl results regrade`: the marks given again after a key error, from
// the answer journal and a corrected bank, into a new results file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct RegradeRequest {
  std::string bank;  // the corrected bank, named as the journal names the one asked
  std::string journal = "answers.jsonl";
  std::vector<std::string> resultFiles = {"student.rez"};
  std::string output;  // never student.rez nor a file read
  // Regrade although question texts differ from those the students were
  // asked, or although that version of the bank is not at hand.
  bool force = false;
};

// Each changed mark and the counts go to out, the reasons of a refusal to
// err. The journal is only read.
int RunResultsRegrade(const RegradeRequest& request, std::ostream& out, std::ostream& err);

// The command and its options, under results; the exit status goes to status.
void AddRegradeCommand(CLI::App& results, int& status);

}  // namespace exam::admin
