#include "admin/results/near_names.h"

#include <algorithm>
#include <map>

#include "admin/results/name_folding.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

// The most characters two near names differ by: the edits allowed from six.
constexpr int kDepth = 2;

// The characters as NearlyTheSameName counts them.
std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = DecodeUtf8(utf8, pos);
    out.push_back(c ? *c : U'\uFFFD');
  }
  return out;
}

std::uint64_t Hash(const std::u32string& text) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (const char32_t c : text) {
    h ^= static_cast<std::uint64_t>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// The hashes of the text with up to kDepth characters left out, each once.
std::vector<std::uint64_t> VariantHashes(const std::u32string& text) {
  std::vector<std::uint64_t> hashes{Hash(text)};
  std::u32string one, two;
  for (std::size_t i = 0; i < text.size(); ++i) {
    one = text;
    one.erase(i, 1);
    hashes.push_back(Hash(one));
    if (kDepth < 2) continue;
    // Leaving out j after i gives each pair once.
    for (std::size_t j = i; j < one.size(); ++j) {
      two = one;
      two.erase(j, 1);
      hashes.push_back(Hash(two));
    }
  }
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
  return hashes;
}

}  // namespace

NearNames::NearNames(const Roster& roster) : roster_(roster) {
  std::map<std::string_view, std::uint32_t> keys;
  for (std::size_t i = 0; i < roster.students.size(); ++i) {
    const auto [at, added] = keys.try_emplace(roster.students[i].surnameKey,
                                              static_cast<std::uint32_t>(studentsOf_.size()));
    if (added) studentsOf_.emplace_back();
    studentsOf_[at->second].push_back(i);
  }
  for (const auto& [key, id] : keys) {
    for (const std::uint64_t h : VariantHashes(Characters(key))) variants_.emplace_back(h, id);
  }
  std::sort(variants_.begin(), variants_.end());
}

std::vector<std::size_t> NearNames::Likely(std::string_view surname, std::string_view group) const {
  const std::string surnameKey = FoldedName(surname);
  std::vector<std::uint32_t> keys;
  for (const std::uint64_t h : VariantHashes(Characters(surnameKey))) {
    auto at = std::lower_bound(variants_.begin(), variants_.end(), std::make_pair(h, 0u));
    for (; at != variants_.end() && at->first == h; ++at) keys.push_back(at->second);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<std::size_t> candidates;
  for (const std::uint32_t k : keys) {
    candidates.insert(candidates.end(), studentsOf_[k].begin(), studentsOf_[k].end());
  }
  std::sort(candidates.begin(), candidates.end());
  return LikelyStudentsAmong(roster_, candidates, surnameKey, FoldedName(group));
}

}  // namespace exam::admin
