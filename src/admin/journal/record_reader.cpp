#include "admin/journal/record_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/journal/damage_reasons.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = 0x1A;

// The bytes the line splitter must look at; everything else is text.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  special[0] = special[static_cast<unsigned char>(kCR)] = special[static_cast<unsigned char>(kLF)] =
      special[static_cast<unsigned char>(kCtrlZ)] = true;
  return special;
}();

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The first byte from p on that is not NUL, eight at a time.
const char* PastNuls(const char* p, const char* end) {
  while (end - p >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if (word != 0) break;
    p += 8;
  }
  while (p < end && *p == 0) ++p;
  return p;
}

}  // namespace

ResultRecordReader::ResultRecordReader(const ResultsVisitor& visitor) : visitor_(visitor) {}

void ResultRecordReader::Feed(std::string_view chunk) {
  const char* p = chunk.data();
  const char* const end = p + chunk.size();
  while (p < end) {
    if (ended_) {
      // Past the Ctrl-Z only the LFs alone are counted.
      for (; p < end; ++p) {
        if (*p == kLF && !afterCr_) ++lfLines_;
        afterCr_ = *p == kCR;
      }
      break;
    }
    const char c = *p;
    if (!afterLineEnd_ && inLine_ && !kSpecial[static_cast<unsigned char>(c)]) {
      // A run of plain text at once, eight bytes at a time while none of
      // them is below 32 (the bytes that matter are).
      const char* q = p + 1;
      while (end - q >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, q, sizeof word);
        if (((word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL) != 0) break;
        q += 8;
      }
      while (q < end && !kSpecial[static_cast<unsigned char>(*q)]) ++q;
      Append(p, q);
      afterLineFeed_ = false;
      afterCr_ = false;
      p = q;
      continue;
    }
    ++p;
    if (c == kLF && !afterCr_) {
      // An LF alone reads as CR LF.
      ++lfLines_;
      Byte(kCR);
    }
    afterCr_ = c == kCR;
    Byte(c);
    // The NULs after a NUL change nothing: a sparse file's holes go at once.
    if (c == 0) p = PastNuls(p, end);
  }
}

void ResultRecordReader::Append(const char* from, const char* to) {
  if (tooLong_) return;
  if (line_.size() + static_cast<std::size_t>(to - from) > kLongestResultLine) {
    tooLong_ = true;
    line_.clear();
    return;
  }
  line_.append(from, to);
}

// One byte as the station's reader takes it.
void ResultRecordReader::Byte(char c) {
  if (ended_) return;
  if (afterLineEnd_) {
    afterLineEnd_ = false;
    if (c == kLF) {
      ++lineFeeds_;
      return;
    }
  }
  if (c == kCtrlZ) {
    ended_ = true;
    return;
  }
  if (!inLine_) {
    inLine_ = true;
    afterLineFeed_ = false;
    lineStart_ = lineFeeds_ + 1;
  }
  if (c == 0) return;
  if (c == kCR && !afterLineFeed_) {
    EndLine();
    afterLineEnd_ = true;
    return;
  }
  afterLineFeed_ = c == kLF;
  if (afterLineFeed_) ++lineFeeds_;
  Append(&c, &c + 1);
}

void ResultRecordReader::Finish() {
  if (inLine_) EndLine();
  while (waitingCount_ > 0) Take(true);
}

void ResultRecordReader::EndLine() {
  inLine_ = false;
  std::swap(waiting_[waitingCount_], line_);
  line_.clear();
  waitingLine_[waitingCount_] = lineStart_;
  waitingTooLong_[waitingCount_] = tooLong_;
  tooLong_ = false;
  ++waitingCount_;
  if (waitingCount_ == 2) Take(false);
}

// Takes the first waiting line, with the one after it when there is one:
// as a record, as a damaged line or as a blank one.
void ResultRecordReader::Take(bool atEnd) {
  std::size_t used = 1;
  const std::string_view text = waiting_[0];
  if (waitingTooLong_[0]) {
    if (visitor_.damaged)
      visitor_.damaged(
          DamagedLine{waitingLine_[0], DamageReason(RecordError{RecordFault::LineTooLong})});
  } else if (!Blank(text)) {
    const std::string_view record[2] = {text, waiting_[1]};
    const std::size_t count = atEnd ? static_cast<std::size_t>(waitingCount_) : 2;
    const auto parsed = ParseResultRecordFields(std::span<const std::string_view>(record, count));
    if (const auto* error = std::get_if<RecordError>(&parsed)) {
      if (visitor_.damaged) visitor_.damaged(DamagedLine{waitingLine_[0], DamageReason(*error)});
    } else {
      const RecordFields& r = std::get<RecordFields>(parsed);
      used = r.lines;
      if (visitor_.entry) {
        // One entry for every record: its strings keep their memory.
        Cp866ToUtf8(r.surname, entry_.surname);
        Cp866ToUtf8(r.group, entry_.group);
        entry_.mark = r.mark;
        entry_.test = r.test;
        entry_.year = r.year;
        entry_.month = r.month;
        entry_.day = r.day;
        entry_.line = waitingLine_[0];
        visitor_.entry(entry_);
      }
    }
  }
  if (used == 2) {
    waitingCount_ = 0;
    return;
  }
  std::swap(waiting_[0], waiting_[1]);
  waitingLine_[0] = waitingLine_[1];
  waitingTooLong_[0] = waitingTooLong_[1];
  --waitingCount_;
}

int ForEachResultRecordOf(std::string_view bytes, const ResultsVisitor& visitor) {
  ResultRecordReader reader(visitor);
  reader.Feed(bytes);
  reader.Finish();
  return reader.LfLines();
}

ResultsLog ReadResults(std::string bytes) {
  ResultsLog log;
  log.lfLines =
      ForEachResultRecordOf(bytes, {[&log](const ResultEntry& e) { log.entries.push_back(e); },
                                    [&log](const DamagedLine& d) { log.damaged.push_back(d); }});
  return log;
}

void NoteLfLines(int lfLines, const std::string& name, std::ostream& err) {
  if (lfLines == 0) return;
  Diagnostics note;
  note.Note(name, 0,
            Fill(TrN("{1} line ends with LF alone, not CR LF as the station writes them (the "
                     "file was copied through a tool that converts line ends); it is read all "
                     "the same",
                     "{1} lines end with LF alone, not CR LF as the station writes them (the "
                     "file was copied through a tool that converts line ends); they are read "
                     "all the same",
                     static_cast<unsigned long>(lfLines)),
                 {std::to_string(lfLines)}));
  PrintDiagnostics(note, err);
}

void NoteLfLines(const ResultsLog& log, const std::string& name, std::ostream& err) {
  NoteLfLines(log.lfLines, name, err);
}

}  // namespace exam::admin
