#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/cp866.h"
#include "base/number_text.h"
#include "base/write_all.h"

namespace exam {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kCR = 13;
constexpr int kLF = 10;
constexpr off_t kCtrlZWindow = 128;
// Seconds of one wait for a busy lock in the kernel before the caller's wait
// runs again.
constexpr double kLockWaitSlice = 0.1;

std::string Quoted(std::string_view name) { return std::string("\"").append(name).append("\""); }

}  // namespace

// ---------------------------------------------------------------- input

std::unique_ptr<InputFile> OpenInputFile(FailureSink& failures, std::string_view name) {
  const std::string path(name);
  // O_NONBLOCK: a FIFO must not hold the open until something writes to
  // it. Only a regular file is read: a FIFO, or a link to a device such as
  // /dev/zero, would never end.
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    failures.Fail(Cp("не открывается файл ") + Quoted(name));
  }
  return std::unique_ptr<InputFile>(new InputFile(failures, fd, {}));
}

std::unique_ptr<InputFile> InputFile::FromBytes(FailureSink& failures, std::string bytes) {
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
  consumed_ += pos_;
  buffer_.erase(0, pos_);
  pos_ = 0;
  char chunk[4096];
  // A regular file can still be read for very long (a huge sparse one, a
  // slow share), so a request to end the program is looked at every chunk.
  failures_.StopIfAsked();
  for (;;) {
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failures_.Fail(Cp("ошибка чтения файла"));
    if (n == 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
}

int InputFile::Peek() {
  if (ended_) return -1;
  if (pos_ >= buffer_.size() && !Fill()) {
    ended_ = true;
    return -1;
  }
  const int c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return c;
}

bool InputFile::AtEndOfFile() { return Peek() < 0; }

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
  const std::size_t last = field.find_last_not_of(' ');
  return field.substr(first, last - first + 1);
}

// ---------------------------------------------------------------- output

std::unique_ptr<OutputFile> OpenAppendFile(FailureSink& failures, std::string_view name,
                                           AppendOptions options) {
  const std::string path(name);
  int fd = -1;
  bool created = false;
  if (!path.empty()) {
    // Opened first without O_CREAT, so that the open knows whether it made
    // the file: a new file's name reaches the disk only with its directory.
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && options.create) {
      fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
  }
  if (fd < 0) failures.Fail(Cp("не открывается для записи файл ") + Quoted(name));
  return std::unique_ptr<OutputFile>(
      new OutputFile(failures, path, fd, created, std::move(options)));
}

OutputFile::OutputFile(FailureSink& failures, std::string name, int fd, bool created,
                       AppendOptions options)
    : TextFile(failures),
      name_(std::move(name)),
      fd_(fd),
      created_(created),
      options_(std::move(options)),
      calls_(options_.calls ? *options_.calls : SystemFileCalls()) {
  auto fail = [&](const char* what) {
    close(fd_);
    fd_ = -1;
    failures_.Fail(Cp(what) + Quoted(name_));
  };
  if (options_.lock) {
    try {
      Lock();
    } catch (...) {
      // A wait ended from outside (a signal that ends the program): the
      // file is left as it was.
      close(fd_);
      fd_ = -1;
      throw;
    }
  }
  // The write position is found under the lock: another station may have
  // just appended.
  struct stat st {};
  if (fstat(fd_, &st) != 0) fail("не читается файл ");
  originalSize_ = st.st_size;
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

void OutputFile::Lock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  auto fail = [&] {
    close(fd_);
    fd_ = -1;
    failures_.Fail(Cp("не блокируется файл ") + Quoted(name_));
  };
  if (!options_.waitForLock) {
    int rc;
    while ((rc = fcntl(fd_, F_SETLKW, &lock)) != 0 && errno == EINTR) {
    }
    if (rc != 0) fail();
    return;
  }
  // Waited for in the kernel a slice at a time, so that the caller's wait
  // (what it shows, when it gives up, the keys and signals) runs between two
  // slices.
  if (fcntl(fd_, F_SETLK, &lock) == 0) return;
  if (errno != EAGAIN && errno != EACCES && errno != EINTR) fail();
  for (;;) {
    if (!options_.waitForLock()) fail();
    if (calls_.lockWithin(fd_, lock, kLockWaitSlice) == 0) return;
    if (errno != EAGAIN && errno != EACCES) fail();
  }
}

OutputFile::~OutputFile() { CloseQuietly(); }

void OutputFile::FileWrite(std::string_view text) {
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
  if (column_ <= t) {
    FileWrite(std::string(static_cast<std::size_t>(t - column_), ' '));
  } else {
    FileWrite("\r\n");
    FileWrite(std::string(static_cast<std::size_t>(t), ' '));
  }
}

bool OutputFile::WriteAt(std::string_view data, off_t at) {
  while (!data.empty()) {
    const ssize_t n = calls_.pwrite(fd_, data.data(), data.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

bool OutputFile::RollBack() {
  // The file its old length first, then the old tail back over the start
  // of the record: when the cut fails, the record is still whole.
  if (calls_.ftruncate(fd_, originalSize_) != 0) return false;
  if (!WriteAt(overwritten_, writePosition_)) return false;
  return !options_.sync || calls_.fsync(fd_) == 0;
}

bool OutputFile::PendingInFile() {
  std::string found(pending_.size(), '\0');
  std::size_t got = 0;
  while (got < found.size()) {
    const ssize_t n = calls_.pread(fd_, found.data() + got, found.size() - got,
                                   writePosition_ + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return found == pending_;
}

bool OutputFile::SyncDirectory() {
  const std::filesystem::path parent = std::filesystem::path(name_).parent_path();
  const std::string dir = parent.empty() ? "." : parent.string();
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  const bool ok = calls_.fsync(dirFd) == 0;
  close(dirFd);
  return ok;
}

CloseOutcome OutputFile::CloseFile() {
  if (fd_ < 0) return CloseOutcome::Written;
  bool failed = false;
  CloseOutcome outcome = CloseOutcome::Written;
  // Everything that may undo the write happens here, before the close:
  // closing releases the lock, and after that another station may append.
  if (!WriteAt(pending_, writePosition_) || (options_.sync && calls_.fsync(fd_) != 0)) {
    if (RollBack()) {
      failed = true;
    } else if (PendingInFile()) {
      // Neither confirmed nor taken back: the record is there to read, so
      // it must not be reported as missing (and added again by hand).
      outcome = CloseOutcome::Unconfirmed;
    } else {
      failed = true;
    }
  } else if (created_ && options_.sync && !SyncDirectory()) {
    outcome = CloseOutcome::Unconfirmed;
  }
  // Once the data is on the disk an error from close changes nothing there;
  // without a flush it may mean the data never arrived, and it cannot be
  // taken back any more.
  if (calls_.close(fd_) != 0 && !failed && outcome == CloseOutcome::Written) {
    if (options_.sync) {
      outcome = CloseOutcome::WrittenCloseFailed;
    } else {
      failed = true;
    }
  }
  fd_ = -1;
  pending_.clear();
  if (failed) failures_.Fail(Cp("не записывается файл ") + Quoted(name_));
  return outcome;
}

void OutputFile::CloseQuietly() {
  if (fd_ >= 0) {
    WriteAll(fd_, pending_, writePosition_);
    close(fd_);
  }
  fd_ = -1;
  pending_.clear();
}

}  // namespace exam
