// The game under a hostile user and a faulty machine: every way out goes
// through the exit path and leaves no temporary file behind, a temporary
// file swapped for a link is never followed, data files that are not what
// they seem are refused as missing, and scripted waits cost no real time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "game/velta_main.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"
#include "platform/run.h"
#include "tests/support/game_run.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::GameDrive;

// Through the title screen to the open quit question.
const std::string kToQuitQuestion = "key Enter\nkey Esc\n";
// Through the title screen, Esc, and yes to the quit question.
const std::string kQuit = "key Enter\nkey Esc\nkey j\n";
// A heap at which the quit question's background goes to a temporary file.
const std::string kSwappingHeap = "--heap=11";

bool IsTemporaryName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.rfind("$VYR", 0) == 0 && name.size() > 8 && name.substr(name.size() - 4) == ".TMP";
}

std::vector<std::string> TemporaryFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (IsTemporaryName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  return names;
}

// The game, with an exit procedure installed before all others, which
// therefore runs last: it notes the temporary files the program still has.
platform::ProgramSpec GameNotingTemporaryFiles(const std::string& dir, std::vector<std::string>& seen) {
  platform::ProgramSpec program = VeltaProgram();
  program.main = [main = program.main, dir, &seen] {
    platform::TheHost().exit.Install([dir, &seen] { seen = TemporaryFiles(dir); });
    main();
  };
  return program;
}

int TracedExitCode(const std::string& trace) {
  std::smatch m;
  static const std::regex exitLine(R"re(\{"t":\d+,"ev":"exit","code":(\d+)\}\n$)re");
  return std::regex_search(trace, m, exitLine) ? std::stoi(m[1]) : -1;
}

// The exit line's time; 0 without one.
std::uint64_t TracedExitTime(const std::string& trace) {
  std::smatch m;
  static const std::regex exitLine(R"re(\{"t":(\d+),"ev":"exit")re");
  return std::regex_search(trace, m, exitLine) ? std::stoull(m[1]) : 0;
}

TEST(Hardening, EveryWayOutOfTheQuitQuestionFreesItAndRemovesItsTemporaryFile) {
  struct Case {
    const char* name;
    std::string rest;  // after the question has opened
    int status;
  } cases[] = {
      {"the script runs out", "", 3},
      {"a wait, then the script runs out", "wait 10\n", 3},
      {"the close button", "wait 10\nclose\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDrive drive;
    std::vector<std::string> seen;
    auto r = platform::RunInProcess(GameNotingTemporaryFiles(drive.path(), seen),
                                    {"--data-dir=" + drive.path(), kSwappingHeap}, kToQuitQuestion + c.rest);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(TracedExitCode(r.trace), r.status);
    EXPECT_EQ(seen.size(), 1u) << "the question's background was in a file to the end";
    EXPECT_TRUE(TemporaryFiles(drive.path()).empty());
  }
  // The question's buttons are freed however the run ends: LeakSanitizer
  // reports them otherwise when this test ends.
}

// Raises `signal` (`times` times in a row, as timeout(1) sends it to the
// program and to its process group) at the first idle point after the
// script has run out, while the game waits in its quit question.
class SignallingBackend final : public platform::Backend {
 public:
  SignallingBackend(int signal, int times) : signal_(signal), times_(times) {}
  void Present(const platform::FrameView&, const platform::MouseDevice&) override {
    if (!raised_ && !platform::TheHost().ScriptActive()) {
      raised_ = true;
      for (int i = 0; i < times_; ++i) std::raise(signal_);
    }
  }
  bool Wait(platform::Host&, std::optional<std::uint64_t>) override { return false; }

 private:
  int signal_;
  int times_;
  bool raised_ = false;
};

TEST(Hardening, ASignalEndsThroughTheExitPathWithItsStatus) {
  struct Case {
    int signal;
    int times;
    bool ignoredAtStart;  // as under nohup
  } cases[] = {
      {SIGTERM, 1, false}, {SIGINT, 1, false}, {SIGHUP, 1, false},
      {SIGTERM, 2, false},  // two at once are one
      {SIGHUP, 1, true},    // stays ignored: the script runs out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal) + " x" + std::to_string(c.times) + (c.ignoredAtStart ? ", ignored" : ""));
    GameDrive drive;
    velta::testing::TempDir run;  // the script and the trace, apart from the data
    run.Write("script.txt", kToQuitQuestion);
    std::vector<std::string> seen;
    struct sigaction before {};
    if (c.ignoredAtStart) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigaction(c.signal, &ignore, &before);
    }
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = platform::RunProgram(
        {"velta", "--data-dir=" + drive.path(), kSwappingHeap, "--script=" + run / "script.txt",
         "--trace=" + run / "trace.jsonl"},
        GameNotingTemporaryFiles(drive.path(), seen),
        [c](const platform::Options&) { return std::make_unique<SignallingBackend>(c.signal, c.times); });
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.ignoredAtStart) sigaction(c.signal, &before, nullptr);
    const int expected = c.ignoredAtStart ? 3 : 128 + c.signal;
    EXPECT_EQ(status, expected);
    EXPECT_EQ(err, c.ignoredAtStart ? "script exhausted\n" : "ended by signal " + std::to_string(c.signal) + "\n");
    EXPECT_EQ(TracedExitCode(run.Read("trace.jsonl")), expected);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(TemporaryFiles(drive.path()).empty());
  }
}

// Another process on the machine turns every new temporary file into a link
// to a file of the user's, as fast as it can, while the game opens and
// closes its quit question, each time swapping its background to a file.
TEST(Hardening, ATemporaryFileSwappedForALinkNeverReachesTheFileLinkedTo) {
  GameDrive drive;
  drive.Write("victim.txt", "the user's own file\n");
  const std::string victim = drive / "victim.txt";
  std::atomic<bool> stop = false;
  std::atomic<int> planted = 0;
  std::thread racer([&] {
    while (!stop) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(drive.path(), ec)) {
        const fs::path path = entry.path();
        if (!IsTemporaryName(path.filename().string()) || fs::is_symlink(fs::symlink_status(path, ec))) continue;
        const std::string link = path.string() + ".link";
        if (::symlink(victim.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), path.c_str()) == 0) ++planted;
        ::unlink(link.c_str());
      }
    }
  });
  std::string script = "key Enter\n";
  for (int i = 0; i < 40; ++i) script += "key Esc\nwait 5\nkey n\nwait 5\n";
  script += "key Esc\nkey j\n";
  auto r = platform::RunInProcess(VeltaProgram(), {"--data-dir=" + drive.path(), kSwappingHeap}, script);
  stop = true;
  racer.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(planted, 0) << "the race never caught a temporary file";
  EXPECT_TRUE(drive.Read("victim.txt") == "the user's own file\n") << "the victim was written";
}

// Makes `name` in `dir` something other than a regular file of data.
using Planting = void (*)(const GameDrive& dir, const std::string& name);

void LinkToProcessMemory(const GameDrive& dir, const std::string& name) {
  fs::remove(dir / name);
  fs::create_symlink("/proc/self/mem", dir / name);
}
void LinkToZeros(const GameDrive& dir, const std::string& name) {
  fs::remove(dir / name);
  fs::create_symlink("/dev/zero", dir / name);
}
void MakeFifo(const GameDrive& dir, const std::string& name) {
  fs::remove(dir / name);
  ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
}
void MakeFolder(const GameDrive& dir, const std::string& name) {
  fs::remove(dir / name);
  fs::create_directory(dir / name);
}
void MakeHugeSparse(const GameDrive& dir, const std::string& name) {
  fs::remove(dir / name);
  dir.Write(name, "\x0A\x05\x01\x04");
  fs::resize_file(dir / name, std::uintmax_t{1} << 30);
}

TEST(Hardening, DataFilesThatAreNotRegularFilesOrFailToReadAreMissingOnes) {
  struct Case {
    const char* file;
    Planting plant;
    const char* as;
  } cases[] = {
      {"KvEga.Com", LinkToProcessMemory, "a read fault"},
      {"KvEga.Com", LinkToZeros, "a device"},
      {"KvEga.Com", MakeFifo, "a FIFO"},
      {"KvEga.Com", MakeFolder, "a folder"},
      {"VELTA.FON", LinkToProcessMemory, "a read fault"},
      {"VELTA.FON", MakeFifo, "a FIFO"},
      {"VyrStor.FON", LinkToZeros, "a device"},
      {"VyrTrad.Ega", LinkToProcessMemory, "a read fault"},
      {"VyrTrad.Ega", MakeFifo, "a FIFO"},
      {"VyrTrad.Ega", MakeHugeSparse, "1 GB of nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " is " + c.as);
    GameDrive drive;
    for (const char* file : {"VyrStor.FON", "VyrTrad.Ega"})
      fs::copy_file(fs::path(VELTA_SOURCE_DATA_DIR) / file, drive / file);
    c.plant(drive, c.file);
    auto r = platform::RunInProcess(VeltaProgram(), {"--data-dir=" + drive.path()}, kQuit);
    if (std::string(c.file) == "KvEga.Com") {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find("Fel 990: LoadPaint: kan inte ladda drivrutin"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << r.out << r.err;  // the built-in font, no emblem
    }
  }
}

// Past the virtual clock's end (2^63 ms: three of the longest waits) the
// rest of the script still runs and the program comes to its own end: the
// closing screen's time limit, which lies beyond, has come at once.
TEST(Hardening, ScriptedWaitsOfAnyLengthPassAtOnceAndRepeatExactly) {
  const std::string longest = "wait 18446744073709551615\n";
  const std::uint64_t end = std::uint64_t{1} << 63;
  const struct {
    std::string waits;
    std::uint64_t exitFrom, exitTo;  // the exit line's time
  } cases[] = {
      {"wait 999999999999\n", 999999999999 + 9000, 999999999999 + 10000},
      {longest, (std::uint64_t{1} << 62) + 9000, (std::uint64_t{1} << 62) + 10000},
      {longest + longest + longest, end, end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waits);
    const std::string script = "key Enter\n" + c.waits + "key Esc\nkey n\nkey Esc\nkey j\n";
    auto first = platform::RunInProcess(VeltaProgram(), {}, script);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.trace.find("V E L T A"), std::string::npos) << "the closing screen";
    EXPECT_GE(TracedExitTime(first.trace), c.exitFrom);
    EXPECT_LE(TracedExitTime(first.trace), c.exitTo);
    auto second = platform::RunInProcess(VeltaProgram(), {}, script);
    EXPECT_EQ(second.trace, first.trace);
  }
}

// Keys typed ahead are the program's input until it has taken them: the
// minute of an exhausted script counts from then.
TEST(Hardening, ATypeAheadScriptIsNotCutOff) {
  std::string script = "key Enter\n";
  for (int i = 0; i < 12000; ++i) script += "key Down\n";
  script += "key Esc\nkey j\n";
  auto r = platform::RunInProcess(VeltaProgram(), {}, script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace velta
