// The class list's surnames indexed for finding the ones a typed surname is
// near (one edit for names of 3 to 5 characters, two from 6, a swap of two
// neighbours counting one), so that records of students not on the list
// are held against it without comparing each with every student.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "admin/results/roster.h"

namespace exam::admin {

// Every surname key with the texts it gives with one or two characters
// left out, by a hash of each text. Two names within two edits (a swap
// counting one) give a text in common with at most two left out of each,
// so the keys that share a hash with the typed name are all there is to
// compare; a hash shared by chance only adds a comparison.
class NearNames {
 public:
  explicit NearNames(const Roster& roster);

  // LikelyStudents(roster, surname, group): the same students, in the same
  // order. The roster outlives the index.
  std::vector<std::size_t> Likely(std::string_view surname, std::string_view group) const;

 private:
  const Roster& roster_;
  std::vector<std::u32string> keys_;                  // the surname keys' characters
  std::vector<std::vector<std::size_t>> studentsOf_;  // by surname key, in roster order
  // The hash of a text, and the key it comes from times 4 plus how many
  // characters were left out; sorted.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> variants_;
  // Where each hash's variants begin, plus one (0: an empty slot), by the
  // hash's low bits, open addressing.
  std::vector<std::uint32_t> slots_;
  std::uint64_t mask_ = 0;
};

}  // namespace exam::admin
