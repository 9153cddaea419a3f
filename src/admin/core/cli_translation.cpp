/*
 * Puts CLI11's help and its parse errors into the program's language through Tr and Fill. Help
 * goes through a formatter that carries translated labels and lays out options and subcommands
 * with one shared column routine. Errors arrive as finished English sentences, so they are
 * recognised by their wording, the names are cut out and put into a translated sentence. Wording
 * that matches no pattern is passed on as it came, so a change in CLI11's phrases shows up as
 * English text, not as a failure.
 */
#include "admin/core/cli_translation.h"

#include <string_view>

#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// key has to be spelled as CLI11 asks for it: a label it does not find is shown as the key itself.
struct Label {
  const char* key;
  const char* english;
};

// The labels CLI11's formatter asks for, and the English it shows for each.
constexpr Label kLabels[] = {
    {"Usage", TrLater("Usage")},
    {"OPTIONS", TrLater("OPTIONS")},
    {"SUBCOMMAND", TrLater("COMMAND")},
    {"SUBCOMMANDS", TrLater("COMMANDS")},
    {"Positionals", TrLater("Positionals")},
    {"REQUIRED", TrLater("REQUIRED")},
    {"Needs", TrLater("Needs")},
    {"Excludes", TrLater("Excludes")},
    {"Env", TrLater("Env")},
    {"TEXT", TrLater("TEXT")},
    {"INT", TrLater("INT")},
    {"UINT", TrLater("UINT")},
    {"FILE", TrLater("FILE")},
    {"[=SEED]", TrLater("[=SEED]")},
};

// Changes text only on a match, so a failed test leaves it whole for the next one.
bool Take(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.remove_suffix(suffix.size());
  return true;
}

// "a excludes b" and "a requires b": the two names.
bool Split(std::string_view text, std::string_view word, std::string& a, std::string& b) {
  const std::size_t at = text.find(word);
  if (at == std::string_view::npos) return false;
  a = std::string(text.substr(0, at));
  b = std::string(text.substr(at + word.size()));
  return true;
}

// CLI11's help with its columns counted in characters, so that Russian
// names and type names (ТЕКСТ) keep the descriptions in one column.
class CharacterColumnFormatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* opt, bool positional) const override {
    return Line(make_option_name(opt, positional) + make_option_opts(opt), make_option_desc(opt));
  }
  std::string make_subcommand(const CLI::App* sub) const override {
    return Line(sub->get_display_name(true), sub->get_description());
  }

 private:
  std::string Line(const std::string& left, const std::string& description) const {
    const std::size_t width = get_column_width();
    std::string out = "  " + left;
    const std::size_t used = Utf8Characters(out);
    if (!description.empty()) {
      // With a width of 36, a left part of 12 characters gets 24 spaces; one of 36 or more sends
      // the description to the next line, indented by 36.
      out += used >= width ? "\n" + std::string(width, ' ') : std::string(width - used, ' ');
      for (const char c : description) {
        out.push_back(c);
        if (c == '\n') out += std::string(width, ' ');
      }
    }
    return out + "\n";
  }
};

}  // namespace

std::shared_ptr<CLI::Formatter> TranslatedFormatter() {
  auto formatter = std::make_shared<CharacterColumnFormatter>();
  // Translated when the formatter is built, not when help is printed.
  for (const auto& label : kLabels) formatter->label(label.key, Tr(label.english));
  formatter->column_width(36);
  return formatter;
}

std::string TranslatedParseError(const CLI::ParseError& error) {
  std::string_view text = error.what();
  const std::string name = error.get_name();
  std::string a, b;
  // Has to come before the suffix test, which would otherwise take "A subcommand" for an option's
  // name.
  if (text == "A subcommand is required") return Tr("a command is required");
  if (TakeSuffix(text, " is required")) {
    return Fill(Tr("{1} is required"), {std::string(text)});
  }
  if ((Take(text, "The following argument was not expected: ") ||
       Take(text, "The following arguments were not expected: "))) {
    return Fill(Tr("not expected here: {1}"), {std::string(text)});
  }
  if (Split(text, " excludes ", a, b)) {
    return Fill(Tr("{1} cannot be used with {2}"), {a, b});
  }
  if (Split(text, " requires ", a, b)) {
    return Fill(Tr("{1} needs {2}"), {a, b});
  }
  if (Take(text, "Could not convert: ")) {
    return Fill(Tr("not a value it takes: {1}"), {std::string(text)});
  }
  if (name == "ArgumentMismatch") {
    // "--out: 1 required TEXT missing" gives "--out"; a mismatch without ": " falls through to the
    // English text.
    const std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) {
      return Fill(Tr("{1}: a value is missing"), {std::string(text.substr(0, colon))});
    }
  }
  // Validators' messages are examctl's own, already translated.
  return std::string(error.what());
}

CLI::Validator NumberFromTo(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& value) -> std::string {
        std::size_t used = 0;
        int number = 0;
        try {
          number = std::stoi(value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // stoi stops at the first character it cannot use: "12x" gives used 2 against a size of 3
        // and is refused. Empty, non-numeric and overflowing input throws and leaves used at 0. An
        // empty result tells CLI11 the value is accepted.
        if (used == value.size() && used > 0 && number >= low && number <= high) return {};
        return Fill(Tr("'{1}' is not a number from {2} to {3}"),
                    {value, std::to_string(low), std::to_string(high)});
      },
      "");
}

}  // namespace exam::admin
