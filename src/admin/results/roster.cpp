/*
 * Reads a class list in CSV into a Roster and finds the students that a typed surname and group
 * may mean. ParseRoster checks the encoding, splits the text into rows, finds the columns by their
 * headers, then builds the students and after them an index by surname and group. Both sides of a
 * comparison are folded names: the keys are folded once while parsing, and the lookups fold what
 * they are given. Results are positions in roster.students, so that vector must keep its order
 * once the index is built.
 */
#include "admin/results/roster.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include "admin/core/exit_status.h"
#include "admin/core/line_index.h"
#include "admin/core/name_folding.h"
#include "admin/core/source_text.h"
#include "admin/core/standard_streams.h"
#include "admin/core/text_case.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"

namespace exam::admin {
namespace {

// The line is the one the row starts on, which differs from the row's number when blank lines or
// line ends inside quotes come before it.
struct CsvRow {
  std::vector<std::string> cells;
  int line = 0;
};

// The delimiter of the header line: the most frequent of comma, semicolon
// and tab outside quotes; a comma when it has none.
char DelimiterOf(std::string_view text) {
  std::array<int, 3> counts{};
  constexpr std::string_view kCandidates = ",;\t";
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice and so leaves it as it was. "Surname;Group;Email"
    // counts two semicolons and no comma, so the semicolon is taken.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (quoted) continue;
    if (const auto at = kCandidates.find(c); at != std::string_view::npos) ++counts[at];
  }
  // max_element gives the first of equals, so a tie goes to the comma, then the semicolon.
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? ',' : kCandidates[static_cast<std::size_t>(most - counts.begin())];
}

// RFC 4180, tolerant as spreadsheets are: CR LF or LF, quoted cells with
// doubled quotes and line ends inside, blank lines passed over.
std::vector<CsvRow> CsvRows(std::string_view text, char delimiter) {
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  // cellStarted tells a quote that opens a cell from one further in, which is kept as an ordinary
  // character. It also marks a quoted cell as begun while it is still empty.
  bool quoted = false, cellStarted = false;
  int line = 1;
  row.line = 1;
  auto endRow = [&] {
    row.cells.push_back(std::move(cell));
    cell.clear();
    // Only a row of one blank cell is passed over. A row of bare delimiters has several cells and
    // is kept, to be reported later as lacking a surname.
    const bool blank = row.cells.size() == 1 && TrimBlanks(row.cells[0]).empty();
    if (!blank) rows.push_back(std::move(row));
    row = CsvRow{};
    row.line = line;
    cellStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        cell.push_back(c);
      }
      continue;
    }
    if (c == '"' && !cellStarted) {
      quoted = cellStarted = true;
    } else if (c == delimiter) {
      row.cells.push_back(std::move(cell));
      cell.clear();
      // The next cell may open with a quote again.
      cellStarted = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The CR is dropped and the LF that follows ends the row, so the pair counts as one line. A
      // CR alone ends a row by itself.
      continue;
    } else if (c == '\n' || c == '\r') {
      ++line;
      endRow();
    } else {
      cell.push_back(c);
      cellStarted = true;
    }
  }
  // The last row may have no line end. After a final line end all three are empty, and no extra
  // row is made.
  if (!cell.empty() || !row.cells.empty() || cellStarted) endRow();
  return rows;
}

enum class Column { Surname, Group, FirstName, Identity, Other };

// A header as the names below are written: capitals, one space between words.
std::string HeaderName(std::string_view text) {
  std::string out;
  for (char c : TrimBlanks(text)) {
    // A run of underscores and blanks becomes one space, so "last_name" and "Last  name" both give
    // "LAST NAME".
    if (c == '_' || c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
      continue;
    }
    out.push_back(c);
  }
  return UpperCaseLetters(out);
}

// The whole name must match, not a part of it. A new spelling goes into the table in the form
// HeaderName gives, or it will not be found.
Column ColumnNamed(std::string_view header) {
  struct Name {
    std::string_view name;
    Column column;
  };
  static constexpr Name kNames[] = {
      {"SURNAME", Column::Surname},
      {"LAST NAME", Column::Surname},
      {"LASTNAME", Column::Surname},
      {"FAMILY NAME", Column::Surname},
      {"ФАМИЛИЯ", Column::Surname},
      {"GROUP", Column::Group},
      {"GROUPS", Column::Group},
      {"ГРУППА", Column::Group},
      {"ГРУППЫ", Column::Group},
      {"FIRST NAME", Column::FirstName},
      {"FIRSTNAME", Column::FirstName},
      {"GIVEN NAME", Column::FirstName},
      {"ИМЯ", Column::FirstName},
      {"EMAIL ADDRESS", Column::Identity},
      {"EMAIL", Column::Identity},
      {"E-MAIL", Column::Identity},
      {"ID NUMBER", Column::Identity},
      {"IDNUMBER", Column::Identity},
      {"АДРЕС ЭЛЕКТРОННОЙ ПОЧТЫ", Column::Identity},
      {"ЭЛЕКТРОННАЯ ПОЧТА", Column::Identity},
      {"ИНДИВИДУАЛЬНЫЙ НОМЕР", Column::Identity},
  };
  const std::string name = HeaderName(header);
  for (const auto& n : kNames) {
    if (name == n.name) return n.column;
  }
  return Column::Other;
}

// Marks a column the header does not have; no real position reaches this value.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A column that is absent and a row too short to reach it both give an empty text, so callers need
// not check the row's length.
std::string Cell(const CsvRow& row, std::size_t column) {
  if (column == kNone || column >= row.cells.size()) return {};
  return CollapseBlanks(row.cells[column]);
}

std::vector<std::string> GroupsOf(const std::string& cell) {
  std::vector<std::string> groups;
  std::size_t start = 0;
  // The bound includes the size, so an empty cell is looked at once and yields no group. The last
  // piece sets start past the size and ends the loop. "7A, 7B," gives 7A and 7B.
  while (start <= cell.size()) {
    std::size_t end = cell.find(',', start);
    if (end == std::string::npos) end = cell.size();
    const std::string_view group = TrimBlanks(std::string_view(cell).substr(start, end - start));
    if (!group.empty()) groups.emplace_back(group);
    start = end + 1;
  }
  return groups;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += '\'';
    out += VisibleText(n);
    out += '\'';
  }
  return out;
}

}  // namespace

std::optional<Roster> ParseRoster(std::string_view bytes, const std::string& fileName,
                                  Diagnostics& diagnostics) {
  if (!CheckUtf8(bytes, fileName,
                 TrLater("the class list is in {1}, not UTF-8; convert it with: iconv -f {2} -t "
                         "utf-8 {3} > {4}"),
                 TrLater("the class list is not UTF-8 (invalid bytes here); save it as UTF-8"),
                 diagnostics)) {
    return std::nullopt;
  }
  // A byte order mark left in place would become part of the first header, and a Surname column
  // there would not be recognised.
  const std::string_view text = WithoutByteOrderMark(bytes);
  const std::vector<CsvRow> rows = CsvRows(text, DelimiterOf(text));
  if (rows.empty()) {
    diagnostics.Error(fileName, 0, Tr("the class list is empty"));
    return std::nullopt;
  }
  Roster roster;
  roster.file = fileName;
  std::size_t surname = kNone, group = kNone, firstName = kNone, identity = kNone;
  const CsvRow& header = rows.front();
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    std::size_t* slot = nullptr;
    switch (ColumnNamed(header.cells[c])) {
      case Column::Surname:
        slot = &surname;
        break;
      case Column::Group:
        slot = &group;
        break;
      case Column::FirstName:
        slot = &firstName;
        break;
      case Column::Identity:
        slot = &identity;
        break;
      case Column::Other:
        break;
    }
    // The first column of a kind counts.
    if (slot != nullptr && *slot == kNone) *slot = c;
  }
  // These two columns are required because the index key is made of them; the first name and
  // identity may be missing and are then empty in each student.
  if (surname == kNone || group == kNone) {
    std::vector<std::string> found;
    for (const auto& cell : header.cells) found.emplace_back(TrimBlanks(cell));
    diagnostics.Error(
        fileName, header.line,
        Fill(Tr("the class list needs a surname column (Surname, Last name, Фамилия) and a group "
                "column (Group, Groups, Группа); its columns are: {1}"),
             {Listed(found)}));
    return std::nullopt;
  }
  roster.hasFirstName = firstName != kNone;
  if (identity != kNone) roster.identityTitle = std::string(TrimBlanks(header.cells[identity]));

  // A row that repeats one before it, by its folded names and identity.
  std::map<std::string, int> seen;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    RosterStudent s;
    s.line = row.line;
    s.surname = Cell(row, surname);
    s.groups = GroupsOf(Cell(row, group));
    s.firstName = Cell(row, firstName);
    s.identity = Cell(row, identity);
    // The row is dropped with a warning and the rest of the list is still used. When both are
    // missing, the surname is the one named.
    if (s.surname.empty() || s.groups.empty()) {
      diagnostics.Warning(fileName, row.line,
                          s.surname.empty() ? Tr("no surname in this row; skipped")
                                            : Tr("no group in this row; skipped"));
      continue;
    }
    s.surnameKey = FoldedName(s.surname);
    for (const auto& g : s.groups) s.groupKeys.push_back(FoldedName(g));
    // The separator keeps the parts from running together: without it "AB" and "C" would make the
    // same key as "A" and "BC".
    const std::string whole = s.surnameKey + '\x1F' + FoldedName(s.firstName) + '\x1F' +
                              s.groupKeys.front() + '\x1F' + s.identity;
    // emplace leaves an entry that is already there as it was, so a third copy of a row is also
    // reported against the line of the first.
    if (const auto [at, added] = seen.emplace(whole, row.line); !added) {
      diagnostics.Warning(fileName, row.line,
                          Fill(Tr("{1} is listed on line {2} already; this row is skipped"),
                               {VisibleText(FullName(s)), std::to_string(at->second)}));
      continue;
    }
    roster.students.push_back(std::move(s));
  }
  if (roster.students.empty()) {
    diagnostics.Error(fileName, 0, Tr("the class list has no student"));
    return std::nullopt;
  }
  // A second pass, once the list is final, so the positions put in the index stay right. A student
  // is entered under each of their groups.
  for (std::size_t i = 0; i < roster.students.size(); ++i) {
    const RosterStudent& s = roster.students[i];
    for (const auto& g : s.groupKeys) {
      auto& same = roster.index[{s.surnameKey, g}];
      // Positions come in rising order, so the last entry is this student only when two of their
      // groups fold to the same key; that is neither a clash nor a second entry. Students who
      // really share a key all stay in it, and the warning names the first.
      if (!same.empty() && same.back() != i) {
        const RosterStudent& other = roster.students[same.front()];
        diagnostics.Warning(
            fileName, s.line,
            Fill(Tr("{1} has the surname and group of {2} (line {3}): their results cannot be "
                    "told apart and are left to you"),
                 {VisibleText(FullName(s)), VisibleText(FullName(other)),
                  std::to_string(other.line)}));
      }
      if (same.empty() || same.back() != i) same.push_back(i);
    }
  }
  return roster;
}

// Without a path this succeeds and leaves roster untouched, so the caller must look at roster
// itself and not only at the status. Warnings are printed even when the list is accepted.
int LoadRoster(const std::optional<std::string>& path, std::optional<Roster>& roster,
               std::ostream& err) {
  if (!path) return kExitSuccess;
  std::string error;
  const auto bytes = ReadInput(*path, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  Diagnostics diagnostics;
  roster = ParseRoster(*bytes, InputName(*path), diagnostics);
  PrintDiagnostics(diagnostics, err);
  return roster ? kExitSuccess : kExitRefused;
}

// No position means nobody has that surname and group, and more than one means that the list
// cannot tell them apart.
std::vector<std::size_t> RosterMatches(const Roster& roster, std::string_view surname,
                                       std::string_view group) {
  const auto found = roster.index.find({FoldedName(surname), FoldedName(group)});
  return found == roster.index.end() ? std::vector<std::size_t>{} : found->second;
}

std::vector<std::size_t> LikelyStudents(const Roster& roster, std::string_view surname,
                                        std::string_view group) {
  std::vector<std::size_t> everyone(roster.students.size());
  for (std::size_t i = 0; i < everyone.size(); ++i) everyone[i] = i;
  return LikelyStudentsAmong(roster, everyone, FoldedName(surname), FoldedName(group));
}

// Takes keys that are already folded, unlike LikelyStudents. The surname must be equal or nearly
// so; the closest candidates win, and all that tie are returned in the order of candidates.
std::vector<std::size_t> LikelyStudentsAmong(const Roster& roster,
                                             const std::vector<std::size_t>& candidates,
                                             std::string_view surnameKey,
                                             std::string_view groupKey) {
  std::vector<std::size_t> best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  for (const std::size_t i : candidates) {
    const RosterStudent& s = roster.students[i];
    const bool sameSurname = s.surnameKey == surnameKey;
    if (!sameSurname && !NearlyTheSameName(s.surnameKey, surnameKey)) continue;
    std::size_t groupDistance = std::numeric_limits<std::size_t>::max();
    // A student in several groups is judged by the closest one.
    for (const auto& g : s.groupKeys) {
      if (g == groupKey || NearlyTheSameName(g, groupKey)) {
        groupDistance = std::min(groupDistance, FoldedDistance(g, groupKey));
      }
    }
    // A surname typed right in a group typed wrong counts too.
    if (groupDistance == std::numeric_limits<std::size_t>::max()) {
      if (!sameSurname) continue;
      // Stands in for a group that is not near at all. A candidate whose surname and group
      // distances add up to 2 beats an equal surname in a far group, and one that adds up to 3
      // ties when the equal surname itself adds 0.
      groupDistance = 3;
    }
    const std::size_t distance = FoldedDistance(s.surnameKey, surnameKey) + groupDistance;
    if (distance < bestDistance) {
      best.clear();
      bestDistance = distance;
    }
    if (distance == bestDistance) best.push_back(i);
  }
  return best;
}

// groupKey has to be folded already, as it is compared with the stored keys byte for byte.
bool InGroup(const RosterStudent& student, std::string_view groupKey) {
  return std::find(student.groupKeys.begin(), student.groupKeys.end(), groupKey) !=
         student.groupKeys.end();
}

std::string FullName(const RosterStudent& student) {
  return student.firstName.empty() ? student.surname : student.surname + " " + student.firstName;
}

}  // namespace exam::admin
