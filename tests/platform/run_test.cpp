/*
 * Runs small made-up programs and checks what comes out: exit status, standard output, error text
 * and the trace of JSON lines. A program is a ProgramSpec whose main works on the global host;
 * ProgramThat and KeyLoop build the usual ones, each with an exit procedure that prints what it
 * sees. RunInProcess takes the script as text and hands everything back in a RunResult, while
 * RunProgram takes a command line, real files and a function that makes the backend, so its output
 * has to be captured from the process's own streams.
 */
#include "platform/run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <stdexcept>

#include "platform/backends/headless/headless_backend.h"
#include "platform/dos_internal.h"
#include "platform/host.h"
#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

using namespace velta::literals;

// The last line of a trace.
std::string LastEvent(const std::string& trace) {
  // The trace ends in a newline, and `end` is the index of that newline. For "a\nbc\n" it is 4,
  // the search from 3 finds the newline at 1, and the two characters from 2 on give "bc".
  if (trace.empty()) return "";
  std::size_t end = trace.size() - 1;
  // Starting at `end` itself would find the final newline again and leave an empty line.
  std::size_t start = trace.rfind('\n', end - 1);
  return trace.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// A program whose main does `body` after installing an exit procedure that
// writes what it sees and then clears the exit code, as the graphics
// layer's exit procedure does after its termination line.
ProgramSpec ProgramThat(std::function<void()> body) {
  ProgramSpec program;
  program.name = "velta";
  // The body is captured by value because the closure outlives this call. The exit procedure goes
  // in first, so that it is there however the body ends, by an exception too.
  program.main = [body] {
    TheHost().exit.Install([] {
      Host& h = TheHost();
      // " at" shows that an error address was set, which tells a runtime error from a plain Halt
      // with the same code.
      h.StdWrite("exit " + std::to_string(h.exit.exitCode) + (h.exit.errorAddr ? " at" : ""));
      // Clearing both here must not change the outcome: Halt(3) is still expected to give status
      // 3, so the status cannot be read from the host after the exit procedures have run.
      h.exit.exitCode = 0;
      h.exit.errorAddr.reset();
    });
    body();
  };
  return program;
}

// What the procedure sees and what the run returns can differ: HaltFatal(0) shows it code 0 but
// ends with status 1. An uncaught bad_alloc counts as runtime error 203, another exception as 217,
// both with an error address.
TEST(Run, HowTheProgramEndsDecidesItsStatus) {
  struct Case {
    const char* name;
    std::function<void()> body;
    int status;
    const char* seen;  // by the exit procedure
  } cases[] = {
      {"return", [] {}, 0, "exit 0"},
      {"Halt(0)", [] { Halt(0); }, 0, "exit 0"},
      {"Halt(3)", [] { Halt(3); }, 3, "exit 3"},
      {"HaltFatal(0)", [] { HaltFatal(0); }, 1, "exit 0"},
      {"HaltFatal(1)", [] { HaltFatal(1); }, 1, "exit 1"},
      {"RunError(203)", [] { RunError(203); }, 203, "exit 203 at"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, 203, "exit 203 at"},
      {"other exception", [] { throw std::logic_error("oops"); }, 217, "exit 217 at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunInProcess(ProgramThat(c.body), {}, "");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.seen);
    // The trace has to carry the returned status, not the code the exit procedure left behind.
    EXPECT_EQ(LastEvent(r.trace), "{\"t\":0,\"ev\":\"exit\",\"code\":" + std::to_string(c.status) + "}");
  }
  // The host must be gone once a run has returned, or the next run would start beside an old one.
  EXPECT_FALSE(HasHost());
}

// The last installed runs first: D, the one that throws, C, B, A. The exception does not break the
// chain, and Halt(7) within C ends C alone: B still runs and sees the 7, while the run keeps
// status 3 from the first Halt.
TEST(Run, ExitProceduresRunLatestFirstEachOnce) {
  ProgramSpec program;
  program.name = "velta";
  program.main = [] {
    ExitChain& chain = TheHost().exit;
    // The closure keeps just the pointer, which is enough for string literals, as they last as
    // long as the process.
    auto write = [](const char* s) { return [s] { TheHost().StdWrite(s); }; };
    chain.Install(write("A"));
    chain.Install([] {
      TheHost().StdWrite("B" + std::to_string(TheHost().exit.exitCode));
    });
    chain.Install([] {
      TheHost().StdWrite("C");
      Halt(7);
    });
    chain.Install([] { throw std::runtime_error("broken"); });
    chain.Install(write("D"));
    Halt(3);
  };
  RunResult r = RunInProcess(program, {}, "");
  EXPECT_EQ(r.out, "DCB7A");
  EXPECT_EQ(r.status, 3);

  // A chain also works by itself, without a host. The second Run finds nothing left to do, since
  // the first has used up the procedure.
  ExitChain chain;
  int runs = 0;
  chain.Install([&] { ++runs; });
  chain.Run();
  chain.Run();
  EXPECT_EQ(runs, 1);
}

// Reads keys until the script runs out.
ProgramSpec KeyLoop() {
  ProgramSpec program;
  program.name = "veltaed";
  program.main = [] {
    Host& h = TheHost();
    h.exit.Install([] { TheHost().StdWrite("[exit " + std::to_string(TheHost().exit.exitCode) + "]"); });
    // The loop has no way out of its own: the run ends from within a host call once the script has
    // run out. Polling must also let scripted time pass, or the wait before the second key would
    // never be over.
    for (;;) {
      if (!h.KeyPressed()) continue;
      Byte b = h.ReadKey();
      h.StdWrite(std::string(1, static_cast<char>(b)) + "@" + std::to_string(h.Now()) + " ");
    }
  };
  return program;
}

// The waits add up to 350 ms, and the exit comes at 60350, a minute later. Both letters of `type
// bc` arrive at 250, as typing takes no time. The exit procedure sees code 0 although the run ends
// with status 3.
TEST(Run, AScriptedRunEndsWithStatus3WhenItsScriptIsExhausted) {
  RunResult r = RunInProcess(KeyLoop(), {"EGA"}, "key a\nwait 250\ntype bc\nwait 100\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "script exhausted\n");
  EXPECT_EQ(r.out, "a@0 b@250 c@250 [exit 0]");
  EXPECT_EQ(LastEvent(r.trace), "{\"t\":60350,\"ev\":\"exit\",\"code\":3}");
}

TEST(Run, ConsoleLinesAppearInTheTrace) {
  ProgramSpec program;
  program.name = "velta";
  program.main = [] {
    TheHost().StdWriteLine("Programmet fungerar inte tillsammans");
    TheHost().StdWriteLine("Ты хочешь закончить?"_cp866);
  };
  // The program writes the second line in code page 866, yet both the output and the trace are
  // expected in UTF-8. The line end shows up in the output but is left out of the console event.
  RunResult r = RunInProcess(program, {}, "");
  EXPECT_EQ(r.out, "Programmet fungerar inte tillsammans\nТы хочешь закончить?\n");
  EXPECT_EQ(r.trace,
            "{\"t\":0,\"ev\":\"console\",\"s\":\"Programmet fungerar inte tillsammans\"}\n"
            "{\"t\":0,\"ev\":\"console\",\"s\":\"Ты хочешь закончить?\"}\n"
            "{\"t\":0,\"ev\":\"exit\",\"code\":0}\n");
}

TEST(Run, TheProgramSeesItsOwnArgumentsAndOurOptions) {
  velta::testing::TempDir data;
  ProgramSpec program;
  program.name = "velta";
  // This runs before main, so its word comes first in the output.
  program.installResident = [](Host& h) { h.StdWrite("resident "); };
  program.main = [] {
    Host& h = TheHost();
    // Just the program's own words are left here, in their order, even with options standing
    // between them.
    for (const std::string& a : h.options.args) h.StdWrite(a + " ");
    h.StdWrite(h.options.adapter == Adapter::Cga ? "cga " : "? ");
    // The program sees the data folder as the root of its drive C, not under its real path.
    h.StdWrite(h.dos.CurrentDirectory());
  };
  RunResult r = RunInProcess(program, {"CGA", "--adapter=cga", "--data-dir=" + data.path(), "MONO"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "resident CGA MONO cga C:\\");
}

TEST(Run, CommandLineAndScriptErrors) {
  ProgramSpec program = ProgramThat([] {});
  // Help and version answer without starting the program: the exit procedure's "exit 0" is missing
  // from the output.
  RunResult help = RunInProcess(program, {"--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText(CommonHelp("velta")));
  RunResult version = RunInProcess(program, {"--version"}, "");
  EXPECT_EQ(version.out, std::string("velta ") + VELTA_VERSION + "\n");

  RunResult bad = RunInProcess(program, {"--colour=red"}, "");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "velta: --colour=red: unknown option\nTry 'velta --help' for more information.\n");
  EXPECT_EQ(bad.out, "");

  RunResult script = RunInProcess(program, {}, "key Enter\njump\n");
  EXPECT_EQ(script.status, 2);
  EXPECT_EQ(script.err, "velta: line 2: unknown command\n");
  EXPECT_EQ(script.trace, "");
}

TEST(Run, RunProgramReportsWhatStopsItFromStarting) {
  ProgramSpec program = ProgramThat([] {});
  // A factory that has no backend to give returns null, which ends the run with status 1, apart
  // from the 2 of a bad command line.
  auto none = [](const Options&) { return std::unique_ptr<Backend>(); };
  EXPECT_EQ(RunProgram({"velta"}, program, none), 1);

  auto headless = [](const Options&) { return MakeHeadlessBackend(); };
  ::testing::internal::CaptureStderr();
  int status = RunProgram({"velta", "--script=/nonexistent/s.txt"}, program, headless);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err, "velta: cannot read the script /nonexistent/s.txt\n");

  velta::testing::TempDir dir;
  // Only a regular file is read as a script: nothing blocks or grows.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  dir.MakeDir("folder");
  // Opening a FIFO that has no writer would wait forever and /dev/zero has no end, so without the
  // check this loop would hang rather than fail.
  for (std::string script : {std::string("/dev/zero"), dir / "fifo", dir / "folder"}) {
    ::testing::internal::CaptureStderr();
    status = RunProgram({"velta", "--script=" + script}, program, headless);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "velta: cannot read the script " + script + "\n");
  }

  // Places that cannot serve are named; a file that is not a script is
  // never quoted; what a run writes never replaces its script or data.
  dir.Write("secret", "root:the-hash-of-a-password:19000:0:99999:7:::\n");
  // This script takes a snapshot called "one", so a run with a snapshot folder would write one.png
  // there.
  dir.Write("ok.txt", "snap one\n");
  dir.Write("data/KEEP.FAK", "facts");
  const std::string data = "--data-dir=" + dir / "data";
  // Other names of the script and of the data, and links into the data.
  ASSERT_EQ(::link((dir / "ok.txt").c_str(), (dir / "ok-too.txt").c_str()), 0);
  // A hard link has a path of its own outside the data, so comparing paths is not enough to know
  // it for a data file.
  ASSERT_EQ(::link((dir / "data/KEEP.FAK").c_str(), (dir / "keep-too").c_str()), 0);
  // The target does not exist yet; writing through the link would create it inside the data
  // folder.
  ASSERT_EQ(::symlink((dir / "data/NEW.FAK").c_str(), (dir / "dangling").c_str()), 0);
  ASSERT_EQ(::symlink("data", (dir / "to-data").c_str()), 0);
  dir.MakeDir("shots");
  // The folder itself is a proper place, but the one file the script would write in it leads into
  // the data.
  ASSERT_EQ(::symlink((dir / "data/KEEP.FAK").c_str(), (dir / "shots/one.png").c_str()), 0);
  struct Refusal {
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {{"--data-dir=/nonexistent"}, "the data folder /nonexistent does not exist"},
      {{"--data-dir=" + dir / "secret"}, "the data folder " + dir / "secret" + " is not a folder"},
      {{data, "--drive=A=" + dir / "nope"}, "the folder " + dir / "nope" + " of drive A: does not exist"},
      {{data, "--script=" + dir / "secret"}, dir / "secret" + ": line 1: unknown command"},
      {{data, "--script=" + dir / "ok.txt", "--trace=" + dir / "ok.txt"}, "the trace " + dir / "ok.txt" + " is the script"},
      {{data, "--trace=" + dir / "data/EUROPA.FAK"},
       "the trace " + dir / "data/EUROPA.FAK" + " is inside the data folder " + dir / "data"},
      {{data, "--script=" + dir / "ok.txt", "--snapshots=" + dir / "data/shots"},
       "the snapshot folder " + dir / "data/shots" + " is inside the data folder " + dir / "data"},
      {{data, "--script=" + dir / "ok.txt", "--trace=" + dir / "ok-too.txt"}, "the trace " + dir / "ok-too.txt" + " is the script"},
      {{data, "--trace=" + dir / "keep-too"}, "the trace " + dir / "keep-too" + " is a file of the data folder " + dir / "data"},
      {{data, "--trace=" + dir / "dangling"}, "the trace " + dir / "dangling" + " is inside the data folder " + dir / "data"},
      {{data, "--trace=" + dir / "to-data/t.jsonl"},
       "the trace " + dir / "to-data/t.jsonl" + " is inside the data folder " + dir / "data"},
      {{data, "--script=" + dir / "ok.txt", "--snapshots=" + dir / "to-data"},
       "the snapshot folder " + dir / "to-data" + " is inside the data folder " + dir / "data"},
      {{data, "--script=" + dir / "ok.txt", "--snapshots=" + dir / "shots"},
       "the snapshot " + dir / "shots/one.png" + " is inside the data folder " + dir / "data"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> argv{"velta"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ::testing::internal::CaptureStderr();
    status = RunProgram(argv, program, headless);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "velta: " + c.message + "\n");
  }
  // After all the refusals the script and the data are as they were, and no output has been
  // created among them.
  EXPECT_EQ(dir.Read("ok.txt"), "snap one\n");
  EXPECT_EQ(dir.Read("data/KEEP.FAK"), "facts");
  EXPECT_FALSE(dir.Exists("data/EUROPA.FAK"));
  EXPECT_FALSE(dir.Exists("data/NEW.FAK"));

  // Output that cannot be written is a failed run, said on the console.
  dir.Write("snap.txt", "snap one\nkey a\n");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Waiting for a key makes the script play as far as `key a`, past the snapshot. Both failures
  // are reported, the snapshot's first, and the status is 4 although the program itself ended
  // well.
  status = RunProgram({"velta", "--script=" + dir / "snap.txt", "--trace=/dev/full", "--snapshots=/nonexistent"},
                      ProgramThat([] { TheHost().ReadKey(); }), headless);
  err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 4);
  EXPECT_EQ(err, "cannot write the snapshot /nonexistent/one.png\n"
                 "cannot write the trace /dev/full (No space left on device)\n");

  dir.Write("s.txt", "wait 5\n");
  ::testing::internal::CaptureStdout();
  // The program reads nothing, so the wait is never played: the exit is at time 0 and the script
  // does not count as exhausted.
  status = RunProgram({"velta", "--script=" + dir / "s.txt", "--trace=" + dir / "t.jsonl"}, program, headless);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "exit 0");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.Read("t.jsonl"), "{\"t\":0,\"ev\":\"exit\",\"code\":0}\n");
  EXPECT_FALSE(HasHost());
}

// A start reads each folder of an unchanged drive once, whatever it looks
// for there: the check of where the trace goes and every name looked for
// that is not the entry's own share one listing.
TEST(Run, AStartReadsEachFolderOfItsDataOnce) {
  // Script and trace get a directory of their own, as a trace inside the data folder would be
  // refused.
  velta::testing::TempDir data, out;
  data.Write("KvEga.Com", "");
  data.Write("VyrStor.FON", "font");
  data.Write("maps/World.Kar", "world");
  out.Write("s.txt", "wait 5\n");
  // The times are set after the files are written, because creating a file renews its folder's
  // time.
  const timespec old[2] = {{946684800, 0}, {946684800, 0}};  // unchanged since 2000
  for (const std::string& folder : {data.path(), data / "maps"})
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), old, 0), 0);
  ProgramSpec program = ProgramThat([] {
    const Dos& dos = TheHost().dos;
    int error = 0;
    // Names match in any case and with DOS backslashes, so the first, second and fourth are found
    // and the others are not, which gives "++-+-".
    for (const char* name : {"VyrStor.FON", "kvega.com", "MISSING.FAK", "maps\\world.kar", "MAPS\\NONE.KAR"})
      TheHost().StdWrite(dos.ReadFile(name, error) ? "+" : "-");
  });
  // The counter runs on over the whole process, so the difference is what matters: two folders,
  // two reads.
  const std::uint64_t before = detail::FolderReads();
  ::testing::internal::CaptureStdout();
  const int status = RunProgram({"velta", "--data-dir=" + data.path(), "--script=" + out / "s.txt",
                                 "--trace=" + out / "t.jsonl"},
                                program, [](const Options&) { return MakeHeadlessBackend(); });
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "++-+-exit 0");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(detail::FolderReads() - before, 2u);
}

}  // namespace
}  // namespace velta::platform
