// Runs a program in a pseudo-terminal and reads what it draws through a real
// terminal emulator (libvterm), the way a user at an xterm would see it.
//
// Everything the program writes goes into the emulator; nothing is answered
// back (no replies to terminal queries), so the program sees a terminal that
// only ever sends keys. Waiting is done by pumping the program's output until
// the screen satisfies a condition, never by sleeping.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace exam::e2e {

// A failure of the session itself, or a wait that timed out. The message
// says what was expected and holds the screen dump.
class PtyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

// PATH, HOME, TERM=xterm-256color and LANG=C, nothing else of the caller's
// environment apart from TZ and the sanitizer options when they are set: the
// program must not depend on a UTF-8 locale being handed to it.
std::vector<std::string> DefaultEnvironment();

struct PtyOptions {
  PtyOptions(std::string program, std::vector<std::string> arguments = {})
      : program(std::move(program)), arguments(std::move(arguments)) {}

  std::string program;                     // a path, or a name looked up in PATH
  std::vector<std::string> arguments;      // argv[1] onwards
  std::filesystem::path workingDirectory;  // empty: the caller's
  std::vector<std::string> environment = DefaultEnvironment();  // NAME=value
  int rows = 25;
  int columns = 80;
  // The largest file the program may write (RLIMIT_FSIZE); none when empty.
  std::optional<rlim_t> fileSizeLimit;
};

// Keys that a terminal sends as escape sequences. Cursor keys follow the
// cursor-key mode (DECCKM) the program has set: ESC [ A normally, ESC O A in
// application mode.
enum class PtyKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Enter,      // "\r"
  Esc,        // "\x1b"
  Backspace,  // "\x7f"
  Tab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// One cell as seen on the terminal. Colours are PC palette numbers: 0-15 for
// the foreground, 0-7 for the background (8-15 only if the program asked for
// a bright background). The terminal's default colours count as 7 on 0.
struct PtyCell {
  std::string text;  // the character as UTF-8; "" for the right half of a wide one
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;  // shown in reverse video; fg and bg are as shown
  bool operator==(const PtyCell&) const = default;
};

// The PC palette number of an xterm colour index 0-15: bits 0 and 2 swap
// (ANSI 4 blue is PC 1, ANSI 1 red is PC 4), bit 3 (bright) stays.
int PcColorFromAnsi(int ansiIndex);

class PtySession {
 public:
  using Condition = std::function<bool(const PtySession&)>;

  // Starts the program. Throws PtyError when it cannot be started (no such
  // program, no such directory, exec failure).
  explicit PtySession(const PtyOptions& options);
  // Kills the program's process group if it still runs and reaps it.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Input, as a terminal sends it. Throws PtyError once the program's side
  // of the terminal is gone.
  void Send(std::string_view bytes);
  void SendKey(PtyKey key);
  void SendText(std::string_view utf8) { Send(utf8); }
  // Alt + a character: ESC followed by the character, as xterm and most
  // terminals send it.
  void SendAlt(std::string_view utf8Character);
  // The bytes SendKey would send now, in the current cursor-key mode.
  std::string KeyBytes(PtyKey key);

  // Waiting. Each pumps the output into the emulator until the condition
  // holds, the timeout passes or the program's output has ended for good.
  // The Try form returns whether the condition holds; the others throw
  // PtyError naming `what`, the caller's line and the screen.
  bool TryWaitFor(const Condition& condition, std::chrono::milliseconds timeout = kDefaultTimeout);
  void WaitFor(const Condition& condition, std::string_view what,
               std::chrono::milliseconds timeout = kDefaultTimeout,
               std::source_location where = std::source_location::current());
  // utf8 stands on the screen from (row, column).
  void WaitForText(int row, int column, std::string_view utf8,
                   std::chrono::milliseconds timeout = kDefaultTimeout,
                   std::source_location where = std::source_location::current());
  // utf8 stands anywhere on the screen (within one row).
  void WaitForScreenText(std::string_view utf8, std::chrono::milliseconds timeout = kDefaultTimeout,
                         std::source_location where = std::source_location::current());
  // Waits for the program to end and for all it wrote to reach the screen.
  // Returns its exit status, or 128 + the signal that killed it.
  bool TryWaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);
  int WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout,
                  std::source_location where = std::source_location::current());
  bool Exited() const { return reaped_; }
  // The mode of the terminal's line discipline as the program left it
  // (raw, or the shell's canonical mode with echo), also after it ended.
  termios TerminalMode() const;
  int ExitStatus() const;  // valid once Exited()

  // Tells the program the terminal has a new size (TIOCSWINSZ, SIGWINCH).
  void Resize(int rows, int columns);

  // The screen, 1-based rows and columns.
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  PtyCell CellAt(int row, int column) const;
  std::string CharAt(int row, int column) const { return CellAt(row, column).text; }
  int FgAt(int row, int column) const { return CellAt(row, column).fg; }
  int BgAt(int row, int column) const { return CellAt(row, column).bg; }
  // Columns [from, to] of a row as UTF-8; RowText is the whole row.
  std::string Text(int row, int from, int to) const;
  std::string RowText(int row) const;
  bool ScreenContains(std::string_view utf8) const;
  bool TextAt(int row, int column, std::string_view utf8) const;

  // The cursor as the terminal shows it; the column is 1..Columns().
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreenActive() const { return altScreen_; }
  bool AltScreenEverUsed() const { return altScreenUsed_; }
  int BellCount() const { return bells_; }
  std::size_t BytesReceived() const { return bytesReceived_; }
  pid_t Pid() const { return pid_; }

  // The text rows between | edges, then one row of foreground and
  // background hex digits per screen row, then the cursor; the layout of
  // the station's own screen dumps.
  std::string Dump() const;
  std::string DumpText() const;
  std::string DumpColors() const;

 private:
  void Start(const PtyOptions& options);
  // Reads what has arrived; waits until the deadline for more when asked.
  // Returns whether anything happened (output read or the program ended).
  bool Pump(std::chrono::steady_clock::time_point deadline);
  void ReadAvailable();
  void Reap(bool block);
  bool OutputEnded() const { return masterClosed_; }
  // Throws PtyError for a wait that failed; endOfOutputIsFinal: the wait
  // gave up because the output had ended, not because time ran out.
  [[noreturn]] void FailWait(std::string_view what, std::chrono::milliseconds timeout,
                             const std::source_location& where, bool endOfOutputIsFinal) const;

  friend struct PtyCallbacks;  // libvterm's callbacks, in the .cpp

  int rows_;
  int columns_;
  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool masterClosed_ = false;
  bool reaped_ = false;
  int waitStatus_ = 0;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string program_;
  bool capturingKeys_ = false;
  std::string keyBytes_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool altScreenUsed_ = false;
  int bells_ = 0;
  std::size_t bytesReceived_ = 0;
};

}  // namespace exam::e2e
