// Text files: a bank read by whole lines and comma fields, a results file
// appended with column stops. Every failure goes to a failure sink (the
// console, in the station) instead of returning.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/failure_sink.h"
#include "base/file_calls.h"

namespace exam {

// What every open file shares. A file is closed by its owner, or quietly by
// its destructor, also when the end of the program unwinds past it.
class TextFile {
 public:
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  virtual ~TextFile() = default;
  // Closes without reporting anything, as the end of the program does.
  virtual void CloseQuietly() = 0;

 protected:
  explicit TextFile(FailureSink& failures) : failures_(failures) {}
  FailureSink& failures_;
};

class InputFile : public TextFile {
 public:
  // The file's bytes from memory, for tests and fuzzing.
  static std::unique_ptr<InputFile> FromBytes(FailureSink& failures, std::string bytes);
  ~InputFile() override;

  bool AtEndOfFile();
  std::string ReadWholeLine();
  std::string ReadField();
  void CloseFile();
  void CloseQuietly() override;
  // Bytes consumed so far, Ctrl-Z excluded: where the next read begins.
  std::size_t Offset() const { return consumed_ + pos_; }

 private:
  friend std::unique_ptr<InputFile> OpenInputFile(FailureSink& failures, std::string_view name);
  InputFile(FailureSink& failures, int fd, std::string bytes);
  int Peek();  // the next byte, or -1 at the end of the file
  void Skip() { ++pos_; }
  bool Fill();

  int fd_ = -1;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t consumed_ = 0;  // bytes dropped from the front of buffer_
  bool ended_ = false;        // the last byte or a Ctrl-Z has been reached
};

struct AppendOptions {
  bool lock = false;  // hold an exclusive record lock from opening to closing
  // Flush the data to the disk before closing, and the directory's entry
  // when the file has just been created.
  bool sync = false;
  // Called between two waits for the lock while another process holds it
  // (each wait lasts at most a tenth of a second, and ends as soon as the
  // lock is taken); false gives up, and the open fails. Without it the open
  // waits for the lock however long that takes.
  std::function<bool()> waitForLock;
  const FileCalls* calls = nullptr;  // the system calls; none: the real ones
  bool create = true;                // create the file when it is missing
};

// How CloseFile ended when the data reached the file.
enum class CloseOutcome {
  Written,             // written (and on the disk, for a synced file)
  WrittenCloseFailed,  // on the disk, but closing reported an error after that
  Unconfirmed,         // in the file, but the disk did not confirm it and it could not be
                       // taken back
};

class OutputFile : public TextFile {
 public:
  ~OutputFile() override;

  void FileWrite(std::string_view text);
  void FileWriteLine(std::string_view text);
  void FileWriteNumber(float x);
  void FileTab(int column);
  // Writes out what is pending and closes. When that fails, the file is
  // put back as it was before opening, while the lock is still held, and
  // the failure is reported. Once a synced file's data is on the disk it
  // stays: an error from closing is only an outcome, and so is data that
  // the disk did not confirm but that could not be taken back either.
  CloseOutcome CloseFile();
  void CloseQuietly() override;

 private:
  friend std::unique_ptr<OutputFile> OpenAppendFile(FailureSink& failures, std::string_view name,
                                                    AppendOptions options);
  OutputFile(FailureSink& failures, std::string name, int fd, bool created, AppendOptions options);
  void Lock();
  bool WriteAt(std::string_view data, off_t at);
  bool RollBack();
  bool PendingInFile();
  bool SyncDirectory();

  std::string name_;
  int fd_ = -1;
  bool created_ = false;  // the open created the file
  AppendOptions options_;
  const FileCalls& calls_;
  off_t originalSize_ = 0;
  off_t writePosition_ = 0;
  std::string overwritten_;  // bytes from writePosition_ to the old end
  std::string pending_;
  int column_ = 0;  // characters of code 32 and above since the last CR
};

std::unique_ptr<InputFile> OpenInputFile(FailureSink& failures, std::string_view name);
std::unique_ptr<OutputFile> OpenAppendFile(FailureSink& failures, std::string_view name,
                                           AppendOptions options = {});

}  // namespace exam
