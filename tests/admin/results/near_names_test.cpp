// The index of near surnames finds exactly what comparing a typed name with
// every student of the class list finds: checked on a generated list and on
// names typed with every kind of slip, near and far.
#include "admin/results/near_names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using fixtures::AllText;

// Surnames of two to four syllables: many near one another, as in a school.
const std::vector<std::u32string> kSyllables = {
    U"ИВ", U"АН", U"ОВ", U"ПЕТ", U"РО", U"СИ", U"ДО",  U"КУЗ", U"НЕЦ", U"МО",
    U"ЗО", U"ЛЕ", U"БЕ", U"ДЕВ", U"КО", U"Т",  U"ВОЛ", U"А",   U"Я",   U"Ё"};
const std::u32string kLetters = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-C ";

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) out += EncodeUtf8(c);
  return out;
}

std::u32string Decoded(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeUtf8(utf8, pos).value_or(U'?'));
  return out;
}

std::u32string Surname(std::mt19937& random) {
  std::u32string name;
  const int syllables = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < syllables; ++i) name += kSyllables[random() % kSyllables.size()];
  return name;
}

// Up to three slips: a letter swapped with the next, changed, added or
// left out.
std::u32string Slipped(std::u32string name, std::mt19937& random) {
  const int slips = static_cast<int>(random() % 4);
  for (int i = 0; i < slips && !name.empty(); ++i) {
    const std::size_t at = random() % name.size();
    const char32_t letter = kLetters[random() % kLetters.size()];
    switch (random() % 4) {
      case 0:
        if (at + 1 < name.size()) std::swap(name[at], name[at + 1]);
        break;
      case 1:
        name[at] = letter;
        break;
      case 2:
        name.insert(at, 1, letter);
        break;
      default:
        name.erase(at, 1);
    }
  }
  return name;
}

TEST(NearNamesTest, TheIndexFindsWhatComparingWithEveryoneFinds) {
  std::mt19937 random(20270104);
  std::string csv = "Фамилия;Имя;Группа\n";
  std::vector<std::u32string> surnames;
  const std::vector<std::string> groups = {"ИС-21", "ИС-22", "ИТ-31", "EL-12", "ИС-210"};
  for (int i = 0; i < 600; ++i) {
    surnames.push_back(Surname(random));
    csv += Utf8(surnames.back()) + ";Имя" + std::to_string(i) + ";" + groups[random() % 5] + "\n";
  }
  Diagnostics d;
  const auto roster = ParseRoster(csv, "class.csv", d);
  ASSERT_TRUE(roster) << AllText(d);
  const NearNames index(*roster);
  int found = 0;
  for (int i = 0; i < 3000; ++i) {
    // A student's name slipped, or a name of nobody on the list.
    const std::u32string typed =
        i % 3 == 0 ? Surname(random) : Slipped(surnames[random() % surnames.size()], random);
    const std::string group = Utf8(Slipped(Decoded(groups[random() % 5]), random));
    const std::string surname = Utf8(typed);
    const auto expected = LikelyStudents(*roster, surname, group);
    ASSERT_EQ(index.Likely(surname, group), expected) << surname << " " << group;
    if (!expected.empty()) ++found;
  }
  EXPECT_GT(found, 1000) << "most slips are near enough to be found";
}

}  // namespace
}  // namespace exam::admin
