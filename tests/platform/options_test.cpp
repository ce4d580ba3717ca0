/*
 * Checks how the command line becomes an Options value, which folders the programs use by default,
 * where output may be written, and how the help text is rendered. Most cases go through one
 * parsing helper and then look at the returned fields or the error text. Tests that depend on the
 * current directory or the environment change that state for the whole process and put it back, so
 * they leave nothing behind for later tests. The help table is also fed back into the parser,
 * which ties the documented options to the accepted ones.
 */
#include "platform/options.h"
#include "platform/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

// Puts a program name in front, as in argv, so callers list only the arguments proper. The result
// is empty when parsing fails; `error` is overwritten on success as well, so it never keeps an
// older message.
std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  args.insert(args.begin(), "velta");
  std::string e;
  auto o = ParseOptions(args, e);
  if (error) *error = e;
  return o;
}

TEST(Options, OursAreTakenAnywhereAndTheRestKeepsItsOrder) {
  // The drive is given as a lower-case `a` and looked up as 'A' below, and its value holds a
  // second '='. Drive A can be made current here because the same command line maps it; the
  // malformed cases expect --current-drive=B alone to fail.
  auto o = Parse({"--headless", "ega", "--adapter=hercules", "MONO", "--no-mouse", "--heap=64",
                  "--scale=3", "--fullscreen", "--drive=a=/tmp/floppy", "--current-drive=A",
                  "--script=s.txt", "--trace=t.jsonl", "--snapshots=shots", "--data-dir=/data"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->args, (std::vector<std::string>{"ega", "MONO"}));
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->adapter, Adapter::Hercules);
  EXPECT_FALSE(o->mouse);
  EXPECT_EQ(o->heapKB, 64u);
  EXPECT_EQ(o->scale, 3);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->drives.at('A'), "/tmp/floppy");
  EXPECT_EQ(o->currentDrive, 'A');
  EXPECT_EQ(o->scriptFile, "s.txt");
  EXPECT_EQ(o->traceFile, "t.jsonl");
  EXPECT_EQ(o->snapshotDir, "shots");
  EXPECT_EQ(o->dataDir, "/data");
  EXPECT_EQ(o->userDataDir, "");  // --data-dir is read and written alone
}

TEST(Options, DefaultsWithoutOptions) {
  auto o = Parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->adapter, Adapter::Vga);
  EXPECT_TRUE(o->mouse);
  EXPECT_EQ(o->heapKB, 16u * 1024);
  EXPECT_EQ(o->currentDrive, 'C');
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->dataDir, DefaultDataDir());
  EXPECT_EQ(o->userDataDir, "");  // a program in the build tree writes its data directory
  EXPECT_FALSE(o->help);
  auto man = Parse({"--help=man"});
  ASSERT_TRUE(man);
  EXPECT_TRUE(man->help && man->helpAsManPage);
}

TEST(Options, MalformedOrUnknownOptionsAreErrors) {
  for (std::string arg : {"--frobnicate", "--adapter=svga", "--heap=0", "--heap=12x", "--scale=0",
                          "--drive=A", "--drive=AB=/x", "--current-drive=B", "--help=yes",
                          "--script=", "--trace"}) {
    SCOPED_TRACE(arg);
    std::string error;
    EXPECT_FALSE(Parse({arg}, &error));
    // The message must name the option without its value: "--drive=AB=/x" is cut at the first '='
    // to "--drive". "--trace" has no '=', so find gives npos and substr keeps the whole argument.
    EXPECT_NE(error.find(arg.substr(0, arg.find('='))), std::string::npos) << error;
  }
}

TEST(Options, DefaultDataDirIsTheCurrentDirectoryWhenItHoldsTheDriverFile) {
  auto cwd = std::filesystem::current_path();
  velta::testing::TempDir withData, without;
  withData.Write("kvega.COM", "");
  std::filesystem::current_path(withData.path());
  std::string found = DefaultDataDir();
  std::filesystem::current_path(without.path());
  std::string fallback = DefaultDataDir();
  // Goes back before the checks, since the current directory is shared by the whole process.
  std::filesystem::current_path(cwd);
  // The temporary path may run through symbolic links, which the current directory reports
  // resolved, so the expected side is resolved too.
  EXPECT_EQ(std::filesystem::path(found), std::filesystem::canonical(withData.path()));
  EXPECT_EQ(fallback, VELTA_SOURCE_DATA_DIR);
}

TEST(Options, UsageListsEveryOption) {
  std::string usage = UsageText(CommonHelp("veltaed"));
  // rfind with position 0 can match only at the very start, so this is a "starts with" check.
  EXPECT_EQ(usage.rfind("Usage: veltaed", 0), 0u);
  for (const char* option : {"--help", "--version", "--data-dir=", "--drive=", "--current-drive=",
                             "--adapter=", "--no-mouse", "--heap=", "--scale=", "--fullscreen",
                             "--headless", "--script=", "--trace=", "--snapshots="}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// Sets an environment variable for the life of the object (unset for nullptr).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty when the variable was unset, which differs from set to "": the destructor unsets it in
  // the first case and restores "" in the second.
  std::optional<std::string> old_;
};

TEST(Options, TheUsersDataFolderFollowsXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/velta"},
      {nullptr, "/home/u", "/home/u/.local/share/velta"},
      {"", "/home/u", "/home/u/.local/share/velta"},
      {"relative/data", "/home/u", "/home/u/.local/share/velta"},  // a relative one is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Named objects, so both variables hold until the end of the round, after UserDataFolder has
    // read them.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(UserDataFolder(), c.folder);
  }
}

// The trace and the snapshots stay out of every folder the program reads,
// the user's folder over the data folder among them, however they are
// named; beside those folders they may go anywhere.
TEST(Options, OutputsStayOutOfTheFoldersRead) {
  velta::testing::TempDir dir;
  dir.Write("share/velta/ASIEN.FAK", "shipped");
  dir.Write("home/velta/ASIEN.FAK", "the user's own");
  dir.MakeDir("home/velta/maps");
  dir.MakeDir("elsewhere");
  // A subfolder of the data folder that is a link to a folder elsewhere.
  ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "share/velta/LINKED").c_str()), 0);
  // A second name for the user's folder: a path through it must be refused just like the direct
  // one.
  ASSERT_EQ(::symlink((dir / "home/velta").c_str(), (dir / "to-user").c_str()), 0);
  Options o;
  o.dataDir = dir / "share/velta";
  o.userDataDir = dir / "home/velta";
  const std::string user = "the user's folder " + o.userDataDir;
  // An empty `error` means the place is allowed. elsewhere/t.jsonl is refused because
  // share/velta/LINKED leads there, and to-user/new although that folder does not exist. dir/home
  // is allowed: it contains the user's folder but does not lie inside it.
  struct Case {
    std::string trace;
    std::string snapshots;  // with one snapshot, "a.png"
    std::string error;
  } cases[] = {
      {dir / "home/velta/ASIEN.FAK", "", "the trace " + dir / "home/velta/ASIEN.FAK" + " is inside " + user},
      {dir / "to-user/t.jsonl", "", "the trace " + dir / "to-user/t.jsonl" + " is inside " + user},
      {dir / "home/velta/maps/t.jsonl", "", "the trace " + dir / "home/velta/maps/t.jsonl" + " is inside " + user},
      {dir / "elsewhere/t.jsonl", "",
       "the trace " + dir / "elsewhere/t.jsonl" + " is inside the data folder " + o.dataDir},
      {"", dir / "home/velta", "the snapshot folder " + dir / "home/velta" + " is inside " + user},
      {"", dir / "to-user/new", "the snapshot folder " + dir / "to-user/new" + " is inside " + user},
      {dir / "home/t.jsonl", dir / "share", ""},
      {"/dev/null", dir / "home", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace + " " + c.snapshots);
    o.traceFile = c.trace;
    o.snapshotDir = c.snapshots;
    std::vector<std::string> snaps;
    if (!c.snapshots.empty()) snaps.push_back(c.snapshots + "/a.png");
    EXPECT_EQ(OutputPlaceError(o, snaps), c.error);
  }
}

// Every option that --help and the manual page describe is one the
// programs take.
TEST(Options, EveryDescribedOptionIsTaken) {
  // Maps each value placeholder of the help table to a value that parses. An option with a new
  // placeholder makes at() throw until a sample is added here. "L" is C, the default drive, since
  // each option is parsed alone, with no --drive beside it.
  const std::map<std::string, std::string> samples = {
      {"DIR", "/tmp"}, {"L=DIR", "A=/tmp"}, {"L", "C"}, {"NAME", "ega"}, {"KB", "64"}, {"N", "3"}, {"FILE", "f"}};
  for (const OptionHelp& o : CommonOptions()) {
    SCOPED_TRACE(o.name);
    std::string arg = o.name;
    // A placeholder starting with '[' marks an optional value, so that option is passed bare;
    // "L=DIR" appends "=A=/tmp".
    if (!o.value.empty() && o.value.front() != '[') arg += "=" + samples.at(o.value);
    std::string error;
    EXPECT_TRUE(Parse({arg}, &error)) << error;
  }
}

// Texts reach the manual page as text: a line never starts a request, a
// backslash is printed, option names keep their hyphens unbroken.
TEST(Help, ManPageQuotesWhatRoffWouldTakeAsRequests) {
  ProgramHelp h;
  h.name = "veltaed";
  h.summary = "facts editor";
  h.synopsis = "[OPTION]...";
  // A leading '.' or ' is a control character in roff: unquoted, the first text would include a
  // file and the second break the line. The page must put the zero-width \& before them and write
  // the backslash as \e.
  h.description = {".so /etc/passwd", "'br and C:\\DATA"};
  h.options = {{"--data-dir", "DIR", "a folder"}, {"--help", "[=man]", "help"}};
  const std::string page = ManPage(h, "1.0", "2026-01-02");
  EXPECT_EQ(page.rfind(".TH VELTAED 6 \"2026-01-02\" \"VELTA 1.0\" \"Games\"\n", 0), 0u) << page;
  // The newlines at both ends pin whole output lines, so a stray prefix or suffix fails the search
  // too.
  for (const char* line : {"\n\\&.so /etc/passwd\n", "\n\\&'br and C:\\eDATA\n", "\n.BI \\-\\-data\\-dir= DIR\n",
                           "\n.BR \\-\\-help \"[=man]\"\n", "\nveltaed \\- facts editor\n"}) {
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  }
}

}  // namespace
}  // namespace velta::platform
