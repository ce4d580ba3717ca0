// Start, residence, the error channel, memory through the interface, video
// modes, and the text screen of text mode.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/driver/driver_fixture.h"

namespace velta::driver::testing {
namespace {

// Leaves the driver resident but without InitPaint or graphics mode, so that a test can take the
// first step itself.
class Uninitialised : public DriverTest {
 protected:
  Uninitialised() : DriverTest(false) {}
};

TEST_F(Uninitialised, EveryOperationButInitPaintReports999) {
  for (Word op : {3, 15, 84, 417, 420}) {
    SCOPED_TRACE(op);
    EXPECT_FALSE(d->BeginOperation(op));
    // Taking the code matters as much as the refusal: the operation's body must not run after a
    // false BeginOperation, and the caller learns the reason here.
    EXPECT_EQ(d->TakeErrorCode(), 999);
  }
  // Number 0 belongs to InitPaint and is let through; once it has succeeded, 84, refused in the
  // loop above, is accepted.
  EXPECT_TRUE(d->BeginOperation(0));
  d->InitPaint(memory);
  EXPECT_EQ(d->TakeErrorCode(), 0);
  EXPECT_TRUE(d->BeginOperation(84));
}

TEST_F(Uninitialised, InitPaintWithoutMemoryReports998AndStaysUnusable) {
  // With 16 usable bytes the working block of InitPaint does not fit. The failure must leave the
  // driver as if it had never been started, so the next operation gives 999 again.
  ShrinkHeap(16);
  EXPECT_EQ(Op(0, [&](Driver& x) { x.InitPaint(memory); }), 998);
  EXPECT_FALSE(d->BeginOperation(84));
  EXPECT_EQ(d->TakeErrorCode(), 999);
}

TEST_F(DriverTest, ErrorsGoToTheCallerWhileCheckingIsOnAndToPaintResultOtherwise) {
  // While checking is on, TakeErrorCode hands 30 to the caller, and PaintResult has nothing
  // recorded.
  EXPECT_EQ(Op(144, [](Driver& x) { x.SetColorIndex(16); }), 30);
  EXPECT_EQ(Op(417, [](Driver& x) { EXPECT_EQ(x.PaintResult(), 0); }), 0);

  Op(24, [](Driver& x) { x.PaintErrorsOff(); });
  EXPECT_EQ(Op(27, [](Driver& x) { EXPECT_FALSE(x.PaintErrorsActive()); }), 0);
  // With checking off the same kind of mistake returns 0 to the caller and is kept for
  // PaintResult, which then gives 31.
  EXPECT_EQ(Op(165, [](Driver& x) { x.SetPaintMode(4); }), 0);
  Word result = 0;
  Op(417, [&](Driver& x) { result = x.PaintResult(); });
  EXPECT_EQ(result, 31);
  Op(417, [&](Driver& x) { result = x.PaintResult(); });
  EXPECT_EQ(result, 31) << "PaintResult itself keeps the recorded error";
  Op(123, [](Driver& x) { x.MoveTo(1, 1); });
  Op(417, [&](Driver& x) { result = x.PaintResult(); });
  EXPECT_EQ(result, 0) << "every other operation clears it";
}

TEST_F(DriverTest, ArgumentErrors) {
  // Each row pairs a call with its operation number and the code expected. The numbers must match
  // the calls, since Op passes the number to BeginOperation before the call runs.
  const struct {
    const char* what;
    Word op;
    std::function<void(Driver&)> call;
    Word code;
  } cases[] = {
      {"colour above MaxColor", 144, [](Driver& x) { x.SetColorIndex(16); }, 30},
      {"mask above MaxColor", 153, [](Driver& x) { x.SetColorMask(16); }, 30},
      {"paint mode 4", 165, [](Driver& x) { x.SetPaintMode(4); }, 31},
      {"background above MaxColor", 390, [](Driver& x) { x.SetBackground(kSolidPattern, 16); }, 2},
      {"view port inverted", 99, [](Driver& x) { x.SetViewPort(10, 5, 0, 5); }, 32},
      {"view port outside the window", 99, [](Driver& x) { x.SetViewPort(700, 800, 0, 5); }, 32},
      {"window past the screen", 84,
       [](Driver& x) {
         Handle w = 0;
         // ok starts as true, so the false expected below has to be written by the call. 600 + 41
         // is 641, one column too many.
         bool ok = true;
         x.NewWind(w, 600, 0, 41, 10, ok);
         EXPECT_FALSE(ok);
       },
       22},
      {"window of negative size", 84,
       [](Driver& x) {
         Handle w = 0;
         bool ok = true;
         x.NewWind(w, 0, 0, -1, 10, ok);
         EXPECT_FALSE(ok);
       },
       22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Op(c.op, c.call), c.code);
  }
  // A valid call after all the refusals returns 0 and takes effect, so no earlier error lingers.
  EXPECT_EQ(Op(165, [](Driver& x) { x.SetPaintMode(PaintMode::And); }), 0);
  EXPECT_EQ(d->GetPaintMode(), PaintMode::And);
}

TEST_F(DriverTest, UnknownHandles) {
  // Nothing in this test creates an object, so no call has given out this value. The lambdas use
  // copies of it because the calls may change the handle they are passed.
  const Handle unknown = 4711;
  const struct {
    const char* what;
    Word op;
    std::function<void(Driver&)> call;
    Word code;
  } cases[] = {
      {"DisposeWind", 87, [&](Driver& x) { Handle h = unknown; x.DisposeWind(h); }, 21},
      {"AdjustWind", 90,
       [&](Driver& x) {
         Handle h = unknown;
         bool ok = true;
         x.AdjustWind(h, 0, 0, 10, 10, ok);
         EXPECT_FALSE(ok);
       },
       23},
      {"SetWind", 93, [&](Driver& x) { Handle h = unknown; x.SetWind(h); }, 23},
      {"SetScreen", 207, [&](Driver& x) { Handle h = unknown; x.SetScreen(h); }, 11},
      {"PutPicture", 249, [&](Driver& x) { Handle h = unknown; x.PutPicture(h, 0, 0); }, 66},
      {"ComputePictureMask", 261, [&](Driver& x) { Handle h = unknown; x.ComputePictureMask(h, 1); }, 68},
      {"SavePicture", 264,
       [&](Driver& x) {
         Handle h = unknown;
         Int16 r = 0;
         x.SavePicture(h, "X.PCX", r);
         EXPECT_NE(r, 0);
       },
       67},
      {"DisposeFont", 276, [&](Driver& x) { Handle h = unknown; x.DisposeFont(h); }, 73},
      {"SetFont", 279, [&](Driver& x) { Handle h = unknown; x.SetFont(h); }, 74},
      {"SetFont of none", 279, [&](Driver& x) { Handle h = 0; x.SetFont(h); }, 74},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Op(c.op, c.call), c.code);
  }
  Handle h = unknown;
  // A query for an unknown picture answers 0. The refused SavePicture must also not have left an
  // empty file behind.
  EXPECT_EQ(d->PictureWidth(h), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/X.PCX"));
}

// Every request through the interface that the heap refuses is the
// operation's own memory error, with ok false and no handle.
TEST_F(DriverTest, RefusedMemoryGivesTheOperationsError) {
  Handle picture = 0;
  bool ok = false;
  // The picture has to exist before the heap shrinks, because ComputePictureMask further down must
  // fail for want of memory and not for an unknown handle.
  d->GetPicture(picture, 0, 9, 0, 9, ok);
  ASSERT_TRUE(ok);
  const std::size_t before = host->heap.Used();
  ShrinkHeap(8);

  auto expectRefused = [&](const char* what, Word op, auto call, Word code) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Op(op, call), code);
  };
  expectRefused("NewWind", 84, [](Driver& x) {
    // The handle starts at 1 and ok at true, the opposite of what a refusal must leave, so
    // untouched arguments fail the test.
    Handle w = 1;
    bool ok2 = true;
    x.NewWind(w, 0, 0, 10, 10, ok2);
    EXPECT_FALSE(ok2);
    EXPECT_EQ(w, 0u);
  }, 20);
  expectRefused("NewScreen", 201, [](Driver& x) {
    Handle s = 1;
    bool ok2 = true;
    x.NewScreen(s, ok2);
    EXPECT_FALSE(ok2);
    EXPECT_EQ(s, 0u);
  }, 10);
  expectRefused("GetWindMode", 78, [](Driver& x) {
    Handle m = 1;
    x.GetWindMode(m);
    EXPECT_EQ(m, 0u);
  }, 33);
  expectRefused("GetPicture", 246, [](Driver& x) {
    Handle p = 1;
    bool ok2 = true;
    x.GetPicture(p, 0, 99, 0, 99, ok2);
    EXPECT_FALSE(ok2);
    EXPECT_EQ(p, 0u);
  }, 62);
  expectRefused("FillArea", 48, [](Driver& x) { x.FillArea(kSolidPattern, 5, 5, 15); }, 44);
  // Source and target do not overlap here, yet the copy still asks for memory and so can fail.
  expectRefused("CopyBlock", 198, [](Driver& x) { x.CopyBlock(0, 99, 0, 99, 200, 0); }, 45);
  expectRefused("ComputePictureMask", 261, [&](Driver& x) { x.ComputePictureMask(picture, 0); }, 69);
  // Equal use before and after means that no refused operation kept a part of what it had asked
  // for.
  EXPECT_EQ(host->heap.Used(), before);
  EXPECT_EQ(Count(15, 0, 639, 0, 349), 0) << "a refused fill draws nothing";
}

TEST_F(DriverTest, DisposingAndClosePaintGiveAllMemoryBack) {
  const std::size_t base = host->heap.Used();
  Handle w = NewWindow(0, 0, 100, 100);
  Handle screen = 0, picture = 0, mode = 0;
  bool ok = false;
  d->NewScreen(screen, ok);
  d->GetPicture(picture, 0, 9, 0, 9, ok);
  d->ComputePictureMask(picture, 3);
  d->GetWindMode(mode);
  // Half a byte per pixel is the least a screen of sixteen colours needs: 640 * 350 / 2 is 112000
  // bytes. This shows that the off-screen screen is counted in the heap.
  EXPECT_GT(host->heap.Used(), base + 640 * 350 / 2);
  d->DisposeWind(w);
  d->DisposeScreen(screen);
  d->DisposePicture(picture);
  // SetWindMode is what frees the saved state, so it belongs among the disposals. Its window is
  // already gone, which must not matter.
  d->SetWindMode(mode);
  EXPECT_EQ(host->heap.Used(), base);
  // The or of the four handles is 0 only if each of them was cleared.
  EXPECT_EQ(w | screen | picture | mode, 0u);

  // This window and picture are left undisposed on purpose, for ClosePaint to release. The level
  // compared is therefore the one before InitPaint, lower than `base`.
  NewWindow(0, 0, 10, 10);
  d->GetPicture(picture, 0, 9, 0, 9, ok);
  d->ClosePaint();
  EXPECT_EQ(host->heap.Used(), heapBeforeInit) << "the working block of InitPaint too";
}

TEST_F(DriverTest, ResidentDriverBelongsToItsHost) {
  EXPECT_EQ(Driver::Resident(), d);
  EXPECT_EQ(host->int16Handler, Driver::kSignature);
  EXPECT_EQ(host->frameSource(), d);
  {
    platform::Options o;
    o.headless = true;
    o.dataDir = dir.path();
    platform::Host other(o, platform::MakeHeadlessBackend(), std::string());
    platform::SetCurrentHost(&other);
    // The resident driver is looked up through the current host, so a new host starts without one
    // even while the first still has its own.
    EXPECT_EQ(Driver::Resident(), nullptr);
    Driver& second = Driver::InstallResident(other);
    EXPECT_EQ(Driver::Resident(), &second);
  }
  // `other` ended with the block above, so the fixture's host must be made current again before
  // Resident is asked.
  platform::SetCurrentHost(host.get());
  EXPECT_EQ(Driver::Resident(), d);
}

TEST_F(DriverTest, StartsAsTheEgaModeWithoutADescriptor) {
  // Size, colours and planes are those of the EGA mode, but type 0 tells that no descriptor has
  // been loaded. Failed loads further down leave it at 0.
  EXPECT_EQ(d->ScreenType(), 0);
  EXPECT_EQ(d->ScreenWidth(), 640);
  EXPECT_EQ(d->ScreenHeight(), 350);
  EXPECT_EQ(d->MaxColor(), 15);
  EXPECT_EQ(d->GetPlanes(), 4);
  EXPECT_TRUE(d->IsFullScreen());
  auto f = d->Frame();
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 350);
  EXPECT_TRUE(std::equal(kEgaPalette.begin(), kEgaPalette.end(), f.palette));
}

TEST_F(DriverTest, LoadPaintReportsUnreadableAndInvalidDescriptors) {
  Word result = 0;
  // The data directory is new and holds no such file, so this is the unreadable case; `result`
  // carries a reason besides the error code.
  EXPECT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("KvEga.Com", result); }), 990);
  EXPECT_NE(result, 0);
  // The length is given because the text contains a zero byte, where a string built from the bare
  // literal would end. The file can be read but is no descriptor, hence 995.
  dir.Write("KVEGA.COM", std::string("\x4D\x5A\x90\x00 not a mode", 15));
  EXPECT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("KvEga.Com", result); }), 995);
  // The EGA screen type with two colours: its colour tables would not fit.
  dir.Write("KVEGA.COM", "VELTA VIDEO MODE 1\r\ntype 8\r\nwidth 640\r\nheight 350\r\ncolours 2\r\n"
                         "palette 000000 FFFFFF\r\n");
  EXPECT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("KvEga.Com", result); }), 995);
  EXPECT_EQ(d->ScreenType(), 0);
}

TEST_F(DriverTest, LoadPaintTakesTheModeOfTheShippedDescriptors) {
  for (const char* name : {"KvCga.Com", "KvEga.Com"}) {
    std::filesystem::copy_file(std::string(VELTA_SOURCE_DATA_DIR) + "/" + name, dir.path() + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // A window is made current first, so that IsFullScreen after the load shows the change of mode
  // letting go of it.
  Handle w = NewWindow(0, 0, 100, 100);
  d->SetWind(w);
  Word result = 1;
  // The descriptors are asked for in other letter cases than their files have, so the lookup must
  // not depend on case.
  ASSERT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("kvcga.com", result); }), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(d->ScreenType(), ScreenKind::Cga);
  EXPECT_EQ(d->ScreenWidth(), 640);
  EXPECT_EQ(d->ScreenHeight(), 200);
  EXPECT_EQ(d->MaxColor(), 1);
  EXPECT_EQ(d->GetPlanes(), 1);
  EXPECT_EQ(d->GetColorIndex(), 1);
  EXPECT_TRUE(d->IsFullScreen());
  // Both modes hold 25 rows of text: 200 / 8 and 350 / 14.
  EXPECT_EQ(d->CharHeight(), 8) << "the system font follows the screen";
  EXPECT_EQ(d->Frame().height, 200);

  ASSERT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("KVEGA.COM", result); }), 0);
  EXPECT_EQ(d->ScreenType(), ScreenKind::Ega);
  EXPECT_EQ(d->ScreenHeight(), 350);
  EXPECT_EQ(d->MaxColor(), 15);
  EXPECT_EQ(d->CharHeight(), 14);
}

// Text mode

class TextScreenTest : public DriverTest {
 protected:
  TextScreenTest() { d->TextMode(); }
  // Whether any pixel of text cell (column, row), counted from 0 at the top
  // left, is lit.
  bool CellLit(int column, int row) const {
    auto f = d->Frame();
    for (int y = row * 14; y < row * 14 + 14; ++y)
      for (int x = column * 8; x < column * 8 + 8; ++x)
        if (f.pixels[y * f.width + x] != 0) return true;
    return false;
  }
};

TEST_F(TextScreenTest, ConsoleOutputAppearsOnTheTextScreen) {
  // A and B go to columns 0 and 1, CR returns to 0 and C replaces A. LF moves to row 1 at column 1
  // for D; the bell does nothing, and BS steps back from column 2 so that E lands on D.
  d->ConsoleOutput("AB\rC\nD\a\bE");
  EXPECT_FALSE(d->InGraphicsMode());
  auto f = d->Frame();
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 350);
  EXPECT_TRUE(CellLit(0, 0));   // C over A
  EXPECT_TRUE(CellLit(1, 0));   // B
  EXPECT_FALSE(CellLit(2, 0));
  EXPECT_FALSE(CellLit(0, 1));  // LF keeps the column
  EXPECT_TRUE(CellLit(1, 1));   // D at column 1, then E over it after BS
  EXPECT_FALSE(CellLit(2, 1));  // the bell shows nothing
  int colours[256] = {};
  for (int i = 0; i < f.width * f.height; ++i) ++colours[f.pixels[i]];
  EXPECT_GT(colours[7], 0);
  // Colours 7 and 0 must account for all 224000 pixels, so no third colour appears.
  EXPECT_EQ(colours[7] + colours[0], f.width * f.height) << "light grey on black";
}

TEST_F(TextScreenTest, LineFeedOnTheLastRowScrolls) {
  d->ConsoleOutput("top");
  // 24 line ends lead from row 0 to row 24, the last of 25, without scrolling, so "top" is still
  // there. One more moves everything up: "last" goes to row 23 and row 24 is blank.
  for (int i = 0; i < 24; ++i) d->ConsoleOutput("\r\n");
  d->ConsoleOutput("last");
  EXPECT_TRUE(CellLit(0, 0));
  d->ConsoleOutput("\r\n");
  EXPECT_FALSE(CellLit(0, 0)) << "the top line scrolled away";
  EXPECT_TRUE(CellLit(0, 23));
  EXPECT_FALSE(CellLit(0, 24));
}

TEST_F(TextScreenTest, ConsoleWritesOfTheHostReachTheScreenAndModesSwitchTheFrame) {
  const auto v0 = d->Version();
  // This goes through the host and not the driver, which shows that the host passes its console
  // output on to the resident driver.
  host->ConsoleWrite("Fel 74");
  EXPECT_TRUE(CellLit(0, 0));
  EXPECT_NE(d->Version(), v0);

  d->GraphMode();
  auto f = d->Frame();
  // Graphics mode begins with a black frame; nothing of the text may show through.
  EXPECT_TRUE(std::all_of(f.pixels, f.pixels + f.width * f.height, [](Byte b) { return b == 0; }));
  d->SetColorIndex(4);
  d->FillBlock(kSolidPattern, 0, 9, 0, 9);
  EXPECT_EQ(Pixel(0, 0), 4);
  // The text written before the switch to graphics is not brought back, and colour 7 still has its
  // EGA value.
  d->TextMode();
  EXPECT_FALSE(CellLit(0, 0)) << "entering text mode clears the text screen";
  EXPECT_EQ(d->Frame().palette[7], kEgaPalette[7]);
}

}  // namespace
}  // namespace velta::driver::testing
