/*
 * Exercises the error handling, memory check, standard output and exit procedures around the paint
 * operations. With checking off, an error code is left for PaintResult; with checking on, a code
 * other than 0 goes to the installed error procedure, which may end the program. HaltCode runs
 * such a piece and returns its exit code, and Out holds what was written as text. Each host starts
 * with fresh state, while the variable that Record writes is shared and has to be reset.
 */
#include <gtest/gtest.h>

#include "lib/graphics/adapter.h"
#include "lib/graphics/errors.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::HaltCode;
using testing::HostSetup;

TEST(Layer, MemoryIsGrantedOnlyBelowMaxAvailMinus512) {
  GraphicsHost g;
  g.StartGraphics();
  const auto avail = static_cast<std::uint32_t>(g.host().heap.MaxAvail());
  // The request plus 512 must stay strictly below the largest free block, so exactly 512 bytes
  // less is still refused.
  EXPECT_FALSE(MemoryRequestGranted(avail - 512));
  EXPECT_TRUE(MemoryRequestGranted(avail - 513));
  EXPECT_FALSE(MemoryRequestGranted(avail));
}

TEST(Layer, ShortHeapReportsTheOperationsMemoryError) {
  GraphicsHost g(HostSetup{.heapKB = 200});
  g.StartGraphics();
  // Use up the heap but for a little more than the 512 reserved bytes.
  g.host().heap.Allocate(g.host().heap.MaxAvail() - 600);
  PaintErrorsOff();
  Handle picture = 0;
  bool ok = true;
  // Of about 600 free bytes some 88 may be granted, far too few for 100 by 100 pixels.
  GetPicture(picture, 0, 99, 0, 99, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(PaintResult(), 62);
}

TEST(Layer, LastErrorIsClearedBeforeEveryOperation) {
  GraphicsHost g;
  g.StartGraphics();
  PaintErrorsOff();
  Handle bogus = 4711;
  SetFont(bogus);
  EXPECT_EQ(PaintResult(), 74);
  MoveTo(1, 1);
  EXPECT_EQ(PaintResult(), 0);
  // The operation number is that of the successful MoveTo, no longer that of the failed SetFont.
  EXPECT_EQ(LastPaintOperation(), 417);
  PaintErrorsOn();
}

Word reported = 0;
void Record(Word code) { reported = code; }

TEST(Layer, OnlyNonZeroCodesReachTheErrorProcedure) {
  GraphicsHost g;
  g.StartGraphics();
  reported = 0;
  SetPaintErrorProc(Record);
  MoveTo(3, 3);
  EXPECT_EQ(reported, 0);
  Handle bogus = 4711;
  SetFont(bogus);
  EXPECT_EQ(reported, 74);
  EXPECT_EQ(LastPaintError(), 74);
  EXPECT_EQ(LastPaintOperation(), 279);
}

TEST(Layer, StandardOutputIsDrawnInGraphicsModeAndWrittenInTextMode) {
  GraphicsHost g;
  g.StartGraphics();
  MoveTo(40, 60);
  g.host().StdWrite("ab");
  // Drawn text moves the pen on by the width of each character, and nothing reaches the text
  // output until TextMode.
  EXPECT_EQ(GetX(), 40 + CharWidth('a') + CharWidth('b'));
  EXPECT_EQ(g.Out(), "");
  EXPECT_NE(g.Trace().find("\"x\":40,\"y\":60,\"colour\":"), std::string::npos);
  TextMode();
  g.host().StdWrite("cd");
  EXPECT_EQ(g.Out(), "cd");
}

TEST(Layer, ErrorTexts) {
  EXPECT_EQ(PaintErrorText(74), "SetFont: felaktig font"_cp437);
  EXPECT_EQ(PaintErrorText(990), "LoadPaint: kan inte ladda drivrutin");
  EXPECT_EQ(PaintErrorText(41), "FillArea: felaktigt f\x84rgindex f\x94r gr\x84nsf\x84rg");
  // A code without a text gives an empty string.
  EXPECT_EQ(PaintErrorText(77), "");
}

// One way for a program to end: the recorded exit code, whether an error address is set, whether
// paint checking is on, and the output and exit code that the exit procedures must leave.
struct ExitCase {
  const char* name;
  int code;
  bool runtimeError;
  bool checkingOn;
  std::string expected;
  int codeAfter;
};

TEST(Layer, ExitProcedureWritesOneTerminationLine) {
  const ExitCase cases[] = {
      {"normal end", 0, false, true, "", 0},
      {"halt", 5, false, true, "HALT(5)\n", 0},
      {"run-time error", 203, true, true, "Run-time error 203. Address 4660:86\n", 0},
      {"checking off", 5, false, false, "", 5},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsHost g;
    g.StartGraphics();
    auto& ex = g.host().exit;
    ex.RecordHalt(c.code);
    // The address is printed in decimal, so segment 0x1234 appears as 4660.
    if (c.runtimeError) ex.errorAddr = platform::ErrorAddress{0x1234, 86};
    if (!c.checkingOn) PaintErrorsOff();
    ex.Run();
    EXPECT_EQ(g.Out(), c.expected);
    EXPECT_EQ(ex.exitCode, c.codeAfter);
    // With checking on, the exit procedure writes the line itself and clears code and address, so
    // that the ending is not reported twice. With checking off it leaves both as they were.
    EXPECT_EQ(ex.errorAddr.has_value(), c.runtimeError && !c.checkingOn);
  }
}

TEST(Layer, ProgramErrorProcedureShowsTheSwedishText) {
  struct Case { Word code; std::string line; };
  // Code 77 has no text, yet its number is still shown.
  for (const Case& c : {Case{74, "\aFel 74: SetFont: felaktig font\n"}, Case{77, "\aFel 77: \n"}}) {
    SCOPED_TRACE(c.code);
    GraphicsHost g(HostSetup{.script = "key Enter\n"});
    g.StartGraphics();
    EXPECT_EQ(HaltCode([&] { ProgramPaintErrorProc(c.code); }), 1);
    EXPECT_EQ(g.Out(), "\n" + c.line + "Tryck <Enter>\n");
  }
}

TEST(Layer, DefaultErrorProcedureGivesUpAfterItsTimeLimit) {
  // No key comes for 70 seconds, so it is the 60-second limit that ends the wait.
  GraphicsHost g(HostSetup{.script = "wait 70000\n"});
  g.StartGraphics();
  const auto start = g.host().Now();
  EXPECT_EQ(HaltCode([] { DefaultPaintErrorProc(74); }), 0);
  // The code is right-aligned: 74 here and 998 in the next test end in the same column.
  EXPECT_EQ(g.Out(), "\nKolvo error     74 Press <Enter>\n");
  EXPECT_GE(g.host().Now() - start, 60000u);
  EXPECT_LT(g.host().Now() - start, 61000u);
}

TEST(Layer, FailingInitPaintIsReportedOnceByTheDefaultProcedure) {
  GraphicsHost g(HostSetup{.script = "key Enter\n"});
  auto& heap = g.host().heap;
  heap.Allocate(heap.MaxAvail());  // no room for the driver's working memory
  EXPECT_EQ(HaltCode([] { InitGraphicsLayer(); }), 0);
  g.host().exit.Run();  // the exit procedures meet the unusable driver too
  EXPECT_EQ(g.Out(), "\nKolvo error    998 Press <Enter>\n");
}

}  // namespace
}  // namespace velta
