/*
 * Runs a program on a pseudo-terminal and keeps an in-memory picture of its screen for tests to
 * wait on and inspect. Output flows from the pty master through ReadAvailable into libvterm, and
 * the screen queries read its cells back as UTF-8 text and PC colours. Nothing runs in the
 * background: the picture advances only while a wait, a send or a resize reads the master. The
 * waits share one loop: read, test, then sleep in Pump until output, exit or the deadline. The end
 * of the program has two halves, the closed master and the reaped child, which can come in either
 * order.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/cp866.h"

namespace exam::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// What the child reports through the close-on-exec pipe when it cannot
// become the program.
struct StartFailure {
  int stage = 0;  // 1: chdir, 2: exec, 3: setrlimit
  // The child's errno, sent as a number; the parent turns it into text.
  int error = 0;
};

std::string ErrorText(int error) { return std::strerror(error); }

// The first matching entry wins, and the check for '=' keeps PATH from matching PATHX=1. An unset
// variable and an empty one both give an empty string.
std::string FindVariable(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

// Directories usually carry the execute bit too, hence the test for a regular file. A path that
// cannot be examined counts as not executable instead of throwing.
bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) && access(path.c_str(), X_OK) == 0;
}

// The file exec will run: a name with a slash is a path (made absolute here,
// before the child changes directory); a bare name is looked up in PATH.
std::string ResolveProgram(const PtyOptions& options) {
  const std::string& program = options.program;
  if (program.empty()) throw PtyError("PtySession: no program given");
  if (program.find('/') != std::string::npos) {
    const std::filesystem::path path = std::filesystem::absolute(program);
    if (!IsExecutableFile(path)) throw PtyError("PtySession: not an executable file: " + program);
    return path.string();
  }
  // The PATH the program itself will see goes first; the test process's own is used when that one
  // is unset or empty.
  std::string search = FindVariable(options.environment, "PATH");
  if (search.empty() && std::getenv("PATH") != nullptr) search = std::getenv("PATH");
  std::size_t start = 0;
  // With <= an empty last element is visited too: for "/bin:" the second round starts at 5, the
  // size, and yields "", which stands for the current directory.
  while (start <= search.size()) {
    std::size_t end = search.find(':', start);
    if (end == std::string::npos) end = search.size();
    const std::string dir = search.substr(start, end - start);
    const std::filesystem::path candidate =
        std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (IsExecutableFile(candidate)) return candidate.string();
    start = end + 1;
  }
  throw PtyError("PtySession: program not found in PATH: " + program);
}

// Xterm colour index (0-15) to PC palette number: swap bits 0 and 2.
constexpr int SwapRedBlue(int index) {
  // Bits 1 (green) and 3 (bright) stay where they are: 1 becomes 4, 3 becomes 6 and 9 becomes 12.
  // Applying it twice gives the index back.
  return (index & 0b1010) | ((index & 1) << 2) | ((index & 4) >> 2);
}

// One digit per colour keeps the colour dump aligned with the screen's columns.
constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

int PcColorFromAnsi(int ansiIndex) { return SwapRedBlue(ansiIndex & 15); }

// Builds a small fixed environment, so that the locale and terminal type of whoever runs the tests
// do not change what the program draws.
std::vector<std::string> DefaultEnvironment() {
  const char* path = std::getenv("PATH");
  const char* home = std::getenv("HOME");
  std::vector<std::string> environment = {
      std::string("PATH=") + (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin"),
      std::string("HOME=") + (home != nullptr ? home : "/"),
      "TERM=xterm-256color",
      "LANG=C",
  };
  // These are passed on only when set, so that an unset variable stays unset rather than becoming
  // empty.
  for (const char* name : {"TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  return environment;
}

// libvterm's callbacks into the session.
struct PtyCallbacks {
  // libvterm sends both key encodings and query replies through this one callback; the flag that
  // KeyBytes raises tells them apart.
  static void Output(const char* bytes, std::size_t length, void* user) {
    auto* self = static_cast<PtySession*>(user);
    // Only the encoding of a key being sent is wanted; replies to the
    // program's queries are dropped, so the program sees no answers.
    if (self->capturingKeys_) self->keyBytes_.append(bytes, length);
  }

  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) {
      self->altScreen_ = value->boolean != 0;
      // This one latches: it stays true after the program has left the alternate screen, while
      // altScreen_ follows the current state.
      self->altScreenUsed_ = self->altScreenUsed_ || self->altScreen_;
    }
    return 1;
  }

  static int Bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }

  // libvterm keeps the pointer it is given, so the table is static and outlives every session.
  // Callbacks left null by the value initialisation are skipped.
  static const VTermScreenCallbacks& Screen() {
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &SetTermProp;
      c.bell = &Bell;
      return c;
    }();
    return callbacks;
  }
};

PtySession::PtySession(const PtyOptions& options)
    : rows_(options.rows), columns_(options.columns), program_(options.program) {
  if (rows_ < 1 || columns_ < 1) throw PtyError("PtySession: bad terminal size");
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &PtyCallbacks::Screen(), this);
  vterm_screen_enable_altscreen(screen_, 1);
  // The reset comes after the callbacks are set, because it announces initial properties such as
  // the visible cursor, and the session must hear them.
  vterm_screen_reset(screen_, 1);
  try {
    Start(options);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the terminal is freed
    // here. Start cleans up its own descriptors and child before it throws.
    vterm_free(vterm_);
    throw;
  }
}

// Forks the program onto a new terminal and learns from a pipe whether exec worked: end of file
// means the program is running, a complete StartFailure means it is not. Bad paths are refused
// before anything is forked.
void PtySession::Start(const PtyOptions& options) {
  const std::string path = ResolveProgram(options);
  const std::string directory = options.workingDirectory.string();
  if (!directory.empty() && !std::filesystem::is_directory(options.workingDirectory)) {
    throw PtyError("PtySession: no such directory: " + directory);
  }

  // Everything the child needs is built before fork: between fork and exec
  // it only makes system calls.
  std::vector<std::string> argumentStore;
  // The program sees the name as it was given as argv[0], not the resolved path.
  argumentStore.push_back(options.program);
  argumentStore.insert(argumentStore.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  // The pointers are taken once the store is complete, since growing it would move the strings.
  // Neither store may change until exec.
  for (std::string& a : argumentStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentStore = options.environment;
  std::vector<char*> envp;
  for (std::string& e : environmentStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int report[2];
  // Close-on-exec is what signals success: exec closes the child's write end, and the parent's
  // read then returns 0.
  if (pipe2(report, O_CLOEXEC) != 0) throw PtyError("PtySession: pipe: " + ErrorText(errno));

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(report[0]);
    close(report[1]);
    throw PtyError("PtySession: forkpty: " + ErrorText(error));
  }
  if (pid == 0) {
    close(report[0]);
    // A blocked mask and ignored signals survive exec, so both are put back to their defaults;
    // otherwise the program could miss a SIGHUP or SIGWINCH that the test process blocks or
    // ignores. The calls for SIGKILL and SIGSTOP fail without effect.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    StartFailure failure;
    const rlimit fileSize{options.fileSizeLimit.value_or(RLIM_INFINITY),
                          options.fileSizeLimit.value_or(RLIM_INFINITY)};
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
      failure = {1, errno};
    } else if (options.fileSizeLimit && setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
      failure = {3, errno};
    } else {
      execve(path.c_str(), argv.data(), envp.data());
      failure = {2, errno};
    }
    // The struct is far smaller than PIPE_BUF, so it is written in one piece and the parent reads
    // it whole or not at all.
    [[maybe_unused]] ssize_t ignored = write(report[1], &failure, sizeof failure);
    // _exit skips the exit handlers and the unflushed stdio buffers copied from the test process.
    _exit(127);
  }

  pid_ = pid;
  // While the parent held a write end of its own, the read below would never see end of file.
  close(report[1]);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Non-blocking, so that ReadAvailable can drain the master until EAGAIN and Send can notice a
  // full input queue.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  StartFailure failure;
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    // The child is already on its way to _exit, so the blocking wait is short and leaves no
    // zombie.
    Reap(true);
    close(master_);
    master_ = -1;
    throw PtyError("PtySession: cannot " +
                   std::string(failure.stage == 1   ? "enter " + directory
                               : failure.stage == 3 ? "limit the file size for " + path
                                                    : "run " + path) +
                   ": " + ErrorText(failure.error));
  }

  // A pidfd lets poll() wake up when the program ends; without one (old
  // kernels) the pump looks at the child now and then instead.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // Signals go out only while the child is unreaped: until then its pid cannot be reused by
  // another process. SIGKILL also ends a stopped program, so the blocking Reap returns.
  if (pid_ > 0 && !reaped_) {
    kill(-pid_, SIGKILL);  // the program's own process group (forkpty made it a session)
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

// Collects the exit status once; later calls do nothing. Without block, a child that is still
// running makes waitpid return 0 and nothing changes.
void PtySession::Reap(bool block) {
  if (reaped_ || pid_ <= 0) return;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == pid_ || (got < 0 && errno == ECHILD)) {
    reaped_ = true;
    waitStatus_ = got == pid_ ? status : 0;
    // The pidfd of an ended process stays readable, so keeping it in a poll set would wake every
    // poll at once.
    if (pidfd_ >= 0) {
      close(pidfd_);
      pidfd_ = -1;
    }
  }
}

void PtySession::ReadAvailable() {
  // A bounded amount per call, so that a program that writes without pause
  // still lets the caller look at the screen.
  constexpr std::size_t kMaxPerCall = std::size_t{1} << 20;
  std::size_t taken = 0;
  char buffer[65536];
  // The limit is tested before each read, so a call can pass 1 MiB by less than one buffer.
  while (!masterClosed_ && taken < kMaxPerCall) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytesReceived_ += static_cast<std::size_t>(n);
      taken += static_cast<std::size_t>(n);
      vterm_input_write(vterm_, buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Nothing more for now, but the program's side is still open.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // EIO (or end of file): every handle on the program's side is closed,
    // and everything it wrote has been read.
    masterClosed_ = true;
  }
}

// Waits for one piece of news at most until the deadline. True means that something may have
// changed and the caller should look again; false means the time ran out, poll failed or nothing
// is left to wait for.
bool PtySession::Pump(Clock::time_point deadline) {
  // Output that is already there is news: the caller looks at the screen
  // before anything waits.
  const std::size_t before = bytesReceived_;
  const bool wasClosed = masterClosed_;
  ReadAvailable();
  if (bytesReceived_ != before || masterClosed_ != wasClosed) return true;
  if (!reaped_ && pidfd_ < 0) Reap(false);
  pollfd fds[2];
  nfds_t count = 0;
  int masterIndex = -1;
  int pidIndex = -1;
  // A closed master is left out, since it would report a hangup at once and turn the callers'
  // loops into busy ones.
  if (!masterClosed_) {
    masterIndex = static_cast<int>(count);
    fds[count++] = {master_, POLLIN, 0};
  }
  if (!reaped_ && pidfd_ >= 0) {
    pidIndex = static_cast<int>(count);
    fds[count++] = {pidfd_, POLLIN, 0};
  }
  // With no descriptors but an unreaped child, the poll below serves as a plain sleep of up to 20
  // ms between looks at the child.
  if (count == 0 && reaped_) return false;

  // Rounded up, so that a remaining 0.4 ms sleeps for 1 ms instead of spinning with a timeout of
  // 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  // A deadline already past gives 0, because a negative timeout would make poll wait forever.
  long timeout = std::max<long>(0, static_cast<long>(left.count()));
  if (!reaped_ && pidfd_ < 0) timeout = std::min<long>(timeout, 20);
  // The cap keeps the value within an int; a longer wait goes on in the caller's next round.
  const int ready = poll(fds, count, static_cast<int>(std::min<long>(timeout, 60'000)));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) {
    if (!reaped_ && pidfd_ < 0) Reap(false);
    return false;
  }
  if (masterIndex >= 0 && fds[masterIndex].revents != 0) ReadAvailable();
  if (pidIndex >= 0 && fds[pidIndex].revents != 0) Reap(false);
  return true;
}

// The condition is tested before the deadline, so even a zero timeout gets one look at fresh
// output. Pump's result is not needed, as each round reads and tests again.
bool PtySession::TryWaitFor(const Condition& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    ReadAvailable();
    if (condition(*this)) return true;
    // Once the output has ended the screen can no longer change.
    if (OutputEnded() || Clock::now() >= deadline) return false;
    Pump(deadline);
  }
}

void PtySession::WaitFor(const Condition& condition, std::string_view what,
                         std::chrono::milliseconds timeout, std::source_location where) {
  if (!TryWaitFor(condition, timeout)) FailWait(what, timeout, where, true);
}

// The location is handed on, so that a failure names the place the caller passed rather than a
// line in here.
void PtySession::WaitForText(int row, int column, std::string_view utf8,
                             std::chrono::milliseconds timeout, std::source_location where) {
  WaitFor([&](const PtySession& s) { return s.TextAt(row, column, utf8); },
          "\"" + std::string(utf8) + "\" at row " + std::to_string(row) + ", column " +
              std::to_string(column),
          timeout, where);
}

void PtySession::WaitForScreenText(std::string_view utf8, std::chrono::milliseconds timeout,
                                   std::source_location where) {
  WaitFor([&](const PtySession& s) { return s.ScreenContains(utf8); },
          "\"" + std::string(utf8) + "\" anywhere on the screen", timeout, where);
}

bool PtySession::TryWaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    ReadAvailable();
    if (!reaped_ && pidfd_ < 0) Reap(false);
    // Both halves are required: the reaped child gives the exit status, and the closed master
    // means its last output is on the screen. A background process that still holds the terminal
    // open keeps this waiting until the deadline.
    if (reaped_ && masterClosed_) return true;
    if (Clock::now() >= deadline) return false;
    Pump(deadline);
  }
}

int PtySession::WaitForExit(std::chrono::milliseconds timeout, std::source_location where) {
  // The last argument is false because the end of output is not yet the end of the program.
  if (!TryWaitForExit(timeout)) FailWait("the program to end", timeout, where, false);
  return ExitStatus();
}

termios PtySession::TerminalMode() const {
  // The master end shares the line discipline's settings with the
  // program's end, and keeps them once the program has closed it.
  termios mode{};
  if (tcgetattr(master_, &mode) != 0) throw PtyError("PtySession: tcgetattr: " + ErrorText(errno));
  return mode;
}

// Follows the shell's convention: a program killed by SIGHUP (1) gives 129, by SIGKILL (9) 137.
// The value means something only after the child has been reaped.
int PtySession::ExitStatus() const {
  if (WIFEXITED(waitStatus_)) return WEXITSTATUS(waitStatus_);
  if (WIFSIGNALED(waitStatus_)) return 128 + WTERMSIG(waitStatus_);
  return -1;
}

void PtySession::FailWait(std::string_view what, std::chrono::milliseconds timeout,
                          const std::source_location& where, bool endOfOutputIsFinal) const {
  std::string message = std::filesystem::path(where.file_name()).filename().string() + ":" +
                        std::to_string(where.line()) + ": ";
  // A wait for the screen that stops early because the output ended says so; a wait for the exit
  // is always reported as a timeout.
  if (OutputEnded() && endOfOutputIsFinal) {
    message += "the output of " + program_ + " ended";
    if (reaped_) message += " (exit status " + std::to_string(ExitStatus()) + ")";
    message += " before the screen showed " + std::string(what);
  } else {
    message += "timed out after " + std::to_string(timeout.count()) + " ms waiting for " +
               std::string(what) + " (" + program_ + ")";
  }
  throw PtyError(message + "\nScreen:\n" + Dump());
}

// Returns when every byte has been written, otherwise throws. A successful return does not mean
// that the program has read them.
void PtySession::Send(std::string_view bytes) {
  if (OutputEnded() || reaped_) {
    throw PtyError("PtySession: cannot send input, " + program_ + " has ended\nScreen:\n" + Dump());
  }
  // One deadline covers the whole input, not each write.
  const auto deadline = Clock::now() + kDefaultTimeout;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The program is not reading; keep taking its output so that it is
      // not stuck writing while we are stuck sending.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        throw PtyError("PtySession: " + program_ + " takes no input\nScreen:\n" + Dump());
      }
      pollfd fd{master_, POLLIN | POLLOUT, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) > 0 && (fd.revents & POLLIN) != 0) {
        ReadAvailable();
      }
      continue;
    }
    throw PtyError("PtySession: writing to the terminal failed: " + ErrorText(errno));
  }
}

// Gives the bytes a terminal sends for the key. The four keys with a fixed encoding are answered
// directly, the others go through libvterm.
std::string PtySession::KeyBytes(PtyKey key) {
  switch (key) {
    case PtyKey::Enter:
      return "\r";
    case PtyKey::Esc:
      return "\x1b";
    case PtyKey::Backspace:
      return "\x7f";
    case PtyKey::Tab:
      return "\t";
    default:
      break;
  }
  VTermKey code = VTERM_KEY_NONE;
  switch (key) {
    case PtyKey::Up:
      code = VTERM_KEY_UP;
      break;
    case PtyKey::Down:
      code = VTERM_KEY_DOWN;
      break;
    case PtyKey::Left:
      code = VTERM_KEY_LEFT;
      break;
    case PtyKey::Right:
      code = VTERM_KEY_RIGHT;
      break;
    case PtyKey::Home:
      code = VTERM_KEY_HOME;
      break;
    case PtyKey::End:
      code = VTERM_KEY_END;
      break;
    case PtyKey::PageUp:
      code = VTERM_KEY_PAGEUP;
      break;
    case PtyKey::PageDown:
      code = VTERM_KEY_PAGEDOWN;
      break;
    case PtyKey::Insert:
      code = VTERM_KEY_INS;
      break;
    case PtyKey::Delete:
      code = VTERM_KEY_DEL;
      break;
    default:
      // Relies on the function keys being consecutive in PtyKey from F1 on: the key two after F1
      // gives 1 + 2, function key 3. A key added to PtyKey without a case of its own would end up
      // here too.
      code = static_cast<VTermKey>(
          VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(PtyKey::F1)));
      break;
  }
  // libvterm encodes the key as xterm does, in the cursor-key mode the
  // program's output has set.
  keyBytes_.clear();
  // The flag is up for this one call, during which Output appends the encoding. Up, for example,
  // gives ESC [ A normally and ESC O A in application cursor mode.
  capturingKeys_ = true;
  vterm_keyboard_key(vterm_, code, VTERM_MOD_NONE);
  capturingKeys_ = false;
  return std::exchange(keyBytes_, {});
}

void PtySession::SendKey(PtyKey key) {
  ReadAvailable();  // a mode switch already written must count
  Send(KeyBytes(key));
}

void PtySession::SendAlt(std::string_view utf8Character) {
  // Alt is sent as an ESC prefix, in one string with the character, so that the program does not
  // take the ESC for a key of its own.
  Send("\x1b" + std::string(utf8Character));
}

void PtySession::Resize(int rows, int columns) {
  if (rows < 1 || columns < 1) throw PtyError("PtySession: bad terminal size");
  // Output already written was laid out for the old size, so it is taken in before the grid
  // changes.
  ReadAvailable();
  vterm_set_size(vterm_, rows, columns);
  rows_ = rows;
  columns_ = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // This comes last because it raises SIGWINCH: the program's redraw must find libvterm's grid
  // already at the new size.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw PtyError("PtySession: TIOCSWINSZ: " + ErrorText(errno));
  }
}

namespace {

// The PC colour of a libvterm colour: indices 0-15 directly, anything else
// (256-colour indices, RGB) by the nearest of the 16 palette colours.
int PcColor(VTermScreen* screen, VTermState* state, VTermColor color) {
  if (VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx < 16) {
    return PcColorFromAnsi(color.indexed.idx);
  }
  // Overwrites color, which is a copy, so the caller's cell stays as it was.
  vterm_screen_convert_color_to_rgb(screen, &color);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    VTermColor p;
    vterm_state_get_palette_color(state, i, &p);
    const long dr = long{p.rgb.red} - color.rgb.red;
    const long dg = long{p.rgb.green} - color.rgb.green;
    const long db = long{p.rgb.blue} - color.rgb.blue;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison lets the lowest index win a tie; -1 marks that nothing has been
    // compared yet. A colour equal to palette entry 4 has distance 0 and comes out as PC colour 1.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return PcColorFromAnsi(best);
}

}  // namespace

// Rows and columns count from 1 here and from 0 in libvterm. A position off the screen throws
// instead of passing for a blank cell.
PtyCell PtySession::CellAt(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("PtySession: no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(column));
  }
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  PtyCell out;
  if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
    out.text.clear();  // the right half of a wide character
  } else if (cell.chars[0] == 0) {
    // A cell never written reads as a space, which keeps the text after it in its column.
    out.text = " ";
  } else {
    // A cell can hold a base character followed by combining marks; all of them go into the text.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      // A value past the last code point has no UTF-8 form: it shows nothing.
      if (cell.chars[i] < 0x110000) out.text += EncodeUtf8(static_cast<char32_t>(cell.chars[i]));
    }
  }
  VTermState* state = vterm_obtain_state(vterm_);
  out.bold = cell.attrs.bold != 0;
  // The default colours count as light grey (7) on black (0), the usual PC text attribute.
  out.fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : PcColor(screen_, state, cell.fg);
  out.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : PcColor(screen_, state, cell.bg);
  // Bold on one of the eight normal colours shows it bright.
  if (out.bold && out.fg < 8) out.fg += 8;
  out.reverse = cell.attrs.reverse != 0;
  // The swap follows the brightening, so bold reverse brightens what ends up as the background:
  // bold ANSI red on black is 4, then 12, and reversed gives fg 0 and bg 12.
  if (out.reverse) std::swap(out.fg, out.bg);
  return out;
}

// Both ends are included, and from past to gives an empty string. A wide character appears once,
// as its right half adds nothing, so the result can have fewer characters than columns.
std::string PtySession::Text(int row, int from, int to) const {
  std::string out;
  for (int c = from; c <= to; ++c) out += CellAt(row, c).text;
  return out;
}

std::string PtySession::RowText(int row) const { return Text(row, 1, columns_); }

// A position off the screen is simply no match, so a wait can name a cell that exists only after a
// resize. The text must fit in the rest of its row.
bool PtySession::TextAt(int row, int column, std::string_view utf8) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return false;
  return Text(row, column, columns_).starts_with(utf8);
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool PtySession::ScreenContains(std::string_view utf8) const {
  for (int r = 1; r <= rows_; ++r) {
    if (RowText(r).find(utf8) != std::string::npos) return true;
  }
  return false;
}

int PtySession::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int PtySession::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

// The bars make trailing blanks and the screen's width visible.
std::string PtySession::DumpText() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += "|" + RowText(r) + "|\n";
  return out;
}

// Prints two blocks per row, foreground then background, with one hex digit per cell: bright white
// on blue shows as F in the first and 1 in the second.
std::string PtySession::DumpColors() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string fg;
    std::string bg;
    for (int c = 1; c <= columns_; ++c) {
      const PtyCell cell = CellAt(r, c);
      fg.push_back(kHex[cell.fg & 15]);
      bg.push_back(kHex[cell.bg & 15]);
    }
    out += "|" + fg + "|" + bg + "|\n";
  }
  return out;
}

std::string PtySession::Dump() const {
  return DumpText() + DumpColors() + "cursor " + std::to_string(CursorRow()) + "," +
         std::to_string(CursorColumn()) + (cursorVisible_ ? " shown\n" : " hidden\n");
}

}  // namespace exam::e2e
