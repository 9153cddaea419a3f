/*
 * Exercises reading and appending text files: whole lines, comma-separated fields, column stops,
 * the place where an append begins, and failures. The reading rules are tested on bytes in memory,
 * the rest mostly on a real file in a temporary directory. A failure goes to the handler set on
 * the scripted console, which ends the run, and RunToEnd is expected to return true for that.
 * Written text is compared only after the file was closed or the run ended.
 */
#include "base/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/program_end.h"
#include "support/file_fixture.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace exam {
namespace {

using fixtures::ReadFileBytes;
using fixtures::RunToEnd;
using fixtures::ScriptedConsole;
using fixtures::TempDir;
using fixtures::WriteFileBytes;

// Reads with `read` until the file ends, collecting every result.
std::vector<std::string> ReadAll(std::string bytes, bool fields) {
  // Declared before the file, so that the console the file was given outlives it.
  ScriptedConsole s;
  auto file = InputFile::FromBytes(s.console, std::move(bytes));
  std::vector<std::string> out;
  while (!file->AtEndOfFile()) out.push_back(fields ? file->ReadField() : file->ReadWholeLine());
  return out;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> expected;
};

TEST(ReadWholeLineTest, LineRules) {
  // A CR ends a line and takes a following LF with it, while an LF by itself is ordinary text. A
  // CR directly after LFs is text too, but only one: in a, LF, LF, CR, CR, b the first CR is kept
  // and the second ends the line.
  const std::vector<ReadCase> cases = {
      {"CR LF ends lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"last line without CR LF", "one\r\ntwo", {"one", "two"}},
      {"spaces commas quotes kept", " a, \"b\" \r\n", {" a, \"b\" "}},
      {"NULs dropped", std::string("a\0b\r\n", 5), {"ab"}},
      {"LF stays inside a line", "a\nb\r\n", {"a\nb"}},
      {"CR after LF kept", "a\n\rb\r\n", {"a\n\rb"}},
      {"CR after LFs kept once", "a\n\n\r\rb", {"a\n\n\r", "b"}},
      {"LF only is one line", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"CR alone ends a line", "a\rb\r", {"a", "b"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"Ctrl-Z ends the file",
       "a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"only Ctrl-Z", "\x1a", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.bytes, false), c.expected) << c.name;
}

TEST(ReadFieldTest, FieldRules) {
  // Blanks, tabs and LFs before a field are skipped, but after it only spaces go, so a trailing
  // tab stays. Quotes make commas and line ends part of the field, up to the closing quote or the
  // end of the file. Unlike in whole lines, an LF with the CR after it disappears: a, LF, CR, b
  // reads as ab.
  const std::vector<ReadCase> cases = {
      {"spaces around", "  2A , 3B  ", {"2A", "3B"}},
      {"line end ends a field", "60,40\r\n50\r\n", {"60", "40", "50"}},
      {"tabs and LFs before", "\t\n 7 ,x", {"7", "x"}},
      {"trailing tab kept", "a\t ,b", {"a\t", "b"}},
      {"quoted keeps everything", "\" a,b\r\n\" , c", {" a,b\r\n", "c"}},
      {"quoted then line end", "\"q\"\r\nz", {"q", "z"}},
      {"unterminated quote", "\"abc", {"abc"}},
      {"CR after dropped LF", "a\n\rb,c", {"ab", "c"}},
      {"NULs dropped",
       std::string("4\0"
                   "0,5",
                   5),
       {"40", "5"}},
      {"empty fields", ",,x", {"", "", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.bytes, true), c.expected) << c.name;
}

TEST(ReadPastTheEndTest, IsAFailureForBothReads) {
  for (bool fields : {false, true}) {
    ScriptedConsole s;
    // After the first field only two spaces remain, and blanks alone do not count as another,
    // empty field.
    auto file = InputFile::FromBytes(s.console, fields ? "x,  " : "x");
    fields ? file->ReadField() : file->ReadWholeLine();
    int failures = 0;
    s.console.SetFailureHandler([&](TextConsole& c) {
      ++failures;
      c.EndRun();
    });
    EXPECT_TRUE(RunToEnd([&] { fields ? file->ReadField() : file->ReadWholeLine(); }));
    EXPECT_EQ(failures, 1);
  }
}

// Members are built in the order they are declared, so dir must stay above path, which is made
// from it.
class TextFileOnDisk : public ::testing::Test {
 protected:
  std::string Contents() { return ReadFileBytes(path); }
  void Put(const std::string& bytes) { WriteFileBytes(path, bytes); }

  TempDir dir;
  std::string path = (dir / "student.rez").string();
  ScriptedConsole s;
};

TEST_F(TextFileOnDisk, AppendCreatesTheFileAndWritesColumns) {
  auto out = OpenAppendFile(s.console, path);
  out->FileWrite("abc");
  // Columns count from 1: abc takes three, so six spaces lead up to column 10. The seventh space
  // in the expected text is the number's own sign position.
  out->FileTab(10);
  out->FileWriteNumber(3.5f);
  // The number with its leading and trailing space ends in column 14, already past 12, so a new
  // line begins and eleven spaces precede the z.
  out->FileTab(12);
  out->FileWriteLine("z");
  out->CloseFile();
  EXPECT_EQ(Contents(), "abc       3.5 \r\n           z\r\n");
}

TEST_F(TextFileOnDisk, TabPastTheColumnStartsANewLine) {
  auto out = OpenAppendFile(s.console, path);
  out->FileWrite(std::string(40, 'x'));
  out->FileTab(33);
  out->CloseFile();
  EXPECT_EQ(Contents(), std::string(40, 'x') + "\r\n" + std::string(32, ' '));
}

TEST_F(TextFileOnDisk, ControlCharactersDoNotMoveTheColumnButCrResetsIt) {
  auto out = OpenAppendFile(s.console, path);
  out->FileWrite("ab\ncd\x07");
  // Only a, b, c and d count, which makes the next column 5 and leaves one space to reach 6. After
  // the CR the x stands in column 1, so the stop at 3 again needs one space.
  out->FileTab(6);
  out->FileWrite("\rx");
  out->FileTab(3);
  out->CloseFile();
  EXPECT_EQ(Contents(), "ab\ncd\x07 \rx ");
}

TEST_F(TextFileOnDisk, AnExistingFileIsContinuedAtItsEnd) {
  Put("old\r\n");
  auto out = OpenAppendFile(s.console, path);
  out->FileWriteLine("new");
  out->CloseFile();
  EXPECT_EQ(Contents(), "old\r\nnew\r\n");
}

TEST_F(TextFileOnDisk, WritingStartsAtTheFirstCtrlZOfTheLast128Bytes) {
  // The literals are split because a hex escape takes in every hex digit after it: \x1a followed
  // directly by abc would be one long escape. The first Ctrl-Z stands at offset 6, so NEW replaces
  // it together with a and b.
  Put("line\r\n\x1a"
      "abcdefghij\x1a"
      "k");
  auto out = OpenAppendFile(s.console, path);
  out->FileWrite("NEW");
  out->CloseFile();
  // Overwrites from the first Ctrl-Z; bytes beyond the new text stay.
  EXPECT_EQ(Contents(),
            "line\r\nNEWcdefghij\x1a"
            "k");
}

TEST_F(TextFileOnDisk, ACtrlZBeforeTheLast128BytesIsIgnored) {
  // The Ctrl-Z is the 129th byte from the end, just outside the part that is searched.
  const std::string before = "\x1a" + std::string(128, 'a');
  Put(before);
  auto out = OpenAppendFile(s.console, path);
  out->FileWrite("X");
  out->CloseFile();
  EXPECT_EQ(Contents(), before + "X");
}

TEST_F(TextFileOnDisk, TheColumnStopIsCountedFromTheWritePosition) {
  Put("half line");
  auto out = OpenAppendFile(s.console, path);
  // The nine characters already in the file do not count: the column is 1 on opening, so two
  // spaces are added and no new line.
  out->FileTab(3);
  out->CloseFile();
  EXPECT_EQ(Contents(), "half line  ");
}

TEST_F(TextFileOnDisk, OpeningFailuresGoToTheHandler) {
  std::filesystem::create_directories(dir / "adir");
  for (std::string name :
       {(dir / "adir").string(), (dir / "no" / "such").string(), std::string()}) {
    int failures = 0;
    // The handler captures this round's counter by reference, so it has to be set again for each
    // name.
    s.console.SetFailureHandler([&](TextConsole& c) {
      ++failures;
      c.EndRun();
    });
    EXPECT_TRUE(RunToEnd([&] { OpenAppendFile(s.console, name); })) << name;
    EXPECT_TRUE(RunToEnd([&] { OpenInputFile(s.console, name); })) << name;
    EXPECT_EQ(failures, 2) << name;
  }
}

TEST_F(TextFileOnDisk, AFailedWriteLeavesTheFileAsItWas) {
  // /dev/full opens for writing and refuses every byte.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  int failures = 0;
  s.console.SetFailureHandler([&](TextConsole& c) {
    ++failures;
    c.EndRun();
  });
  auto out = OpenAppendFile(s.console, "/dev/full");
  // The refusal is expected on closing and not here, so this call can stand outside RunToEnd.
  out->FileWriteLine("record");
  EXPECT_TRUE(RunToEnd([&] { out->CloseFile(); }));
  EXPECT_EQ(failures, 1);
}

TEST_F(TextFileOnDisk, EndRunClosesWhatIsOpen) {
  EXPECT_TRUE(RunToEnd([&] {
    auto out = OpenAppendFile(s.console, path);
    out->FileWrite("pending");
    // CloseFile is never called; the pending text has to reach the disk while the run is being
    // ended.
    s.console.EndRun();
  }));
  EXPECT_EQ(Contents(), "pending");
}

TEST_F(TextFileOnDisk, InputFromDiskReadsInChunks) {
  std::string big;
  // This makes 31890 bytes, nearly eight chunks of 4096, so lines also run across chunk borders.
  for (int i = 0; i < 3000; ++i) big += "line " + std::to_string(i) + "\r\n";
  Put(big);
  auto in = OpenInputFile(s.console, path);
  int lines = 0;
  std::string last;
  while (!in->AtEndOfFile()) {
    last = in->ReadWholeLine();
    ++lines;
  }
  EXPECT_EQ(lines, 3000);
  EXPECT_EQ(last, "line 2999");
  EXPECT_EQ(in->Offset(), big.size());
}

// A sink that is asked to end the program once it has seen `stopAt` chunks.
class StoppingSink : public FailureSink {
 public:
  // A type of its own lets EXPECT_THROW tell the requested stop from a failure, which throws
  // std::logic_error.
  struct Stopped {};
  explicit StoppingSink(int stopAt) : stopAt_(stopAt) {}
  [[noreturn]] void Fail(std::string_view) override { throw std::logic_error("a failure"); }
  void StopIfAsked() override {
    // The count goes up before the comparison: with stopAt 100, 99 calls return and the hundredth
    // throws.
    if (++chunks_ >= stopAt_) throw Stopped{};
  }
  int Chunks() const { return chunks_; }

 private:
  int stopAt_;
  int chunks_ = 0;
};

TEST_F(TextFileOnDisk, ALongReadCanBeStoppedBetweenTwoChunks) {
  // NULs are dropped, so a file of them reads as one line as long as the
  // file (a sparse terabyte would take hours): a request to end the program
  // is looked at every chunk.
  Put("");
  // Growing the empty file fills it with NULs: 16 MiB, or 4096 chunks, far more than the hundred
  // needed.
  ASSERT_EQ(truncate(path.c_str(), off_t{16} << 20), 0);
  StoppingSink sink(100);
  auto in = OpenInputFile(sink, path);
  EXPECT_THROW(in->ReadWholeLine(), StoppingSink::Stopped);
  EXPECT_EQ(sink.Chunks(), 100);
  EXPECT_EQ(in->Offset(), 99u * 4096) << "stopped before the hundredth chunk is read";
}

}  // namespace
}  // namespace exam
