/*
 * Checks hidden input on a real pseudo-terminal, where echo must go off for the reading and come
 * back afterwards, and plain line input from a stream. The terminal test needs two threads: Read
 * blocks on the slave side while the other thread types into the master side.
 */
#include "admin/lab/secret_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <thread>

namespace exam::admin {
namespace {

bool EchoIsOn(int fd) {
  struct termios t {};
  tcgetattr(fd, &t);
  return (t.c_lflag & ECHO) != 0;
}

// Everything the terminal has sent back so far (its echo).
std::string Drain(int master) {
  std::string out;
  const int flags = fcntl(master, F_GETFL);
  // Without O_NONBLOCK the last read would wait for output that never comes. The old flags are put
  // back below.
  fcntl(master, F_SETFL, flags | O_NONBLOCK);
  char buf[256];
  ssize_t n;
  while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  fcntl(master, F_SETFL, flags);
  return out;
}

TEST(SecretInputTest, TerminalHidesTheCodeAndComesBackAsItWas) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ASSERT_TRUE(EchoIsOn(slave));
  std::ostringstream prompts;
  TerminalSecretInput input(slave, prompts);

  // The code is typed once the echo is off, as a person would type it
  // after the prompt.
  std::thread typist([&] {
    while (EchoIsOn(slave)) std::this_thread::yield();
    // The newline completes the line; until then a terminal in line mode hands nothing to the
    // reader.
    const std::string typed = "qzm\n";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  });
  const auto code = input.Read("Code: ");
  typist.join();

  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "qzm");
  EXPECT_EQ(prompts.str(), "Code: ");
  EXPECT_TRUE(EchoIsOn(slave));
  // What the slave echoes can be read from the master, so a code typed with echo on would turn up
  // here.
  const std::string echoed = Drain(master);
  EXPECT_EQ(echoed.find("qzm"), std::string::npos) << echoed;
  close(master);
  close(slave);
}

TEST(SecretInputTest, StreamReadsLinesUntilTheEnd) {
  std::istringstream in("abc\r\ndef\n");
  std::ostringstream prompts;
  StreamSecretInput input(in, prompts);
  EXPECT_EQ(input.Read("1: "), std::optional<std::string>("abc"));
  EXPECT_EQ(input.Read("2: "), std::optional<std::string>("def"));
  // The end of the input is nullopt, which keeps it apart from an empty line.
  EXPECT_EQ(input.Read("3: "), std::nullopt);
}

}  // namespace
}  // namespace exam::admin
