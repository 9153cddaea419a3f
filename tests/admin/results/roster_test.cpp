// The class list: how its files read, and which typed names belong to whom.
#include "admin/results/roster.h"

#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/core/name_folding.h"

namespace exam::admin {
namespace {

using fixtures::AllText;

// Moodle's participants download: quoted cells, commas, a group cell that
// lists two groups.
constexpr std::string_view kMoodle =
    "\"First name\",\"Last name\",\"Email address\",\"Roles\",\"Groups\"\r\n"
    "\"Пётр\",\"Иванов\",\"ivanov@school.example\",\"Student\",\"ИС-21\"\r\n"
    "\"Анна\",\"Сидорова-Кац\",\"sidorova@school.example\",\"Student\",\"ИС-21, Лаб 2\"\r\n"
    "\"Олег\",\"Петров\",\"petrov@school.example\",\"Student\",\"ИС-22\"\r\n"
    "\"Иван\",\"Петров\",\"petrov2@school.example\",\"Student\",\"ИС-22\"\r\n"
    "\"Ёж\",\"Ёлкин\",\"elkin@school.example\",\"Student\",\"EL-12\"\r\n";

// Parses the sample afresh for each caller. ASSERT_TRUE can't be used in a function that returns a
// value, so a failed parse is recorded and an empty Roster handed back: the tests run on, and a
// case that expects nobody would then still pass. Warnings in d are dropped here; the one about
// the two students named Петров is checked in TheIdentityColumnAndAmbiguousStudents.
Roster MoodleRoster() {
  Diagnostics d;
  auto roster = ParseRoster(kMoodle, "participants.csv", d);
  EXPECT_TRUE(roster.has_value()) << AllText(d);
  return roster ? *roster : Roster{};
}

// The surnames of the students a typed name belongs to, "" for nobody.
std::string Owners(const Roster& roster, std::string_view surname, std::string_view group) {
  std::string out;
  // RosterMatches gives indexes into roster.students, and the names are joined in the order it
  // gives them. The expected "Петров Олег | Петров Иван" therefore pins that order too, which is
  // the order of the rows.
  for (std::size_t k : RosterMatches(roster, surname, group)) {
    const auto& s = roster.students[k];
    // The parentheses are needed: + binds tighter than ?:, so without them the first owner's name
    // would be lost.
    out += (out.empty() ? "" : " | ") + s.surname + " " + s.firstName;
  }
  return out;
}

// A match must be exact once case, dashes, blanks and look-alike letters are evened out. A near
// miss gives nobody, although the same ИВАНВО gets a suggestion in TheLikelyStudentOfATypo. The
// group counts as a whole, so ИС-210 is not taken for ИС-21, and either group of a two-group cell
// will do.
TEST(RosterMatchingTest, TypedNamesFindTheirStudent) {
  const Roster roster = MoodleRoster();
  struct Case {
    std::string_view surname, group, owners;
  };
  const Case cases[] = {
      {"ИВАНОВ", "ИС-21", "Иванов Пётр"},  // case
      {"иванов", "ис-21", "Иванов Пётр"},  // small Cyrillic letters
      {"ИВАНОВ", "ИC-21", "Иванов Пётр"},  // a Latin C in the group
      {"ИBAHOB", "ИС-21", "Иванов Пётр"},  // Latin B, A, H, O in the surname
      {"ИВАНОВ", "ИС 21", "Иванов Пётр"},  // a space for the dash
      {"ИВАНОВ", "ИС21", "Иванов Пётр"},   // no dash
      {"ИВАНОВ", "ИС–21", "Иванов Пётр"},  // an en dash
      {"ЕЛКИН", "EL-12", "Ёлкин Ёж"},      // Ё typed as Е
      {"ёлкин", "ЕL-12", "Ёлкин Ёж"},      // a Cyrillic Е in a Latin group
      {"СИДОРОВА КАЦ", "ИС-21", "Сидорова-Кац Анна"},
      {"СИДОРОВАКАЦ", "лаб 2", "Сидорова-Кац Анна"},  // the second group of the cell
      {"ИВАНВО", "ИС-21", ""},                        // a typo is no match
      {"ИВАНОВ", "ИС-22", ""},                        // another group
      {"ИВАНОВ", "ИС-210", ""},
      {"ИВАНОВ", "ИС-2l", ""},                           // digits are never letters
      {"ПЕТРОВ", "ИС-22", "Петров Олег | Петров Иван"},  // ambiguous, never guessed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Owners(roster, c.surname, c.group), c.owners) << c.surname << " " << c.group;
  }
}

TEST(RosterMatchingTest, TheLikelyStudentOfATypo) {
  const Roster roster = MoodleRoster();
  struct Case {
    std::string_view surname, group, likely;
  };
  const Case cases[] = {
      {"ИВАНВО", "ИС-21", "Иванов"},  // two letters swapped
      {"ИВАНОФ", "ИС-21", "Иванов"},  // one letter wrong
      {"ИВАНОВ", "ИС-12", "Иванов"},  // the group mistyped
      {"ИВАНОВ", "ИТ-31", "Иванов"},  // the surname right, the group far off
      {"ИВАН", "ИС-21", ""},          // too far
      {"СМИРНОВ", "ИС-21", ""},
  };
  for (const auto& c : cases) {
    std::string likely;
    // The surnames are joined with nothing between them, so a second suggestion would lengthen the
    // string and fail the case. ИВАН lacks two of the six letters of ИВАНОВ and gets no
    // suggestion, even with the right group.
    for (std::size_t k : LikelyStudents(roster, c.surname, c.group)) {
      likely += roster.students[k].surname;
    }
    EXPECT_EQ(likely, c.likely) << c.surname << " " << c.group;
  }
}

TEST(RosterMatchingTest, FoldingAndScripts) {
  EXPECT_EQ(FoldedName("ИС-21"), FoldedName("ис 21"));
  EXPECT_NE(FoldedName("ИС-10"), FoldedName("ИС-1О")) << "a letter O is no zero";
  // The last two letters change places, which counts as one step; replacing letters one by one
  // would take 2.
  EXPECT_EQ(FoldedDistance("ИВАНОВ", "ИВАНВО"), 1u);
  EXPECT_TRUE(NearlyTheSameName(FoldedName("ИВАНОВ"), FoldedName("ИВАНВО")));
  // One letter differs, which a name of six letters may survive, but here it is half the name.
  EXPECT_FALSE(NearlyTheSameName(FoldedName("ЛИ"), FoldedName("ЛЮ"))) << "short names differ";
  // With one letter of each script, the Latin one is reported. In ЕLL-12 below it is the Cyrillic
  // Е beside two Latin letters, and the flag turns false. A text in one script reports no letters.
  EXPECT_EQ(ScriptMixture("ИC-21").letters, "C");
  EXPECT_TRUE(ScriptMixture("ИC-21").latinAmongCyrillic);
  EXPECT_EQ(ScriptMixture("EL-12-99").letters, "");
  EXPECT_EQ(ScriptMixture("ЕLL-12").letters, "Е");
  EXPECT_FALSE(ScriptMixture("ЕLL-12").latinAmongCyrillic);
}

TEST(RosterFileTest, ASchoolsOwnListWithSemicolonsAndAByteOrderMark) {
  Diagnostics d;
  const auto roster = ParseRoster(
      "\xEF\xBB\xBF"
      "Фамилия;Имя;Группа\r\nИванов;Пётр;ИС-21\r\n;Без фамилии;ИС-21\r\nСидорова;Анна;\r\n"
      "Котов;Игорь;ИС-21\r\nкотов;игорь;ИС 21\r\n\r\n\"Кац; Лев\";Лев;ИС-21\r\n",
      "class.csv", d);
  ASSERT_TRUE(roster.has_value()) << AllText(d);
  ASSERT_EQ(roster->students.size(), 3u);
  EXPECT_EQ(roster->students[0].surname, "Иванов");
  EXPECT_EQ(roster->students[0].line, 2);
  EXPECT_EQ(roster->students[2].surname, "Кац; Лев");
  EXPECT_EQ(roster->students[2].line, 8);
  EXPECT_TRUE(roster->hasFirstName);
  EXPECT_EQ(roster->identityTitle, "");
  const std::string text = AllText(d);
  EXPECT_NE(text.find("class.csv:3: warning: no surname in this row; skipped"), std::string::npos)
      << text;
  EXPECT_NE(text.find("class.csv:4: warning: no group in this row; skipped"), std::string::npos)
      << text;
  EXPECT_NE(text.find("class.csv:6: warning: котов игорь is listed on line 5 already"),
            std::string::npos)
      << text;
}

TEST(RosterFileTest, TheIdentityColumnAndAmbiguousStudents) {
  Diagnostics d;
  const auto roster = ParseRoster(kMoodle, "participants.csv", d);
  ASSERT_TRUE(roster.has_value());
  EXPECT_EQ(roster->identityTitle, "Email address");
  EXPECT_EQ(roster->students[0].identity, "ivanov@school.example");
  // The cell "ИС-21, Лаб 2" is split at the comma and the blank after it is dropped.
  EXPECT_EQ(roster->students[1].groups, (std::vector<std::string>{"ИС-21", "Лаб 2"}));
  // The same surname and group with another first name is no duplicate: both students stay in the
  // roster, as the ambiguous case in TypedNamesFindTheirStudent needs, and only a warning tells of
  // them.
  EXPECT_NE(AllText(d).find("participants.csv:5: warning: Петров Иван has the surname and group "
                            "of Петров Олег (line 4)"),
            std::string::npos)
      << AllText(d);
}

TEST(RosterFileTest, FilesThatAreNoClassList) {
  struct Case {
    std::string bytes, message;
  };
  const Case cases[] = {
      {"Name,Class,Mail\nИванов,ИС-21,a@b\n",
       "class.csv:1: error: the class list needs a surname column (Surname, Last name, Фамилия) "
       "and a group column (Group, Groups, Группа); its columns are: 'Name', 'Class', 'Mail'"},
      {"Фамилия;Группа\r\n", "class.csv: error: the class list has no student"},
      {"", "class.csv: error: the class list is empty"},
      {"\xD4\xE0\xEC\xE8\xEB\xE8\xFF;\xC3\xF0\xF3\xEF\xEF\xE0\r\n\xC8\xE2\xE0\xED\xEE\xE2;"
       "\xC8\xD1-21\r\n",
       "class.csv:1: error: the class list is in CP1251 (Windows Cyrillic), not UTF-8; convert it "
       "with: iconv -f cp1251 -t utf-8 class.csv > class-utf8.csv"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that a message left by an earlier file can't satisfy the search for
    // a later one.
    Diagnostics d;
    EXPECT_FALSE(ParseRoster(c.bytes, "class.csv", d).has_value()) << c.bytes;
    EXPECT_NE(AllText(d).find(c.message), std::string::npos) << AllText(d);
  }
}

}  // namespace
}  // namespace exam::admin
