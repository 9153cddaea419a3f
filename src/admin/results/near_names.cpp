#include "admin/results/near_names.h"

#include <algorithm>
#include <array>
#include <map>

#include "admin/core/name_folding.h"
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

// Where a hash's search for its slot begins.
std::uint64_t Slot(std::uint64_t hash) { return hash ^ (hash >> 31); }

// The edits a name of this many characters may differ by, as
// NearlyTheSameName allows them.
std::size_t Allowed(std::size_t shorter) { return shorter >= 6 ? 2 : shorter >= 3 ? 1 : 0; }

// Whether the typed name is the key or near enough to be it mistyped.
bool Near(const std::u32string& typed, const std::u32string& key) {
  if (typed == key) return true;
  return SwapEditDistance(key, typed) <= Allowed(std::min(typed.size(), key.size()));
}

// Each text with up to kDepth characters left out: its hash, and how many
// were left out; each hash once, with the fewest.
std::vector<std::pair<std::uint64_t, std::uint32_t>> Variants(const std::u32string& text) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> variants{{Hash(text), 0}};
  std::u32string one, two;
  for (std::size_t i = 0; i < text.size(); ++i) {
    one = text;
    one.erase(i, 1);
    variants.emplace_back(Hash(one), 1);
    if (kDepth < 2) continue;
    // Leaving out j after i gives each pair once.
    for (std::size_t j = i; j < one.size(); ++j) {
      two = one;
      two.erase(j, 1);
      variants.emplace_back(Hash(two), 2);
    }
  }
  std::sort(variants.begin(), variants.end());
  variants.erase(std::unique(variants.begin(), variants.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 variants.end());
  return variants;
}

}  // namespace

NearNames::NearNames(const Roster& roster) : roster_(roster) {
  std::map<std::string_view, std::uint32_t> keys;
  for (std::size_t i = 0; i < roster.students.size(); ++i) {
    const auto [at, added] = keys.try_emplace(roster.students[i].surnameKey,
                                              static_cast<std::uint32_t>(studentsOf_.size()));
    if (added) {
      studentsOf_.emplace_back();
      keys_.push_back(Characters(roster.students[i].surnameKey));
    }
    studentsOf_[at->second].push_back(i);
  }
  for (std::uint32_t id = 0; id < keys_.size(); ++id) {
    for (const auto& [h, left] : Variants(keys_[id])) variants_.emplace_back(h, id * 4 + left);
  }
  std::sort(variants_.begin(), variants_.end());
  std::size_t size = 16;
  while (size < 2 * variants_.size()) size *= 2;
  slots_.assign(size, 0);
  mask_ = size - 1;
  for (std::size_t i = 0; i < variants_.size(); ++i) {
    if (i > 0 && variants_[i].first == variants_[i - 1].first) continue;
    std::uint64_t slot = Slot(variants_[i].first);
    while (slots_[slot & mask_] != 0) ++slot;
    slots_[slot & mask_] = static_cast<std::uint32_t>(i + 1);
  }
}

std::vector<std::size_t> NearNames::Likely(std::string_view surname, std::string_view group) const {
  const std::string surnameKey = FoldedName(surname);
  const std::u32string typed = Characters(surnameKey);
  std::vector<std::uint32_t> keys;
  for (const auto& [h, left] : Variants(typed)) {
    std::uint64_t slot = Slot(h);
    while (slots_[slot & mask_] != 0 && variants_[slots_[slot & mask_] - 1].first != h) ++slot;
    if (slots_[slot & mask_] == 0) continue;
    for (auto at = variants_.begin() + slots_[slot & mask_] - 1;
         at != variants_.end() && at->first == h; ++at) {
      // Within the edits allowed, a text in common needs no more left out
      // of either name than they allow.
      const std::uint32_t key = at->second / 4;
      const std::size_t allowed = Allowed(std::min(typed.size(), keys_[key].size()));
      if (std::max<std::size_t>(left, at->second % 4) <= allowed) keys.push_back(key);
    }
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<std::size_t> candidates;
  for (const std::uint32_t k : keys) {
    if (!Near(typed, keys_[k])) continue;
    candidates.insert(candidates.end(), studentsOf_[k].begin(), studentsOf_[k].end());
  }
  std::sort(candidates.begin(), candidates.end());
  return LikelyStudentsAmong(roster_, candidates, surnameKey, FoldedName(group));
}

}  // namespace exam::admin
