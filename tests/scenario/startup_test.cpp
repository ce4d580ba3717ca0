/*
 * Runs the whole program in process with a chosen command line and key script, and judges its
 * start-up by exit status, console output and trace. A test that needs a particular set of driver
 * files builds a DataDir, copies or writes files into it and passes its Option() to RunVelta. Runs
 * meant to end normally play kQuit, while those stopped by a driver error need only the Enter that
 * answers its prompt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/velta_main.h"
#include "platform/run.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// A data directory of its own for one test, filled from the shipped data.
class DataDir {
 public:
  explicit DataDir(const std::string& name) : path_(fs::temp_directory_path() / ("velta-" + name)) {
    // The path depends on `name` alone, so a run that was cut short leaves its files here, and
    // copy_file refuses to overwrite an existing file. Tests that may run at the same time need
    // different names.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~DataDir() { fs::remove_all(path_); }
  void CopyShipped(const std::string& file) {
    fs::copy_file(fs::path(VELTA_SOURCE_DATA_DIR) / file, path_ / file);
  }
  void Write(const std::string& file, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a run opens it. Binary mode keeps "\r\n" as given.
    std::ofstream(path_ / file, std::ios::binary) << bytes;
  }
  std::string Option() const { return "--data-dir=" + path_.string(); }

 private:
  fs::path path_;
};

// Through the title screen into the menu, Esc, and yes to the quit question.
constexpr const char* kQuit = "key Enter\nkey Esc\nkey j\n";

platform::RunResult RunVelta(std::vector<std::string> args, const std::string& script = "") {
  return platform::RunInProcess(VeltaProgram(), args, script);
}

TEST(Startup, EndsNormallyInGraphicsMode) {
  auto r = RunVelta({}, kQuit);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.trace.find("\"ev\":\"exit\",\"code\":0}"), std::string::npos) << r.trace;
}

TEST(Startup, MissingDriverFileEndsWithError990) {
  DataDir dir("missing-driver");
  auto r = RunVelta({dir.Option()}, "key Enter\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\n\aFel 990: LoadPaint: kan inte ladda drivrutin\nTryck <Enter>\nHALT(1)\n");
  // Which folder was tried is said besides.
  EXPECT_EQ(r.err, "velta: the data folder " + dir.Option().substr(std::string("--data-dir=").size()) + " is empty\n");
}

TEST(Startup, CorruptDriverFileEndsWithError995) {
  DataDir dir("corrupt-driver");
  // The name is in capitals, unlike the KvEga.Com of the other tests: error 995 instead of 990
  // shows that the file was found and then rejected.
  dir.Write("KVEGA.COM", "\xEB\x3C\x90 not a video mode\r\n");
  auto r = RunVelta({dir.Option()}, "key Enter\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Fel 995: LoadPaint: felaktig drivrutin"), std::string::npos) << r.out;
}

TEST(Startup, HerculesAdapterIsRefused) {
  auto r = RunVelta({"--adapter=hercules"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Programmet fungerar inte tillsammans\nmed ditt grafikkort\nExekveringen avbryts\n");
}

TEST(Startup, AdapterChoosesTheDriverFile) {
  // Each adapter with only the driver file it must load: a wrong choice ends with 990.
  struct Case { const char* adapter; const char* file; };
  for (Case c : {Case{"vga", "KvEga.Com"}, Case{"ega", "KvEga.Com"}, Case{"cga", "KvCga.Com"},
                 Case{"mcga", "KvCga.Com"}}) {
    SCOPED_TRACE(c.adapter);
    // A new directory for each case, since a driver file left from the case before could hide a
    // wrong choice.
    DataDir dir(std::string("adapter-") + c.adapter);
    dir.CopyShipped(c.file);
    auto r = RunVelta({dir.Option(), std::string("--adapter=") + c.adapter}, kQuit);
    EXPECT_EQ(r.status, 0) << r.out;
  }
}

TEST(Startup, FirstArgumentNamesTheDriverInAnyCase) {
  DataDir dir("arguments");
  dir.CopyShipped("KvCga.Com");
  for (const char* arg : {"cga", "Cga", "CGA"}) {
    SCOPED_TRACE(arg);
    EXPECT_EQ(RunVelta({dir.Option(), arg, "MONO"}, kQuit).status, 0);
  }
  // Without the EGA file, "EGA" fails.
  EXPECT_EQ(RunVelta({dir.Option(), "ega"}, "key Enter\n").status, 1);
}

TEST(Startup, MonoAloneLoadsNoDriverFile) {
  DataDir dir("mono");
  // The directory is empty, so trying to load a driver would end with status 1 as in
  // MissingDriverFileEndsWithError990.
  EXPECT_EQ(RunVelta({dir.Option(), "MONO"}, kQuit).status, 0);
}

TEST(Startup, WithoutTheResidentDriver) {
  platform::ProgramSpec program = VeltaProgram();
  // Changes this test's own copy of the program description; RunVelta fetches a new one for each
  // run.
  program.installResident = nullptr;
  auto r = platform::RunInProcess(program, {}, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\a\nKolvo driver NOT loaded\n");
}

}  // namespace
}  // namespace velta
