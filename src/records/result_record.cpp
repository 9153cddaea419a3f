/*
 * Builds the bytes of one results record by writing its fields in order, each at its column stop.
 * A field that overruns the next stop sends the rest of the record to a new line, padded to that
 * same column.
 */
#include "records/result_record.h"

#include "base/cp866.h"
#include "base/number_text.h"

namespace exam {
namespace {

// Writes text with column stops: a stop already passed starts a new line.
class ColumnWriter {
 public:
  void Write(std::string_view text) {
    bytes_.append(text);
    for (char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '\r') {
        column_ = 0;
      } else if (c >= 32) {
        ++column_;
      }
    }
  }
  void Tab(int column) {
    const int t = column - 1;
    // A stop reached exactly still fits: after 39 characters Tab(40) adds nothing, while after 40
    // it breaks the line and pads with 39 spaces.
    if (column_ <= t) {
      Write(std::string(static_cast<std::size_t>(t - column_), ' '));
    } else {
      Write("\r\n");
      Write(std::string(static_cast<std::size_t>(t), ' '));
    }
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
  int column_ = 0;  // characters of code 32 and above since the last CR
};

}  // namespace

std::string FormatResultRecord(std::string_view surname, std::string_view group, int testNumber,
                               float mark, std::string_view date) {
  ColumnWriter out;
  out.Write(surname);
  out.Tab(kGroupColumn);
  out.Write(group);
  out.Tab(kMarkColumn);
  out.Write(NumberText(mark) + " ");
  out.Tab(kTestColumn);
  out.Write(Cp("(К/р N"));
  out.Write(NumberText(static_cast<float>(testNumber)));
  out.Write(")");
  out.Tab(kDateColumn);
  out.Write(date);
  out.Write("\r\n");
  return out.Take();
}

}  // namespace exam
