/*
 * Drives TextFile through a Dos rooted in a temporary directory: lines, numbers, end marks, error
 * codes and writing. Errors are held in the file object until IOResult returns and clears them, so
 * where a test calls IOResult is part of what it checks. The tests that read ordinary content use
 * the fixture's Open, while those on opening and writing build further TextFile objects on the
 * same Dos.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

using velta::testing::TempDir;
using namespace velta::literals;

class TextFileTest : public ::testing::Test {
 protected:
  // Opens a file holding `bytes` for reading.
  TextFile& Open(std::string_view bytes) {
    // The file is written in upper case and assigned in lower case, so each use also needs names
    // to be found regardless of case.
    dir.Write("DATA.TXT", bytes);
    file.Assign("data.txt");
    file.Reset();
    EXPECT_EQ(file.IOResult(), 0);
    return file;
  }

  // The order matters: dos is built from the directory's path and file from dos, and in
  // destruction the directory goes last.
  TempDir dir;
  Dos dos{dir.path()};
  TextFile file{dos};
};

class LineEnds : public TextFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LineEnds, ReadLineKeepsAtMostTheLimitAndDropsTheRest) {
  std::string end = GetParam();
  Open("ABCDEFGH" + end + end + "second" + end + "last");
  EXPECT_EQ(file.ReadLine(3), "ABC");
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_FALSE(file.Eof());
  // Read stops before the line end and leaves it there, which is why Eoln holds and SkipLine is
  // needed to reach "last".
  EXPECT_EQ(file.Read(255), "second");
  EXPECT_TRUE(file.Eoln());
  file.SkipLine();
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadLine(), "");  // at the end a line reads empty, without an error
  EXPECT_EQ(file.IOResult(), 0);
}

// The pair \r\n must count as one end; counted as two, it would put extra empty lines before
// "second".
INSTANTIATE_TEST_SUITE_P(TextFile, LineEnds, ::testing::Values("\r\n", "\n", "\r"));

TEST_F(TextFileTest, CtrlZEndsTheFileWhereverItStands) {
  // The O after \x1A is no hex digit, so the escape ends there. That O and the line THREE lie
  // behind the end mark and are not read.
  Open("ONE\r\nTW\x1AO\r\nTHREE\r\n");
  EXPECT_EQ(file.ReadLine(), "ONE");
  EXPECT_EQ(file.ReadLine(), "TW");
  EXPECT_TRUE(file.Eof());
  EXPECT_TRUE(file.SeekEof());
  file.ReadInteger();
  EXPECT_EQ(file.IOResult(), IoError::kReadPastEnd);
}

TEST_F(TextFileTest, ReadIntegerSkipsBlanksAndLineEnds) {
  struct Case {
    // A number runs to the next blank or end, so "12abc" fails as a whole instead of giving 12. A
    // Ctrl-Z ends it too: "5", Ctrl-Z, "7" gives 5 and then the end of the file.
    const char* text;
    std::vector<LongInt> values;  // read in turn without errors
    int endCode;                  // the code of the read after them
  } cases[] = {
      {"  12\r\n\t-7 +3\r\n\r\n  \n", {12, -7, 3}, IoError::kReadPastEnd},
      {"25\r\nabc", {25}, IoError::kInvalidNumber},
      {"12abc 4", {}, IoError::kInvalidNumber},
      {"+-5", {}, IoError::kInvalidNumber},
      {"-", {}, IoError::kInvalidNumber},
      {"99999999999", {}, IoError::kInvalidNumber},
      {"5\x1A" "7", {5}, IoError::kReadPastEnd},
      {"", {}, IoError::kReadPastEnd},
      {"-2147483648\r\n", {-2147483647 - 1}, IoError::kReadPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.text);
    for (LongInt v : c.values) {
      EXPECT_EQ(file.ReadInteger(), v);
      EXPECT_EQ(file.IOResult(), 0);
    }
    // A failed read returns 0, which only the code tells from a 0 that was read.
    EXPECT_EQ(file.ReadInteger(), 0);
    EXPECT_EQ(file.IOResult(), c.endCode);
    file.Close();
  }
}

TEST_F(TextFileTest, ANumberLeavesTheRestOfItsLine) {
  Open("-25 \r\n<>\r\n");
  EXPECT_EQ(file.ReadInteger(), -25);
  // The blank after -25 is still unread, so the line isn't at its end yet.
  EXPECT_FALSE(file.Eoln());
  file.SkipLine();
  EXPECT_EQ(file.ReadLine(8), "<>");
  Open("2.5e1 x");
  EXPECT_DOUBLE_EQ(file.ReadReal(), 25.0);
  file.ReadReal();
  EXPECT_EQ(file.IOResult(), IoError::kInvalidNumber);
}

TEST_F(TextFileTest, AfterAnErrorNothingHappensUntilIOResultIsRead) {
  Open("x 5\r\nline\r\n");
  file.ReadInteger();
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadInteger(), 0);
  EXPECT_EQ(file.IOResult(), IoError::kInvalidNumber);
  EXPECT_EQ(file.IOResult(), 0);
  // The failed read has used up the x, and the two calls made while the error was pending took
  // nothing, so 5 comes next.
  EXPECT_EQ(file.ReadInteger(), 5);
  file.SkipLine();
  EXPECT_EQ(file.ReadLine(), "line");
}

TEST_F(TextFileTest, OpeningAndModeErrors) {
  dir.MakeDir("sub");
  // Special files are missing ones, and a file that fails when read is a
  // read fault (30), as DOS reports them.
  ASSERT_EQ(::mkfifo((dir / "FIFO.TXT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "ZERO.TXT");
  std::filesystem::create_symlink("/proc/self/mem", dir / "MEM.TXT");
  struct Case {
    const char* path;
    // 2 is a missing file, 3 a missing folder, 5 a folder opened as a file and 15 an invalid
    // drive. The read fault must already show after Reset, before any line is asked for.
    int code;
  } cases[] = {{"NOPE.TXT", 2}, {"NOPE\\X.TXT", 3}, {"SUB", 5},      {"Z:X.TXT", 15},
               {"FIFO.TXT", 2}, {"ZERO.TXT", 2},     {"MEM.TXT", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextFile f(dos);
    f.Assign(c.path);
    f.Reset();
    EXPECT_EQ(f.IOResult(), c.code);
    EXPECT_FALSE(f.IsOpen());
  }

  TextFile closed(dos);
  closed.ReadLine();
  EXPECT_EQ(closed.IOResult(), IoError::kNotOpen);
  // The IOResult above has cleared the first error, so this one comes from Close itself.
  closed.Close();
  EXPECT_EQ(closed.IOResult(), IoError::kNotOpen);

  Open("text");
  file.WriteLine("x");
  EXPECT_EQ(file.IOResult(), IoError::kNotOutput);

  TextFile out(dos);
  out.Assign("OUT.TXT");
  out.Rewrite();
  out.ReadLine();
  EXPECT_EQ(out.IOResult(), IoError::kNotInput);
  // On a file open for output Eof answers true and also sets an error.
  EXPECT_TRUE(out.Eof());
  EXPECT_EQ(out.IOResult(), IoError::kNotInput);
}

TEST_F(TextFileTest, RewriteCreatesAtOnceAndWritesAtClose) {
  TextFile out(dos);
  out.Assign("new.bak");
  out.Rewrite();
  ASSERT_EQ(out.IOResult(), 0);
  EXPECT_TRUE(dir.Exists("new.bak"));
  out.WriteLine("Европа"_cp866);
  // Write adds no line end; the empty WriteLine after it completes the line as "-25\r\n".
  out.Write("-25");
  out.WriteLine("");
  out.Close();
  EXPECT_EQ(out.IOResult(), 0);
  EXPECT_EQ(dir.Read("new.bak"), "\x85\xA2\xE0\xAE\xAF\xA0\r\n-25\r\n");

  TextFile bad(dos);
  bad.Assign("NOPE\\X.BAK");
  bad.Rewrite();
  EXPECT_EQ(bad.IOResult(), DosError::kPathNotFound);
}

}  // namespace
}  // namespace velta::platform
