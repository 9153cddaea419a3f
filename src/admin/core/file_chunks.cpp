/*
 * Reads files and standard input in blocks through one loop, and hands them to callbacks raw or
 * cut into numbered lines. The path-based line reader runs as a callback on top of the chunk
 * reader and carries an unfinished line from one block to the next.
 */
#include "admin/core/file_chunks.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "admin/core/atomic_file.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"
#include "base/file_bytes.h"

namespace exam::admin {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

// The descriptor of path, or -1 with errno's reason in failure.
int OpenRegular(const std::string& path, int& failure) {
  int fd = -1;
  failure = OpenRegularFile(path, fd);
  return fd;
}

// Reads fd to its end; false with errno on a failed read.
bool ReadAll(int fd, const std::function<bool(std::string_view)>& chunk, int& failure) {
  // One buffer serves every read, so the view given to chunk holds only until chunk returns.
  std::vector<char> buffer(kChunk);
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    // A signal that interrupts the read is no failure; the read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = errno;
      return false;
    }
    // The end of input and a chunk that returns false both count as success, so the result does
    // not tell them apart.
    if (n == 0 || !chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return true;
  }
}

}  // namespace

bool ForEachChunk(const std::string& path, const std::function<bool(std::string_view)>& chunk,
                  std::string& error) {
  int failure = 0;
  const UniqueFd file(OpenRegular(path, failure));
  if (file.Get() < 0 || !ReadAll(file.Get(), chunk, failure)) {
    error = ReadFailureReason(path, failure);
    return false;
  }
  return true;
}

bool ForEachInputChunk(const std::string& path, const std::function<bool(std::string_view)>& chunk,
                       std::string& error) {
  if (path != kStandardStreamName) return ForEachChunk(path, chunk, error);
  int failure = 0;
  if (!ReadAll(STDIN_FILENO, chunk, failure)) {
    error = Tr("<stdin>: cannot be read");
    return false;
  }
  return true;
}

bool ForEachLine(const std::string& path,
                 const std::function<void(std::string_view line, int number)>& line,
                 std::string& error) {
  // No size exceeds npos, so no line is too long and the empty tooLong is never needed.
  return ForEachLine(path, std::string::npos, line, {}, error);
}

bool ForEachLine(const std::string& path, std::size_t longest,
                 const std::function<void(std::string_view line, int number)>& line,
                 const std::function<void(int number)>& tooLong, std::string& error) {
  std::string carried;    // the start of a line that goes on in the next chunk
  bool skipping = false;  // the line is longer than longest: passed over to its LF
  int number = 0;
  // Counts lines that are too long as well, so the numbers after them still match the file.
  auto ended = [&](std::string_view text) {
    ++number;
    // The size is checked here too, because a line that ends within the chunk never reaches the
    // check after the loop.
    if (skipping || text.size() > longest) {
      if (tooLong) tooLong(number);
    } else {
      line(text, number);
    }
    skipping = false;
  };
  const bool read = ForEachChunk(
      path,
      [&](std::string_view chunk) {
        std::size_t start = 0;
        for (;;) {
          const std::size_t end = chunk.find('\n', start);
          if (end == std::string_view::npos) break;
          // A line that lies wholly in this chunk is passed as a view, without a copy.
          if (carried.empty() || skipping) {
            ended(skipping ? std::string_view{} : chunk.substr(start, end - start));
          } else {
            carried.append(chunk.substr(start, end - start));
            ended(carried);
          }
          carried.clear();
          start = end + 1;
        }
        // With longest 10, 6 bytes carried and 5 more without an LF make 11, so skipping begins
        // before they are joined.
        if (!skipping && carried.size() + (chunk.size() - start) > longest) {
          skipping = true;
          carried.clear();
          carried.shrink_to_fit();
        }
        if (!skipping) carried.append(chunk.substr(start));
        return true;
      },
      error);
  if (!read) return false;
  // A file that ends in LF leaves nothing carried, so no empty line is added.
  if (!carried.empty() || skipping) ended(carried);
  return true;
}

void ForEachLineOf(std::string_view bytes,
                   const std::function<void(std::string_view line, int number)>& line) {
  int number = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    line(bytes.substr(start, end - start), ++number);
    // For "a\nb" start goes from 0 to 2 to 4, past the size 3, which ends the loop.
    start = end + 1;
  }
}

}  // namespace exam::admin
