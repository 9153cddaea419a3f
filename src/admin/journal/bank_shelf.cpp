/*
 * Keeps banks by file name and gives one out when its digest fits the journal line. Find asks
 * Load, which reads a bank from the directory at the first request and remembers the outcome,
 * failures included, so a bad file is neither read nor reported again for the next line.
 */
#include "admin/journal/bank_shelf.h"

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"

namespace exam::admin {
namespace {

// Only a bare file name from a journal line is looked up, so that a
// damaged or forged line cannot make examctl read a file elsewhere.
bool IsBareName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

bool BankShelf::AddFile(const std::filesystem::path& path) {
  std::string error;
  auto key = ReadBankKey(path, error);
  if (!key) {
    PrintError(err_, error);
    return false;
  }
  // Replaces whatever is stored under that name; paths in different directories with the same file
  // name share one entry.
  banks_[path.filename().string()] = std::move(key);
  return true;
}

const BankKey* BankShelf::Load(const std::string& bank) {
  const auto found = banks_.find(bank);
  // An entry without a value records an earlier attempt that gave no bank.
  if (found != banks_.end()) return found->second ? &*found->second : nullptr;
  std::optional<BankKey> key;
  std::error_code ignored;
  // The error_code form does not throw, so a name that cannot be examined counts as no file.
  if (directory_ && IsBareName(bank) &&
      std::filesystem::is_regular_file(*directory_ / bank, ignored)) {
    std::string error;
    key = ReadBankKey(*directory_ / bank, error);
    if (!key) PrintWarning(err_, VisibleText(error));
  }
  // Stored even when empty. Map nodes do not move, so pointers given out earlier survive the
  // adding of other banks.
  auto& slot = banks_[bank];
  slot = std::move(key);
  return slot ? &*slot : nullptr;
}

const BankKey* BankShelf::Find(const std::string& bank, const std::string& sha) {
  const BankKey* key = Load(bank);
  if (key == nullptr || sha.empty() || key->sha256 == sha) return key;
  // insert tells whether the pair is new, which limits the warning to one for each name and
  // digest.
  if (reported_.insert({bank, sha}).second) {
    PrintWarning(
        err_, Fill(Tr("{1} is not the version the journal lines with SHA-256 {2} were made with; "
                      "its texts and scores are not used for them"),
                   {VisibleText(bank), sha.substr(0, 12)}));
  }
  return nullptr;
}

}  // namespace exam::admin
