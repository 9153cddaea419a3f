// Replacing a file in one step: the new bytes go to a temporary file in the
// same directory, reach the disk, and are renamed over the old name, so a
// crash leaves either the old file or the new one, never half of either.
// What is replaced is a regular file, a symbolic link that leads to one or
// to nothing (the link itself, never what it leads to), or nothing: a
// device (/dev/null), a FIFO, a directory or a link to one of them is
// refused with the reason, and stays as it was.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace exam::admin {

// Why a file could not be read, for the errno ReadFileBytes gives (EINVAL:
// not a regular file).
std::string ReadFailureReason(const std::filesystem::path& path, int error);

// The bytes of a file, or nothing with the reason in error.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Writes bytes to path with the given permission bits, in its folder as
// AtomicFile::Open opens it. Returns false with the reason in error; path
// is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                         std::string& error);

// Permission bits, owner and group of a file; -1 keeps what a new file gets.
struct FileAccess {
  mode_t mode = 0600;
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
};

// The same with an owner and a group as well; giving them may need root.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const FileAccess& access, std::string& error);

// The same in the directory open as dirFd: the temporary file is made
// there without following a link, and renamed over name (which replaces a
// link of that name, never what it leads to). shownAs names the file in
// messages.
bool WriteFileAtomicallyAt(int dirFd, std::string_view name, std::string_view bytes,
                           const FileAccess& access, const std::filesystem::path& shownAs,
                           std::string& error);

// A file replaced in one step, written piece by piece: the pieces go to the
// temporary file, made as WriteFileAtomicallyAt makes it, and Commit puts
// it in place. Dropped without a Commit, the temporary file is removed and
// the file stays as it was.
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Makes the temporary file beside path. A folder named by a symbolic
  // link that someone other than root or the running user could have made
  // or replaced is refused. False with the reason in error.
  bool Open(const std::filesystem::path& path, const FileAccess& access, std::string& error);
  // The same in the directory open as dirFd, which stays open until the
  // commit; shownAs names the file in messages.
  bool OpenAt(int dirFd, std::string_view name, const FileAccess& access,
              const std::filesystem::path& shownAs, std::string& error);
  // Adds bytes; a failure is kept for Commit to report.
  void Write(std::string_view bytes);
  // Writes what is left, reaches the disk and renames the file over the
  // name. False with the reason in error; the file is then as it was.
  bool Commit(std::string& error);

 private:
  void Flush();
  void Discard();

  int ownDirFd_ = -1;  // the directory Open opened
  int dirFd_ = -1;
  std::string target_, temporary_;
  std::filesystem::path shownAs_;
  int fd_ = -1;
  int failure_ = 0;  // errno of the first failed write
  std::string buffer_;
};

// 0666 without the bits the process's umask takes away: what a new file
// would get.
mode_t DefaultFileMode();

}  // namespace exam::admin
