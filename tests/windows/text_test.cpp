/*
 * Checks text helpers against tables of inputs and results, then a directory scan that keeps its
 * pattern, error and last entry between calls. The scan tests use a headless host over a temporary
 * directory. A host must be current before InitTextUtilities, which takes heap from it, and that
 * call comes before any scanning. A scan then goes SetScanPattern, NextScanEntry, ScanError; the
 * error must be looked at before the entry is believed, because a failed step leaves the earlier
 * entry in place.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lib/windows/textutil.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "tests/platform/temp_dir.h"

namespace velta {
namespace {

using namespace velta::literals;

struct WidthCase {
  const char* name;
  std::function<std::string(std::string, int)> op;
  std::string text;
  int n;
  std::string expected;
};

// Results stop at 255 characters even when a greater width is asked for. Centring AB in 300 puts
// 149 blanks in front, and after those 151 characters only 104 more blanks fit. Right-justified in
// 256, the B falls off the end.
TEST(TextUtilities, FittingToAWidth) {
  // With END added this is 303 characters. The argument is cut to 255 before it is justified, so
  // END is lost and only x remains.
  const std::string longText(300, 'x');
  // Centring rounds down on the left: seven letters in four lose one in front and two behind, and
  // two letters in five get one blank in front and two behind. CutWithMark spends width on the
  // dots only when letters are lost; losing blanks leaves no mark.
  const WidthCase cases[] = {
      {"fit short", FitText, "AB", 4, "AB  "},
      {"fit exact", FitText, "ABCD", 4, "ABCD"},
      {"fit long", FitText, "ABCDEF", 4, "ABCD"},
      {"fit to nothing", FitText, "AB", 0, ""},
      {"fit negative width", FitText, "AB", -3, ""},
      {"left short", JustifyLeft, "AB", 4, "AB  "},
      {"left long", JustifyLeft, "ABCDEF", 4, "ABCD"},
      {"centre long even", JustifyCentre, "ABCDEF", 4, "BCDE"},
      {"centre long odd", JustifyCentre, "ABCDEFG", 4, "BCDE"},
      {"centre long by one", JustifyCentre, "ABCDE", 4, "ABCD"},
      {"centre short odd", JustifyCentre, "AB", 5, " AB  "},
      {"centre short even", JustifyCentre, "AB", 6, "  AB  "},
      {"centre exact", JustifyCentre, "ABC", 3, "ABC"},
      {"centre empty", JustifyCentre, "", 3, "   "},
      {"right long", JustifyRight, "ABCDEF", 4, "CDEF"},
      {"right short", JustifyRight, "AB", 4, "  AB"},
      {"right negative width", JustifyRight, "AB", -1, ""},
      {"left past 255", JustifyLeft, "AB", 300, "AB" + std::string(253, ' ')},
      {"right past 255", JustifyRight, "AB", 300, std::string(255, ' ')},
      {"right just past 255", JustifyRight, "AB", 256, std::string(254, ' ') + "A"},
      {"centre past 255", JustifyCentre, "AB", 300, std::string(149, ' ') + "AB" + std::string(104, ' ')},
      {"centre far past 255", JustifyCentre, "AB", 100000, std::string(255, ' ')},
      {"long argument is cut first", JustifyRight, longText + "END", 255, std::string(255, 'x')},
      {"marked cut, fits", CutWithMark, "ABCD", 4, "ABCD"},
      {"marked cut, shorter", CutWithMark, "AB", 4, "AB"},
      {"marked cut, letters lost", CutWithMark, "ABCDEF", 5, "AB..."},
      {"marked cut, only blanks lost", CutWithMark, "AB    ", 3, "AB "},
      {"marked cut, narrower than the mark", CutWithMark, "ABCDEF", 2, ".."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.op(c.text, c.n), c.expected);
  }
}

// Kinds 0, 1 and 2 are left, centre and right; other values, tried here with 7 and -1, fall back
// to left.
TEST(TextUtilities, JustifyTextChoosesByKind) {
  EXPECT_EQ(JustifyText(0, "AB", 5), "AB   ");
  EXPECT_EQ(JustifyText(1, "AB", 5), " AB  ");
  EXPECT_EQ(JustifyText(2, "AB", 5), "   AB");
  EXPECT_EQ(JustifyText(7, "ABCDEF", 4), "ABCD");
  EXPECT_EQ(JustifyText(-1, "AB", 3), "AB ");
}

TEST(TextUtilities, RemovingAndTrimming) {
  struct Case {
    const char* name;
    std::function<std::string(char, std::string)> op;
    char c;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"remove all", RemoveChar, ' ', " A F R ", "AFR"},
      {"remove none", RemoveChar, 'x', "AFR", "AFR"},
      {"remove everything", RemoveChar, 'a', "aaa", ""},
      {"trim right", TrimRight, ' ', "AB  ", "AB"},
      {"trim right keeps inner and leading", TrimRight, ' ', " A B ", " A B"},
      {"trim right all", TrimRight, ' ', "   ", ""},
      {"trim right other char", TrimRight, '0', "1.500", "1.5"},
      {"trim left", TrimLeft, ' ', "  AB ", "AB "},
      {"trim left all", TrimLeft, ' ', "  ", ""},
      {"trim left empty", TrimLeft, ' ', "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.op(c.c, c.text), c.expected);
  }
}

TEST(TextUtilities, UpCaseChangesAsciiAndThreeSwedishLetters) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    int expected = b;
    if (b >= 'a' && b <= 'z') expected = b - 0x20;
    // In code page 437 these three bytes are ä, å and ö. The other bytes from 0x80 up must come
    // back unchanged.
    if (b == 0x84) expected = 0x8E;
    if (b == 0x86) expected = 0x8F;
    if (b == 0x94) expected = 0x99;
    // The cast back is needed where char is signed, since 0x8E would otherwise compare as -114.
    EXPECT_EQ(static_cast<unsigned char>(UpCaseChar(static_cast<char>(b))), expected);
  }
  EXPECT_EQ(UpCaseText(std::string("Läsfel på örat"_cp437)), "LÄSFEL PÅ ÖRAT"_cp437);
  // The same bytes in code page 866 are the Cyrillic Д, Ж and Ф.
  EXPECT_EQ(UpCaseText(std::string("Дpуг Жуф Ф"_cp866)), "ОPуг Пуф Щ"_cp866);
}

TEST(TextUtilities, FormatRealRoundsHalfAwayFromZero) {
  struct Case {
    double x;
    int d;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, 2, "2.50"},       {2.5, 0, "3"},          {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},     {-0.125, 2, "-0.13"},   {0.375, 2, "0.38"},
      {2.675, 2, "2.67"},     {9.995, 2, "9.99"},     {9.9951, 2, "10.00"},
      {99.5, 0, "100"},       {0.0, 3, "0.000"},      {-0.0, 1, "0.0"},
      {-1.25, 1, "-1.3"},     {123456789.0, 0, "123456789"},
      {1.0 / 3.0, 5, "0.33333"}, {7.0, -2, "7"},     {0.5, 0, "1"},
      {0.49999999999999994, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " : " << c.d);
    EXPECT_EQ(FormatReal(c.x, c.d), c.expected);
  }
  // Written out, this takes 301 digits, a point and two decimals, 304 characters in all, and is
  // cut at 255.
  EXPECT_EQ(FormatReal(1e300, 2).size(), 255u);
  EXPECT_EQ(FormatReal(-std::numeric_limits<double>::infinity(), 2), "-INF");
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  EXPECT_EQ(FormatReal(1.0, 400), "1." + std::string(253, '0'));
}

class Scanner : public ::testing::Test {
 protected:
  Scanner() : host_(Opts(dir_.path()), platform::MakeHeadlessBackend(), "") { platform::SetCurrentHost(&host_); }
  // Clears the global pointer before host_ is destroyed, so it does not outlive the host.
  ~Scanner() override { platform::SetCurrentHost(nullptr); }

  static platform::Options Opts(const std::string& dataDir) {
    platform::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    return o;
  }

  void SetUp() override {
    // The mixed-case names show that matching ignores case and that names are reported in
    // capitals. SUB.FAK is a directory that matches *.FAK, to tell the attribute filters apart.
    dir_.Write("europa.fak", "12345");
    dir_.Write("Afrika.Fak", "AB");
    dir_.Write("CGAAFR.KAR", "x");
    dir_.MakeDir("SUB.FAK");
    InitTextUtilities();
  }

  // The names reported until the scan ends.
  std::vector<std::string> ScanAll() {
    std::vector<std::string> names;
    for (NextScanEntry(); ScanError() == 0; NextScanEntry()) names.push_back(ScanName());
    return names;
  }

  // Must be declared before host_, whose construction already reads the directory's path.
  testing::TempDir dir_;
  platform::Host host_;
};

TEST_F(Scanner, StartUpCountsTheScanRecordOnTheHeap) {
  const auto before = host_.heap.Used();
  InitTextUtilities();
  EXPECT_GT(host_.heap.Used(), before);
  EXPECT_EQ(ScanError(), 0);
  EXPECT_EQ(ScanName(), "");

  // Ten bytes are too few for the scan record, so the call must halt with code 203. Without the
  // ADD_FAILURE, a call that returned normally would pass unnoticed.
  host_.heap.SetCapacity(host_.heap.Used() + 10);
  try {
    InitTextUtilities();
    ADD_FAILURE() << "no heap overflow";
  } catch (const platform::HaltSignal& h) {
    EXPECT_EQ(h.code, 203);
  }
}

TEST_F(Scanner, ReportsMatchingEntriesWithTheirDetails) {
  const std::time_t stamp = 1000000000;  // 2001-09-09
  const utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime((dir_ / "europa.fak").c_str(), &times), 0);

  // kArchive leaves the directory out, while kAnyFile further down lets it in. Entries come in
  // name order, although europa.fak was written first.
  SetScanPattern("*.FAK", platform::DosAttr::kArchive);
  NextScanEntry();
  ASSERT_EQ(ScanError(), 0);
  EXPECT_EQ(ScanName(), "AFRIKA.FAK");
  EXPECT_EQ(ScanSize(), 2u);
  NextScanEntry();
  ASSERT_EQ(ScanError(), 0);
  EXPECT_EQ(ScanName(), "EUROPA.FAK");
  EXPECT_EQ(ScanSize(), 5u);
  EXPECT_EQ(ScanAttr() & platform::DosAttr::kDirectory, 0);
  // DOS packs times in two-second steps, so the expected value goes through the same packing.
  EXPECT_EQ(ScanTime(), platform::PackDosTime(stamp));
  NextScanEntry();
  EXPECT_EQ(ScanError(), platform::DosError::kNoMoreFiles);

  SetScanPattern("*.FAK", platform::DosAttr::kAnyFile);
  EXPECT_EQ(ScanAll(), (std::vector<std::string>{"AFRIKA.FAK", "EUROPA.FAK", "SUB.FAK"}));
  EXPECT_EQ(ScanAttr() & platform::DosAttr::kDirectory, platform::DosAttr::kDirectory);
}

TEST_F(Scanner, TheEndOfAScanKeepsTheLastEntryAndAClearedEndAsksAgain) {
  SetScanPattern("C:\\*.KAR", platform::DosAttr::kAnyFile);
  EXPECT_EQ(ScanAll(), std::vector<std::string>{"CGAAFR.KAR"});
  EXPECT_EQ(ScanName(), "CGAAFR.KAR");
  EXPECT_EQ(ScanSize(), 1u);

  // Clearing the error does not rewind the search: the next step asks again and meets the end
  // again.
  ClearScanError();
  EXPECT_EQ(ScanError(), 0);
  NextScanEntry();
  EXPECT_EQ(ScanError(), platform::DosError::kNoMoreFiles);
  EXPECT_EQ(ScanName(), "CGAAFR.KAR");
}

// Setting a pattern restarts the scan even when it equals the current one: *.FAK begins at
// AFRIKA.FAK again, not at the entry after the last one read.
TEST_F(Scanner, ANewPatternRestartsTheScan) {
  SetScanPattern("*.FAK", platform::DosAttr::kAnyFile);
  NextScanEntry();
  EXPECT_EQ(ScanName(), "AFRIKA.FAK");
  SetScanPattern("*.KAR", platform::DosAttr::kAnyFile);
  NextScanEntry();
  EXPECT_EQ(ScanName(), "CGAAFR.KAR");
  SetScanPattern("*.FAK", platform::DosAttr::kAnyFile);
  NextScanEntry();
  EXPECT_EQ(ScanName(), "AFRIKA.FAK");
  NextScanEntry();
  EXPECT_EQ(ScanName(), "EUROPA.FAK");
  SetScanPattern("*.FAK", platform::DosAttr::kAnyFile);
  NextScanEntry();
  EXPECT_EQ(ScanName(), "AFRIKA.FAK");
  SetScanPattern("*.FAK", platform::DosAttr::kArchive);
  EXPECT_EQ(ScanAll(), (std::vector<std::string>{"AFRIKA.FAK", "EUROPA.FAK"}));
}

TEST_F(Scanner, AFailedSearchLeavesThePreviousResults) {
  SetScanPattern("*.KAR", platform::DosAttr::kAnyFile);
  NextScanEntry();
  ASSERT_EQ(ScanError(), 0);

  struct Case {
    const char* pattern;
    int error;
  };
  const Case cases[] = {
      {"*.XYZ", platform::DosError::kNoMoreFiles},
      {"NODIR\\*.*", platform::DosError::kPathNotFound},
      {"Q:*.FAK", platform::DosError::kInvalidDrive},
      {"", platform::DosError::kNoMoreFiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    SetScanPattern(c.pattern, platform::DosAttr::kAnyFile);
    NextScanEntry();
    EXPECT_EQ(ScanError(), c.error);
    // A second step must repeat the same error, not turn it into an ordinary end of the scan.
    NextScanEntry();
    EXPECT_EQ(ScanError(), c.error);
    EXPECT_EQ(ScanName(), "CGAAFR.KAR");
    EXPECT_EQ(ScanSize(), 1u);
  }

  // *.XYZ found nothing earlier; setting it again searches the disk anew, so the failure is not
  // remembered.
  dir_.Write("NEW.XYZ", "");
  SetScanPattern("*.XYZ", platform::DosAttr::kAnyFile);
  EXPECT_EQ(ScanAll(), std::vector<std::string>{"NEW.XYZ"});
}

}  // namespace
}  // namespace velta
