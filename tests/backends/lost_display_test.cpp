// The game in a real window on a private Xvfb, which then goes away: the
// program must end through its exit path with status 1, within a few
// seconds, whether the server ends or only the program's window is killed;
// and a signal to end that comes with the server's end still ends it, with
// the signal's status.
// Skipped where Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/backends/spawned.h"

// After the test framework, whose names Xlib's macros (None, Bool) would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>


namespace {

using velta::testing::ReadAll;
using velta::testing::Spawn;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<fs::path> FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}


// Waits at most `limit` for the process to end; its wait status, or nullopt
// (the process is then killed and reaped).
std::optional<int> WaitAtMost(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (Clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

// Polls `done` every 20 ms for at most `limit`.
template <class F>
bool Within(std::chrono::milliseconds limit, F done) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The process's user and system time so far, in clock ticks; -1 when it
// cannot be read.
long CpuTicks(pid_t pid) {
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The top-level window named `title` on the display, or 0.
Window FindWindow(Display* dpy, const char* title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(dpy, children[i], &name) && name) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// Sends Enter to `window` as the server would deliver a key press.
void SendEnter(Display* dpy, Window window) {
  for (const int type : {KeyPress, KeyRelease}) {
    XKeyEvent key{};
    key.type = type;
    key.display = dpy;
    key.window = window;
    key.root = DefaultRootWindow(dpy);
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(dpy, XK_Return);
    XEvent event{};
    event.xkey = key;
    XSendEvent(dpy, window, True, KeyPressMask | KeyReleaseMask, &event);
  }
  XSync(dpy, False);
}

// A private Xvfb on the first free display from :90, ended with the test.
class PrivateXvfb {
 public:
  explicit PrivateXvfb(const fs::path& xvfb, const fs::path& log) {
    for (int n = 90; n < 200 && number_ < 0; ++n) {
      RemoveIfStale(n);
      if (!fs::exists(LockFile(n)) && !fs::exists(Socket(n))) number_ = n;
    }
    if (number_ < 0) return;
    pid_ = Spawn({xvfb.string(), Name(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                 {"PATH=/usr/bin:/bin"}, log);
    if (pid_ > 0 && !Within(std::chrono::seconds(10), [&] { return fs::exists(Socket(number_)); })) Stop();
  }
  ~PrivateXvfb() { Stop(); }

  bool Running() const { return pid_ > 0; }
  std::string Name() const { return ":" + std::to_string(number_); }
  // Ends the server as a crash would; its lock file and socket, which a
  // killed server leaves behind, go with it.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    std::error_code ec;
    fs::remove(LockFile(number_), ec);
    fs::remove(Socket(number_), ec);
  }

 private:
  static fs::path LockFile(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }
  static fs::path Socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
  // Removes display n's lock file and socket when the server that made them
  // is gone (killed without its own clean-up).
  static void RemoveIfStale(int n) {
    std::istringstream lock(ReadAll(LockFile(n)));
    pid_t owner = 0;
    if (!(lock >> owner) || owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) return;
    std::error_code ec;
    fs::remove(LockFile(n), ec);
    fs::remove(Socket(n), ec);
  }

  int number_ = -1;
  pid_t pid_ = -1;
};

TEST(LostDisplay, TheGameEndsWithStatusOneWhenItsDisplayGoes) {
  const std::optional<fs::path> xvfb = FindInPath("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
  enum class Going { kServer, kWindow, kSignalAndServer };
  for (const Going going : {Going::kServer, Going::kWindow, Going::kSignalAndServer}) {
    const bool onlyTheWindow = going == Going::kWindow;
    SCOPED_TRACE(onlyTheWindow ? "the window is killed"
                 : going == Going::kServer ? "the server ends"
                                           : "a signal, and the server ends");
    const fs::path dir = fs::temp_directory_path() / ("velta-lost-display-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    PrivateXvfb server(*xvfb, dir / "xvfb.log");
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";

    std::vector<std::string> env = {"DISPLAY=" + server.Name(), "HOME=" + dir.string(), "PATH=/usr/bin:/bin"};
    if (const char* options = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + options);
    const fs::path trace = dir / "trace.jsonl";
    const pid_t game = Spawn({VELTA_GAME_PROGRAM, "--data-dir=" VELTA_SOURCE_DATA_DIR, "--scale=1",
                              "--trace=" + trace.string()},
                             env, dir / "game.log");
    ASSERT_GT(game, 0);
    // The title screen is drawn, and the game waits in its window for a key:
    // it uses no CPU for half a second.
    long ticks = -2;
    const bool waiting = Within(std::chrono::seconds(30), [&] {
      if (ReadAll(trace).find("\"ev\":\"text\"") == std::string::npos) return false;
      const long before = ticks;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      ticks = CpuTicks(game);
      return ticks >= 0 && ticks == before;
    });
    if (!waiting) {
      WaitAtMost(game, std::chrono::milliseconds(0));
      FAIL() << "the game did not come to wait at its title: " << ReadAll(dir / "game.log");
    }

    // A key wakes the waiting game: Enter leaves the title for the main
    // menu, where the game waits for input without a time limit.
    Display* dpy = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(dpy, nullptr);
    const Window window = FindWindow(dpy, "VELTA");
    if (window != 0) SendEnter(dpy, window);
    const bool menu = window != 0 && Within(std::chrono::seconds(10), [&] {
      return ReadAll(trace).find("Игpа с изобpажениями") != std::string::npos;
    });
    if (menu && onlyTheWindow) XKillClient(dpy, window);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    if (!menu) {
      WaitAtMost(game, std::chrono::milliseconds(0));
      FAIL() << (window == 0 ? "no window named VELTA" : "Enter did not reach the game");
    }
    if (going == Going::kSignalAndServer) ::kill(game, SIGTERM);
    if (!onlyTheWindow) server.Stop();

    const std::optional<int> status = WaitAtMost(game, std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value()) << "the game was still running 5 s after its display went";
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    if (going == Going::kSignalAndServer) {
      // The signal is noted first: its status, whether or not the loss of
      // the display was seen as well.
      if (WIFEXITED(*status)) {
        EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
      }
      EXPECT_NE(ReadAll(trace).find("\"ev\":\"exit\",\"code\":143}"), std::string::npos) << ReadAll(trace);
    } else {
      if (WIFEXITED(*status)) {
        EXPECT_EQ(WEXITSTATUS(*status), 1);
      }
      EXPECT_NE(ReadAll(dir / "game.log").find("the connection to the display was lost"), std::string::npos)
          << ReadAll(dir / "game.log");
      EXPECT_NE(ReadAll(trace).find("\"ev\":\"exit\",\"code\":1}"), std::string::npos) << ReadAll(trace);
    }
    server.Stop();
    fs::remove_all(dir);
  }
}

}  // namespace
