// Reading a file once from start to end in chunks of a fixed size, so that
// a reader that goes through it line by line needs the same memory for a
// file of any size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace exam::admin {

// Hands every chunk of the file to chunk, in order, until chunk returns
// false or the file ends, and then returns true. The file is opened as ReadWholeFile opens it: only
// a regular file, a FIFO or a device refused before anything is read. Returns false with the reason
// in error when it cannot be opened or read; the chunks before a failed read have been handed out
// by then.
bool ForEachChunk(const std::string& path, const std::function<bool(std::string_view)>& chunk,
                  std::string& error);

// The same, with "-" for standard input (read as it comes), as ReadInput.
bool ForEachInputChunk(const std::string& path, const std::function<bool(std::string_view)>& chunk,
                       std::string& error);

// The lines of the file, ended by LF (the LF not included; a last line
// without one is a line too), each with its number from 1. A line is
// handed out whole however many chunks it spans.
bool ForEachLine(const std::string& path,
                 const std::function<void(std::string_view line, int number)>& line,
                 std::string& error);

// The same with lines of more than longest bytes handed to tooLong (with
// their number) instead of line, never held whole: the reader goes on to
// the next LF, so its memory is the same for a file of any size.
bool ForEachLine(const std::string& path, std::size_t longest,
                 const std::function<void(std::string_view line, int number)>& line,
                 const std::function<void(int number)>& tooLong, std::string& error);

// The same over bytes in memory.
void ForEachLineOf(std::string_view bytes,
                   const std::function<void(std::string_view line, int number)>& line);

}  // namespace exam::admin
