/*
 * Reads text files byte by byte through a refilled buffer, and appends to others by holding the
 * new text in memory until the file is closed. Both sides take Ctrl-Z as the end of the text:
 * reading stops at it, and appending starts on top of it. The writer fixes its position at opening
 * and keeps the bytes it may cover, so that a failed CloseFile can put them back. Errors go to the
 * failure sink, and the code after such a call counts on Fail not returning.
 */
#include "console/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/cp866.h"
#include "console/number_text.h"
#include "console/write_all.h"

namespace exam {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kCR = 13;
constexpr int kLF = 10;
// Appending looks for a Ctrl-Z in this many last bytes only; one further from the end is not
// noticed.
constexpr off_t kCtrlZWindow = 128;

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// ---------------------------------------------------------------- input

std::unique_ptr<InputFile> OpenInputFile(FailureSink& failures, std::string_view name) {
  const std::string path(name);
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // Opening a directory for reading succeeds, so it has to be refused here. The descriptor is
  // closed before Fail, which leaves by an exception.
  if (fd < 0 || fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd >= 0) close(fd);
    failures.Fail(Cp("не открывается файл ") + Quoted(name));
  }
  return std::unique_ptr<InputFile>(new InputFile(failures, fd, {}));
}

std::unique_ptr<InputFile> InputFile::FromBytes(FailureSink& failures, std::string bytes) {
  // With no descriptor Fill reports the end at once, so these bytes are the whole file.
  return std::unique_ptr<InputFile>(new InputFile(failures, -1, std::move(bytes)));
}

InputFile::InputFile(FailureSink& failures, int fd, std::string bytes)
    : TextFile(failures), fd_(fd), buffer_(std::move(bytes)) {}

InputFile::~InputFile() { CloseQuietly(); }

void InputFile::CloseQuietly() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void InputFile::CloseFile() { CloseQuietly(); }

bool InputFile::Fill() {
  if (fd_ < 0) return false;
  // Bytes already read are dropped and counted in consumed_, which keeps Offset() the same across
  // a refill.
  consumed_ += pos_;
  buffer_.erase(0, pos_);
  pos_ = 0;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    // A read interrupted by a signal is neither an error nor the end, so it is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failures_.Fail(Cp("ошибка чтения файла"));
    if (n == 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
}

// Does not move on; callers use Skip for that. Once the end is seen ended_ keeps it, even if the
// file grows later.
int InputFile::Peek() {
  if (ended_) return -1;
  if (pos_ >= buffer_.size() && !Fill()) {
    ended_ = true;
    return -1;
  }
  // Without the cast, bytes from 128 up could come out negative and pass for the end of the file.
  const int c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return c;
}

bool InputFile::AtEndOfFile() { return Peek() < 0; }

// A line ends at CR, with an LF after it taken too, or at the end of the file. A lone LF is data,
// and so is a CR right after it: "a", LF, CR, "b", CR, LF is one line of four characters. Zero
// bytes are dropped. Calling it at the end is a failure, so test AtEndOfFile first.
std::string InputFile::ReadWholeLine() {
  if (AtEndOfFile()) failures_.Fail(Cp("чтение за концом файла"));
  std::string line;
  bool afterLineFeed = false;
  for (int c = Peek(); c >= 0; c = Peek()) {
    Skip();
    if (c == 0) continue;
    if (c == kCR && !afterLineFeed) {
      if (Peek() == kLF) Skip();
      break;
    }
    afterLineFeed = c == kLF;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::string InputFile::ReadField() {
  while (Peek() == ' ') Skip();
  if (AtEndOfFile()) failures_.Fail(Cp("чтение за концом файла"));
  std::string field;
  if (Peek() == '"') {
    Skip();
    // Inside quotes commas and line ends belong to the field. There is no escape for a quote: the
    // next one closes the field.
    for (int c = Peek(); c >= 0 && c != '"'; c = Peek()) {
      Skip();
      if (c != 0) field.push_back(static_cast<char>(c));
    }
    if (Peek() == '"') Skip();
    while (Peek() == ' ') Skip();
    if (Peek() == ',') {
      Skip();
    } else if (Peek() == kCR) {
      Skip();
      if (Peek() == kLF) Skip();
    }
    return field;
  }
  // Unquoted, an LF is dropped, and a CR right after it is dropped too without ending the field:
  // "ab", LF, CR, "cd" reads as "abcd".
  bool afterLineFeed = false;
  for (int c = Peek(); c >= 0; c = Peek()) {
    if (c == ',') {
      Skip();
      break;
    }
    if (c == kCR && !afterLineFeed) {
      Skip();
      if (Peek() == kLF) Skip();
      break;
    }
    Skip();
    if (c == kLF) {
      afterLineFeed = true;
      continue;
    }
    if (c == 0) continue;
    afterLineFeed = false;
    if (c != kCR) field.push_back(static_cast<char>(c));
  }
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // Tabs are trimmed in front but kept at the back. A character other than a blank exists by now,
  // so last is not before first.
  const std::size_t last = field.find_last_not_of(' ');
  return field.substr(first, last - first + 1);
}

// ---------------------------------------------------------------- output

std::unique_ptr<OutputFile> OpenAppendFile(FailureSink& failures, std::string_view name,
                                           AppendOptions options) {
  const std::string path(name);
  // Reading is needed to find the Ctrl-Z and save the tail. O_APPEND would not do, since writing
  // may start before the end of the file.
  const int flags = O_RDWR | O_CLOEXEC | (options.create ? O_CREAT : 0);
  const int fd = path.empty() ? -1 : open(path.c_str(), flags, 0666);
  if (fd < 0) failures.Fail(Cp("не открывается для записи файл ") + Quoted(name));
  return std::unique_ptr<OutputFile>(new OutputFile(failures, path, fd, options));
}

OutputFile::OutputFile(FailureSink& failures, std::string name, int fd, AppendOptions options)
    : TextFile(failures), name_(std::move(name)), fd_(fd), options_(options) {
  // A constructor that throws gets no destructor call, so the descriptor must be closed before
  // Fail.
  auto fail = [&](const char* what) {
    close(fd_);
    fd_ = -1;
    failures_.Fail(Cp(what) + Quoted(name_));
  };
  if (options_.lock) {
    // Start and length stay zero, which locks the whole file however far it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    while ((rc = fcntl(fd_, F_SETLKW, &lock)) != 0 && errno == EINTR) {
    }
    if (rc != 0) fail("не блокируется файл ");
  }
  // The write position is found under the lock: another station may have
  // just appended.
  struct stat st {};
  if (fstat(fd_, &st) != 0) fail("не читается файл ");
  originalSize_ = st.st_size;
  // A file of 1000 bytes is searched from 872, one of 50 bytes from 0. A Ctrl-Z at index 120 of
  // the first window gives write position 992 and 8 saved bytes.
  const off_t windowStart = originalSize_ > kCtrlZWindow ? originalSize_ - kCtrlZWindow : 0;
  std::string window(static_cast<std::size_t>(originalSize_ - windowStart), '\0');
  if (!window.empty() && pread(fd_, window.data(), window.size(), windowStart) !=
                             static_cast<ssize_t>(window.size())) {
    fail("не читается файл ");
  }
  const std::size_t ctrlZ = window.find(static_cast<char>(kCtrlZ));
  writePosition_ =
      ctrlZ == std::string::npos ? originalSize_ : windowStart + static_cast<off_t>(ctrlZ);
  overwritten_ = window.substr(static_cast<std::size_t>(writePosition_ - windowStart));
}

OutputFile::~OutputFile() { CloseQuietly(); }

void OutputFile::FileWrite(std::string_view text) {
  // Nothing reaches the file before closing. The column count starts at 0 on opening, whatever the
  // file already ends with.
  pending_.append(text);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == kCR) {
      column_ = 0;
    } else if (c >= 32) {
      ++column_;
    }
  }
}

void OutputFile::FileWriteLine(std::string_view text) {
  FileWrite(text);
  FileWrite("\r\n");
}

void OutputFile::FileWriteNumber(float x) { FileWrite(NumberText(x) + " "); }

void OutputFile::FileTab(int column) {
  const int target = column;
  if (target < 1 || target > 255) failures_.Fail(Cp("недопустимая позиция табуляции"));
  const int t = target - 1;
  // With 10 characters on the line, column 20 takes 9 spaces; with 25 it takes a new line and 19
  // spaces. Either way the next character lands in column 20.
  if (column_ <= t) {
    FileWrite(std::string(static_cast<std::size_t>(t - column_), ' '));
  } else {
    FileWrite("\r\n");
    FileWrite(std::string(static_cast<std::size_t>(t), ' '));
  }
}

void OutputFile::RollBack() {
  // Best effort: the old tail goes back and the file its old length.
  WriteAll(fd_, overwritten_, writePosition_);
  if (ftruncate(fd_, originalSize_) == 0 && options_.sync) fsync(fd_);
}

void OutputFile::CloseFile() {
  if (fd_ < 0) return;
  bool ok = WriteAll(fd_, pending_, writePosition_);
  if (ok && options_.sync) ok = fsync(fd_) == 0;
  if (!ok) RollBack();
  // Closing the descriptor also releases the record lock.
  if (close(fd_) != 0 && ok) {
    ok = false;
    // After close the old descriptor cannot be used, even though it reported an error, so the file
    // is opened again by name to undo the write.
    const int again = open(name_.c_str(), O_RDWR | O_CLOEXEC);
    if (again >= 0) {
      fd_ = again;
      RollBack();
      close(again);
    }
  }
  // Cleared before Fail throws, so that the destructor does not write the same text a second time.
  fd_ = -1;
  pending_.clear();
  if (!ok) failures_.Fail(Cp("не записывается файл ") + Quoted(name_));
}

void OutputFile::CloseQuietly() {
  if (fd_ >= 0) {
    // Pending text is still written when the program's end unwinds past the file, but the result
    // is ignored and nothing is rolled back.
    WriteAll(fd_, pending_, writePosition_);
    close(fd_);
  }
  fd_ = -1;
  pending_.clear();
}

}  // namespace exam
