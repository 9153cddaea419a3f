#include "admin/core/name_folding.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/cp866.h"

namespace exam::admin {
namespace {

std::u32string Decoded(std::string_view utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // A byte that is not UTF-8 stays as the replacement character: texts
    // from the station's records are always UTF-8 by then.
    const auto c = DecodeUtf8(utf8, pos);
    out.push_back(c ? *c : U'\uFFFD');
  }
  return out;
}

struct SpoofCloser {
  void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// The skeleton of one capital letter: the character every look-alike of it
// maps to ("С" and "C" both give "C").
class Skeletons {
 public:
  Skeletons() {
    UErrorCode status = U_ZERO_ERROR;
    checker_.reset(uspoof_open(&status));
    if (U_FAILURE(status)) checker_.reset();
  }

  std::string Of(char32_t letter) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = cache_.find(letter); found != cache_.end()) return found->second;
    std::string skeleton = EncodeUtf8(letter);
    if (checker_) {
      const icu::UnicodeString text(static_cast<UChar32>(letter));
      icu::UnicodeString out;
      UErrorCode status = U_ZERO_ERROR;
      uspoof_getSkeletonUnicodeString(checker_.get(), 0, text, out, &status);
      if (U_SUCCESS(status)) {
        skeleton.clear();
        out.toUTF8String(skeleton);
      }
    }
    cache_.emplace(letter, skeleton);
    return skeleton;
  }

 private:
  std::unique_ptr<USpoofChecker, SpoofCloser> checker_;
  std::map<char32_t, std::string> cache_;
  std::mutex mutex_;
};

Skeletons& TheSkeletons() {
  static Skeletons skeletons;
  return skeletons;
}

bool Dropped(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c)) ||
         u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DASH);
}

UScriptCode ScriptOf(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

}  // namespace

std::string FoldedName(std::string_view utf8) {
  std::string upper;
  icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(upper);
  std::string key;
  for (char32_t c : Decoded(upper)) {
    if (Dropped(c)) continue;
    if (c == U'\u0401') c = U'\u0415';  // Ё as Е
    // Only letters take their skeleton: digits stay themselves, so that
    // "ИС-10" and "ИС-1О" (a letter O) differ in the digit and not here.
    key += u_isalpha(static_cast<UChar32>(c)) ? TheSkeletons().Of(c) : EncodeUtf8(c);
  }
  return key;
}

namespace {

// Three rows of the table: two back for a swap of neighbours.
template <class Row>
std::size_t SwapDistanceIn(std::u32string_view x, std::u32string_view y, Row& before, Row& previous,
                           Row& row) {
  for (std::size_t j = 0; j <= y.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    before.swap(previous);
    previous.swap(row);
  }
  return previous[y.size()];
}

}  // namespace

std::size_t SwapEditDistance(std::u32string_view x, std::u32string_view y) {
  // Names are short: their rows stay on the stack, without an allocation.
  constexpr std::size_t kOnStack = 63;
  if (y.size() <= kOnStack) {
    std::array<std::size_t, kOnStack + 1> before{}, previous{}, row{};
    return SwapDistanceIn(x, y, before, previous, row);
  }
  std::vector<std::size_t> before(y.size() + 1), previous(y.size() + 1), row(y.size() + 1);
  return SwapDistanceIn(x, y, before, previous, row);
}

std::size_t FoldedDistance(std::string_view a, std::string_view b) {
  return SwapEditDistance(Decoded(a), Decoded(b));
}

bool NearlyTheSameName(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(Decoded(a).size(), Decoded(b).size());
  const std::size_t allowed = shorter >= 6 ? 2 : shorter >= 3 ? 1 : 0;
  const std::size_t d = FoldedDistance(a, b);
  return d > 0 && d <= allowed;
}

MixedScripts ScriptMixture(std::string_view utf8) {
  std::u32string latin, cyrillic;
  for (char32_t c : Decoded(utf8)) {
    const UScriptCode script = ScriptOf(c);
    if (script == USCRIPT_LATIN) latin.push_back(c);
    if (script == USCRIPT_CYRILLIC) cyrillic.push_back(c);
  }
  MixedScripts mixed;
  if (latin.empty() || cyrillic.empty()) return mixed;
  // A tie is a Cyrillic name with Latin letters in it: the station's
  // students are taught in Russian.
  mixed.latinAmongCyrillic = latin.size() <= cyrillic.size();
  const std::u32string& odd = mixed.latinAmongCyrillic ? latin : cyrillic;
  std::u32string seen;
  for (char32_t c : odd) {
    if (seen.find(c) != std::u32string::npos) continue;
    seen.push_back(c);
    mixed.letters += EncodeUtf8(c);
  }
  return mixed;
}

}  // namespace exam::admin
