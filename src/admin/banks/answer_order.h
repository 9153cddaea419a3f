// The order of the answers: the station shows them as the source has them
// and its bar starts on the first, so a bank whose right answers mostly
// stand first is easy to guess.
#pragma once

#include <cstdint>

#include "admin/sources/bank_source.h"

namespace exam::admin {

// Questions whose first answer earns something and at least as much as
// any other.
int QuestionsWithTheBestAnswerFirst(const SourceBank& bank);

// Each question's answers reordered by a generator seeded with seed; the
// same seed always gives the same order.
void ShuffleAnswers(SourceBank& bank, std::uint32_t seed);

}  // namespace exam::admin
