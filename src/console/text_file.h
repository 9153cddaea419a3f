// Text files: a bank read by whole lines and comma fields, a results file
// appended with column stops. Every failure goes to a failure sink (the
// console, in the station) instead of returning.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/failure_sink.h"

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
  bool lock = false;   // hold an exclusive record lock from opening to closing
  bool sync = false;   // flush the data to the disk before closing
  bool create = true;  // create the file when it is missing
};

class OutputFile : public TextFile {
 public:
  ~OutputFile() override;

  void FileWrite(std::string_view text);
  void FileWriteLine(std::string_view text);
  void FileWriteNumber(float x);
  void FileTab(int column);
  // Writes out what is pending and closes. When that fails, the file is
  // put back as it was before opening and the failure is reported.
  void CloseFile();
  void CloseQuietly() override;

 private:
  friend std::unique_ptr<OutputFile> OpenAppendFile(FailureSink& failures, std::string_view name,
                                                    AppendOptions options);
  OutputFile(FailureSink& failures, std::string name, int fd, AppendOptions options);
  void RollBack();

  std::string name_;
  int fd_ = -1;
  AppendOptions options_;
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
