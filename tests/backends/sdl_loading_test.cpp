// The game loads libSDL2 only when it opens its window. A library that
// cannot be loaded, or one without the functions the window calls, ends
// the game with status 1 and the one line of a window that cannot be
// opened, whether the window is opened before the program starts or
// beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string output;
};

// Runs the game with this process's environment less the variables that
// choose the window, plus `extra`; its standard output and error together.
Ended RunGame(const std::vector<std::string>& extra, const fs::path& dir) {
  std::vector<std::string> env;
  for (char** v = environ; *v; ++v) {
    const std::string_view var(*v);
    bool chosen = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "LD_LIBRARY_PATH=", "HOME="})
      chosen = chosen || var.starts_with(name);
    if (!chosen) env.emplace_back(var);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  env.push_back("HOME=" + dir.string());
  const fs::path log = dir / "output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args{const_cast<char*>(VELTA_GAME_PROGRAM), nullptr};
  std::vector<char*> vars;
  for (std::string& v : env) vars.push_back(v.data());
  vars.push_back(nullptr);
  pid_t pid = -1;
  Ended ended;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(log, std::ios::binary);
  ended.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return ended;
}

TEST(SdlLoading, ALibraryThatCannotServeEndsTheGameWithTheWindowsMessage) {
  const fs::path dir = fs::temp_directory_path() / ("velta-sdl-loading-" + std::to_string(::getpid()));
  fs::create_directories(dir / "empty");
  std::ofstream(dir / "empty" / "libSDL2-2.0.so.0").put('\0');  // no library at all
  const fs::path standIn = fs::path(VELTA_SDL_STANDIN).parent_path();  // one function only
  const struct {
    const char* what;
    fs::path libraries;
    const char* display;  // the variable that decides where the window opens
  } cases[] = {
      {"unloadable, before the start", dir / "empty", "SDL_VIDEODRIVER=x11"},
      {"unloadable, beside the start", dir / "empty", "DISPLAY=:9876"},
      {"lacking functions, before the start", standIn, "SDL_VIDEODRIVER=x11"},
      {"lacking functions, beside the start", standIn, "DISPLAY=:9876"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended ended = RunGame({"LD_LIBRARY_PATH=" + c.libraries.string(), c.display}, dir);
    EXPECT_EQ(ended.status, 1);
    const std::string& out = ended.output;
    EXPECT_TRUE(out.starts_with("VELTA: cannot open a window (")) << out;
    EXPECT_TRUE(out.ends_with("); --headless runs without one\n")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("libSDL2-2.0.so.0"), std::string::npos) << out;
  }
  fs::remove_all(dir);
}

}  // namespace
