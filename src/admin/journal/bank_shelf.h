// The banks at hand for reading a journal: files named on the command line
// and the bank files in a directory, each used only for the journal lines
// made with the same version of it (the same SHA-256).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "admin/journal/bank_key.h"

namespace exam::admin {

class BankShelf {
 public:
  explicit BankShelf(std::ostream& err) : err_(err) {}

  // A bank named on the command line; false (with the reason on err) when
  // it cannot be read.
  bool AddFile(const std::filesystem::path& path);
  // Banks not added as files are looked for here, by the name a journal
  // line gives.
  void SetDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }

  // The bank of that name whose digest is sha (any digest when sha is
  // empty), or nothing. A bank of that name with another digest is
  // reported on err once.
  const BankKey* Find(const std::string& bank, const std::string& sha);

 private:
  const BankKey* Load(const std::string& bank);

  std::ostream& err_;
  std::optional<std::filesystem::path> directory_;
  std::map<std::string, std::optional<BankKey>> banks_;  // by file name
  std::set<std::pair<std::string, std::string>> reported_;
};

}  // namespace exam::admin
