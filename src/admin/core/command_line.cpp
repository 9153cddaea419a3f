/*
 * Turns wrong command words and option values into messages that say what would have been
 * accepted. CommandMessage follows the words down the CLI11 command tree with Walk, and chooses
 * its message by the command reached and the first word that fits nothing there. CommandPath
 * supplies that command's full name and NearestName a suggestion. OneOf and CsvDelimiter stand
 * apart from this: they build checks that an option runs on its value.
 */
#include "admin/core/command_line.h"

#include <algorithm>
#include <numeric>

#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Levenshtein's distance, by bytes: enough for ASCII command names.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // After round i, row[j] is the distance from the first i bytes of a to the first j bytes of b,
  // so one row serves for the whole table. From "bild" to "build" the result is 1, for the added
  // 'u'.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The previous round's value, saved before it is overwritten, because the next j needs it as
      // its diagonal.
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  // The filter that accepts everything asks for the declared subcommands; without a filter CLI11
  // returns only those already parsed.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(sub->get_name());
  }
  return names;
}

// Walks the words down the commands; returns the last command reached and
// the first word that is not one of its subcommands (empty when none).
const CLI::App* Walk(const CLI::App& app, const std::vector<std::string>& words,
                     std::string& stray) {
  const CLI::App* current = &app;
  stray.clear();
  for (const auto& word : words) {
    if (word.starts_with("-")) continue;
    const auto names = CommandNames(*current);
    // A command without subcommands takes the remaining words as its own arguments, so none of
    // them is stray.
    if (names.empty()) break;
    if (std::find(names.begin(), names.end(), word) == names.end()) {
      stray = word;
      break;
    }
    current = current->get_subcommand(word);
  }
  return current;
}

}  // namespace

std::string CommandPath(const CLI::App& app, const std::vector<std::string>& words) {
  std::string path = app.get_name();
  const CLI::App* current = &app;
  for (const auto& word : words) {
    if (word.starts_with("-")) continue;
    const auto names = CommandNames(*current);
    if (std::find(names.begin(), names.end(), word) == names.end()) break;
    // get_subcommand throws for an unknown name, hence the lookup before it.
    current = current->get_subcommand(word);
    path += " " + word;
  }
  return path;
}

std::optional<std::string> CommandMessage(const CLI::App& app,
                                          const std::vector<std::string>& words) {
  std::string stray;
  const CLI::App* parent = Walk(app, words, stray);
  const auto names = CommandNames(*parent);
  // A command whose commands are optional (results: FILE or items/student)
  // takes other words as its own values; CLI11 judges those.
  if (names.empty() || parent->get_require_subcommand_min() == 0) return std::nullopt;
  // Without a stray word, the words stopped at a command that still needs one below it.
  if (stray.empty()) {
    // The commands that take commands have no options but --help (and
    // --version), so an option here is one they do not know.
    const auto option = std::find_if(words.begin(), words.end(),
                                     [](const std::string& w) { return w.starts_with("-"); });
    if (option != words.end()) {
      return Fill(Tr("'{1}' is not an option of '{2}', which needs a command: {3}"),
                  {*option, CommandPath(app, words), Joined(names)});
    }
    return Fill(Tr("'{1}' needs a command: {2}"), {CommandPath(app, words), Joined(names)});
  }
  const std::string path = CommandPath(app, words);
  if (const auto nearest = NearestName(stray, names)) {
    return Fill(Tr("'{1}' is not a command of '{2}' ({3}); did you mean '{4}'?"),
                {stray, path, Joined(names), *nearest});
  }
  return Fill(Tr("'{1}' is not a command of '{2}' ({3})"), {stray, path, Joined(names)});
}

std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names) {
  std::optional<std::string> best;
  // Only a smaller distance replaces the best, so 3 admits at most two edits and the earlier name
  // wins a tie. The distance must also be below the word's length: "ab" does not suggest "cd",
  // where both letters would change.
  std::size_t bestDistance = 3;
  for (const auto& name : names) {
    const std::size_t d = EditDistance(word, name);
    if (d < bestDistance && d < word.size()) {
      best = name;
      bestDistance = d;
    }
  }
  return best;
}

CLI::Validator OneOf(std::vector<std::string> names) {
  // Joined before the names are moved into the check, which keeps both for as long as it lives.
  const std::string list = Joined(names);
  return CLI::Validator(
      [names = std::move(names), list](std::string& value) -> std::string {
        if (std::find(names.begin(), names.end(), value) != names.end()) return {};
        return Fill(Tr("'{1}' is not one of: {2}"), {value, list});
      },
      "");
}

}  // namespace exam::admin

namespace exam::admin {

CLI::Validator CsvDelimiter() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // An empty result accepts the value. TableOutputOptions::Delimiter reads just the first
        // character and relies on only these two one-character values passing.
        if (value == "," || value == ";") return {};
        return Fill(Tr("the delimiter must be ',' (a comma) or ';' (a semicolon), not '{1}'"),
                    {value});
      },
      "");
}

}  // namespace exam::admin
