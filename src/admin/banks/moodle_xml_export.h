// A bank file as Moodle XML, for a bank made or corrected here to go back
// to Moodle: every question multiple choice, single answer (the station
// takes one), its texts in UTF-8 with their line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/core/diagnostics.h"
#include "admin/core/line_index.h"
#include "records/bank_reader.h"

namespace exam::admin {

// Moodle's percentages for an answer: the only fractions its question bank
// takes, from 100 down to 0 (and the same below zero, for penalties).
inline constexpr std::string_view kMoodleFractions[] = {
    "100",      "90",       "83.33333", "80",       "75", "70", "66.66667",
    "60",       "50",       "40",       "33.33333", "30", "25", "20",
    "16.66667", "14.28571", "12.5",     "11.11111", "10", "5",  "0"};

// The allowed percentage nearest to percent, as Moodle writes it.
std::string NearestMoodleFraction(double percent);

// The questions as a Moodle XML <quiz>. Each answer's fraction is its value
// x weight against the question's best (the best earns 100), the question's
// grade that best; a fraction Moodle does not allow is taken as the
// nearest it does, with a warning naming the question (on fileName, at the
// question's line in lines).
std::string BankAsMoodleXml(const std::vector<RawRecord>& records, std::string_view bankName,
                            const LineIndex& lines, const std::string& fileName,
                            Diagnostics& diagnostics);

// Whether building xml gives back exactly bankBytes; the line of the bank
// where they first differ when not (0 when it does not build at all).
std::optional<int> MoodleXmlRebuildDifference(std::string_view bankBytes, std::string_view xml);

}  // namespace exam::admin
