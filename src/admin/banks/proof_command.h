// `examctl bank proof`: every question of a bank as the station draws it,
// in a pager on the terminal, as text or as a page to print.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

enum class ProofOutput {
  Pager,  // on the terminal, a question a screen; text when there is no terminal
  Text,
  Html,
};

struct ProofRequest {
  std::string file;
  ProofOutput output = ProofOutput::Pager;
  std::optional<std::string> outputFile;  // for text and HTML; "-" or none: standard output
};

int RunBankProof(const ProofRequest& request, std::ostream& out, std::ostream& err);

void AddBankProofCommand(CLI::App& bank, int& status);

}  // namespace exam::admin
