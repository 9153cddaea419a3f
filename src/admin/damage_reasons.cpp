/*
 * Translates a reason by finding it word for word among the known English texts. The one reason
 * with a variable part is recognised by its fixed beginning and end, and what stands between goes
 * into the translated pattern. A text that matches neither way is returned unchanged.
 */
#include "admin/damage_reasons.h"

#include <string_view>

#include "admin/translation.h"

namespace exam::admin {
namespace {

// Every reason results_reader.cpp gives, as it words it.
constexpr const char* kReasons[] = {
    TrLater("too short for a record"),
    TrLater("the surname runs past column 20"),
    TrLater("the study group runs past column 29"),
    TrLater("no mark in column 33"),
    TrLater("no \"(К/р N\" in column 40"),
    TrLater("the test number is not written as \"(К/р N 3)\""),
    TrLater("the test number is not a number from 1 up"),
    TrLater("the date does not begin in column 50"),
    TrLater("the date is not written as mm-dd-yyyy"),
    TrLater("nothing readable after the mark"),
    TrLater("text after a mark that runs past column 39"),
    TrLater("the mark runs past column 39 and the next line does not go on with the test and "
            "the date"),
};

constexpr std::string_view kMarkBefore = "the mark \"";
constexpr std::string_view kMarkAfter = "\" is not a number";

}  // namespace

std::string TranslatedDamageReason(const std::string& reason) {
  for (const char* known : kReasons) {
    if (reason == known) return Tr(known);
  }
  const std::string_view r = reason;
  // The size test keeps beginning and end from sharing the one quote in "the mark " is not a
  // number", where the length computed below would wrap around. With "5x" between the quotes, mark
  // is 5x.
  if (r.starts_with(kMarkBefore) && r.ends_with(kMarkAfter) &&
      r.size() >= kMarkBefore.size() + kMarkAfter.size()) {
    const std::string mark(
        r.substr(kMarkBefore.size(), r.size() - kMarkBefore.size() - kMarkAfter.size()));
    return Fill(Tr("the mark \"{1}\" is not a number"), {mark});
  }
  return reason;
}

}  // namespace exam::admin
