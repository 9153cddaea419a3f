// Where examctl reads codes that must not show on the screen.
#pragma once

#include <unistd.h>

#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace exam::admin {

class SecretInput {
 public:
  virtual ~SecretInput() = default;
  // Shows the prompt and returns the next line typed, without its line
  // end; nothing when the input has ended.
  virtual std::optional<std::string> Read(std::string_view prompt) = 0;
};

// Lines from a stream (a pipe, a file, a test): nothing is hidden, since
// nothing is echoed.
class StreamSecretInput : public SecretInput {
 public:
  StreamSecretInput(std::istream& in, std::ostream& prompts) : in_(in), prompts_(prompts) {}
  std::optional<std::string> Read(std::string_view prompt) override;

 private:
  std::istream& in_;
  std::ostream& prompts_;
};

// A terminal with its echo off while a line is typed. The terminal's
// settings come back however the reading ends, also on Ctrl-C.
class TerminalSecretInput : public SecretInput {
 public:
  TerminalSecretInput(int fd, std::ostream& prompts) : fd_(fd), prompts_(prompts) {}
  std::optional<std::string> Read(std::string_view prompt) override;

 private:
  int fd_;
  std::ostream& prompts_;
};

// Runs use with the codes' input: typed unseen at a terminal, read as lines
// otherwise.
template <typename Use>
void WithSecretInput(Use use) {
  if (isatty(STDIN_FILENO)) {
    TerminalSecretInput input(STDIN_FILENO, std::cerr);
    use(input);
  } else {
    StreamSecretInput input(std::cin, std::cerr);
    use(input);
  }
}

}  // namespace exam::admin
