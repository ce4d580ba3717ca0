/*
 * Checks how window images are saved to the heap or to a numbered temporary file and brought back
 * pixel for pixel. The fixture runs the window layer over a temporary directory and steers the
 * choice by allocating heap until a chosen amount is free. A typical test draws a sample window,
 * tightens the heap, swaps out, paints over the screen, swaps in, then compares pixels, record
 * flags and directory. Tightening must follow the drawing, because the size estimate needs the
 * active graphics mode and the window's rectangle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "lib/windows/rect.h"
#include "lib/windows/stack.h"
#include "lib/windows/swap.h"
#include "lib/windows/textutil.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using testing::GraphicsHost;
using testing::HostSetup;
using testing::TempDir;

using Pixels = std::vector<Byte>;

// The pixels of a screen rectangle, rows from the top.
Pixels Area(const Rect& r) {
  const platform::FrameView f = driver::Driver::Resident()->Frame();
  Pixels out;
  // Screen coordinates count y upwards while the frame stores its top row first, so y is flipped:
  // with a height of 350, y = 349 reads row 0 and y = 0 reads row 349.
  for (int y = r.y2; y >= r.y1; --y)
    for (int x = r.x1; x <= r.x2; ++x) out.push_back(f.pixels[static_cast<std::size_t>(f.height - 1 - y) * f.width + x]);
  return out;
}

Pixels Screen() { return Area(Rect{0, 639, 0, static_cast<Int16>(ScreenHeight() - 1)}); }

// Paints over the whole screen, so that a swap-in which draws nothing cannot pass a later pixel
// comparison.
void Scribble() {
  SetFullScreen();
  SetColorIndex(LogicalColour(4));
  ClearViewPort();
}

// Bytes the swapping estimates for a saved image of `r`.
double Estimate(const Rect& r) { return GetPlanes() * (r.x2 - r.x1) * static_cast<double>(r.y2 - r.y1) / 8.0; }

// The window layer over a data directory of the test's own, holding the
// adapter driver files, so that temporary files land there.
class SwapTest : public ::testing::Test {
 protected:
  // Puts the driver files in place before Start brings up the graphics. Start is left to the test
  // bodies, because the test of start-up clearing must write its files first.
  void SetUp() override {
    for (const char* name : {"KvEga.Com", "KvCga.Com"})
      fs::copy_file(fs::path(VELTA_SOURCE_DATA_DIR) / name, fs::path(dir_.path()) / name);
  }

  void Start(std::vector<std::string> args = {}) {
    HostSetup setup;
    setup.dataDir = dir_.path();
    setup.args = std::move(args);
    g_ = std::make_unique<GraphicsHost>(setup);
    g_->StartWindowLayer();
  }

  platform::Heap& heap() { return g_->host().heap; }
  // Leaves `bytes` as the largest free block.
  void LeaveFree(double bytes) { heap().Allocate(heap().MaxAvail() - static_cast<std::size_t>(bytes)); }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename().string();
      if (TemporaryFileNumber(name) && !fs::is_directory(e.path())) names.push_back(name);
    }
    return names;
  }

  // A window drawn over a long-lived one, so that the area has some
  // picture; nothing of it is saved.
  WindowRecord& ShowSample() {
    Define(base_, "Base", 0, 0, 400, 250);
    ShowWindow(base_);
    Define(sample_, "Sample", 80, 40, 200, 101);
    ShowWindow(sample_);
    SetColorIndex(LogicalColour(14));
    MoveTo(0, CharBase());
    WriteString("Swap me");
    DiscardBackground(sample_);
    return sample_;
  }

  // ASSERT_TRUE needs a function returning void, which ShowSample is not. A failure here ends only
  // this call, not the calling test.
  static void Define(WindowRecord& w, std::string_view title, Int16 x, Int16 y, Int16 width, Int16 height) {
    InitWindowRecord(w);
    bool ok = false;
    DefineWindow(w, title, x, y, width, height, ok);
    ASSERT_TRUE(ok);
  }

  // Declared before g_, so it is destroyed later and the directory outlasts the host that uses it.
  TempDir dir_;
  std::unique_ptr<GraphicsHost> g_;
  WindowRecord base_, sample_;
};

// Letter case is ignored and leading zeros are accepted, so $vyr0042.tmp gives 42. No digits, a
// sign, a fifth digit or another extension gives no number at all.
TEST(TemporaryNames, OnlyDecimalNumbersOfUpToFourDigits) {
  struct Case {
    const char* name;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"$VYR1.TMP", 1},     {"$vyr0042.tmp", 42},  {"$VYR9999.Tmp", 9999},     {"$VYR.TMP", std::nullopt},
      {"$VYRAB.TMP", std::nullopt}, {"$VYR12345.TMP", std::nullopt}, {"$VYR1.BAK", std::nullopt},
      {"XVYR1.TMP", std::nullopt},  {"$VYR1", std::nullopt},         {"$VYR-1.TMP", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TemporaryFileNumber(c.name), c.number);
  }
}

// A gap in the numbers is not reused: with 1, 3 and 7 present the next is 8, not 2.
TEST_F(SwapTest, NextNameFollowsTheLargestNumber) {
  Start();
  EXPECT_EQ(NextTemporaryFileName(), "$VYR1.Tmp");
  for (const char* name : {"$VYR1.Tmp", "$VYR7.Tmp", "$VYR3.Tmp", "$VYRX.TMP"}) dir_.Write(name, "x");
  EXPECT_EQ(NextTemporaryFileName(), "$VYR8.Tmp");
}

// The files are written before Start because the clearing happens during start-up. Only a numbered
// name that belongs to a file is removed, so $VYRX.TMP and the directory $VYR5.TMP both stay.
TEST_F(SwapTest, StartUpRemovesOnlyTheProgramsOwnLeftovers) {
  for (const char* name : {"$VYR2.TMP", "$vyr10.tmp", "$VYRX.TMP", "KEEP.TMP"}) dir_.Write(name, "x");
  dir_.MakeDir("$VYR5.TMP");
  Start();
  EXPECT_TRUE(DiskSwapAllowed());
  EXPECT_FALSE(dir_.Exists("$VYR2.TMP"));
  EXPECT_FALSE(dir_.Exists("$vyr10.tmp"));
  EXPECT_TRUE(dir_.Exists("$VYRX.TMP"));
  EXPECT_TRUE(dir_.Exists("KEEP.TMP"));
  EXPECT_TRUE(dir_.Exists("$VYR5.TMP"));
}

TEST_F(SwapTest, OnAFloppyNothingGoesToDiskAndNothingIsRemoved) {
  TempDir floppy;
  floppy.Write("$VYR2.TMP", "x");
  Start();
  g_->host().dos.MapDrive('A', floppy.path(), 0xF0);
  ASSERT_EQ(g_->host().dos.SetCurrentDrive('A'), 0);
  // Whether the disk may be used is settled here from the current drive, so this must run again
  // after the change to A:.
  InitImageSwapping();
  EXPECT_FALSE(DiskSwapAllowed());
  EXPECT_TRUE(floppy.Exists("$VYR2.TMP"));
  WindowRecord& w = ShowSample();
  LeaveFree(1.5 * Estimate(w.rect));
  SwapOutBackground(w);
  EXPECT_TRUE(w.backgroundSaved);
  EXPECT_FALSE(w.backgroundInFile);
  SwapInBackground(w);
  SwapOutContents(w);
  EXPECT_TRUE(w.contentsSaved);
  EXPECT_FALSE(w.contentsInFile);
  EXPECT_TRUE(TemporaryFiles().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(floppy.path()), fs::directory_iterator()), 1);
}

struct RoundTrip {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  std::vector<std::string> args;
  bool toFile;
  bool contents;  // else the background
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.what; }


class SwapRoundTrip : public SwapTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SwapRoundTrip, TheImageComesBackAndItsFileIsGone) {
  const RoundTrip& c = GetParam();
  Start(c.args);
  WindowRecord& w = ShowSample();
  const Pixels before = Area(w.rect);
  if (c.toFile) LeaveFree(1.5 * Estimate(w.rect));
  if (c.contents) {
    SwapOutContents(w);
    EXPECT_TRUE(w.contentsSaved);
    EXPECT_EQ(w.contentsInFile, c.toFile);
    EXPECT_EQ(w.contentsFile, c.toFile ? "$VYR1.Tmp" : "");
  } else {
    SwapOutBackground(w);
    EXPECT_TRUE(w.backgroundSaved);
    EXPECT_EQ(w.backgroundInFile, c.toFile);
    EXPECT_EQ(w.backgroundFile, c.toFile ? "$VYR1.Tmp" : "");
  }
  EXPECT_EQ(TemporaryFiles().size(), c.toFile ? 1u : 0u);
  Scribble();
  // Read after Scribble has called SetFullScreen, so the comparison below covers the swap-in
  // alone.
  WindowVar* current = CurrentWindowVar();
  EXPECT_TRUE(c.contents ? SwapInContents(w) : SwapInBackground(w));
  EXPECT_EQ(CurrentWindowVar(), current);
  EXPECT_EQ(Area(w.rect), before);
  EXPECT_TRUE(TemporaryFiles().empty());
  EXPECT_FALSE(w.contentsSaved || w.backgroundSaved || w.contentsInFile || w.backgroundInFile);
  EXPECT_EQ(w.contentsFile + w.backgroundFile, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwapRoundTrip,
                         ::testing::Values(RoundTrip{"egaContentsInMemory", {"EGA"}, false, true},
                                           RoundTrip{"egaContentsInFile", {"EGA"}, true, true},
                                           RoundTrip{"egaBackgroundInMemory", {"EGA"}, false, false},
                                           RoundTrip{"egaBackgroundInFile", {"EGA"}, true, false},
                                           RoundTrip{"cgaContentsInFile", {"CGA"}, true, true},
                                           RoundTrip{"cgaBackgroundInFile", {"CGA"}, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The edge of the choice between heap and disk. The sample is 200 by 101 pixels, so the estimate
// is 4 planes * 199 * 100 / 8 = 9950 bytes, and 19900 are left free. At exactly twice the estimate
// a background goes to a file while contents stay in memory; at 1.5 times, as in the round trips,
// both go to files.
TEST_F(SwapTest, AtHalfTheLargestFreeBlockOnlyABackgroundGoesToDisk) {
  Start();
  WindowRecord& w = ShowSample();
  ASSERT_EQ(Estimate(w.rect), 9950.0);
  LeaveFree(2 * 9950);
  SwapOutBackground(w);
  EXPECT_TRUE(w.backgroundInFile);
  SwapInBackground(w);
  LeaveFree(2 * 9950);
  SwapOutContents(w);
  EXPECT_TRUE(w.contentsSaved);
  EXPECT_FALSE(w.contentsInFile);
  SwapInContents(w);
}

TEST_F(SwapTest, AnImageThatCannotComeBackLeavesItsFileUntilTheWindowIsReleased) {
  Start();
  WindowRecord& w = ShowSample();
  LeaveFree(1.5 * Estimate(w.rect));
  SwapOutContents(w);
  ASSERT_TRUE(w.contentsInFile);
  Scribble();
  const Pixels scribbled = Area(w.rect);
  // One byte below the estimate, so the image cannot be loaded. The swap-in returns false, draws
  // nothing and clears contentsSaved, yet the file stays: that flag does not tell whether a file
  // is left to delete.
  LeaveFree(Estimate(w.rect) - 1);
  EXPECT_FALSE(SwapInContents(w));
  EXPECT_FALSE(w.contentsSaved);
  EXPECT_EQ(Area(w.rect), scribbled);
  EXPECT_EQ(TemporaryFiles().size(), 1u);
  heap().Release(heap().Used() / 2);
  ReleaseWindow(w);
  EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(SwapTest, ATemporaryFileIsCreatedExclusively) {
  Start();
  // Made after Start, so start-up clearing has already run. The target does not exist, and an
  // ordinary create through the link would make it; the swapping takes number 2 instead and leaves
  // the link alone.
  fs::create_symlink(dir_ / "target", dir_ / "$VYR1.Tmp");
  WindowRecord& w = ShowSample();
  const Pixels before = Area(w.rect);
  LeaveFree(1.5 * Estimate(w.rect));
  SwapOutBackground(w);
  EXPECT_EQ(w.backgroundFile, "$VYR2.Tmp");
  EXPECT_FALSE(dir_.Exists("target"));
  Scribble();
  SwapInBackground(w);
  EXPECT_EQ(Area(w.rect), before);
  EXPECT_TRUE(fs::is_symlink(dir_ / "$VYR1.Tmp"));
  EXPECT_FALSE(dir_.Exists("$VYR2.Tmp"));
}

TEST_F(SwapTest, WindowsSwappedThroughFilesByTheManagerComeBackWhole) {
  Start();
  WindowRecord& w = ShowSample();
  const Rect boxRect{120, 519, 50, 299};
  // Sized for the box, not for w: 4 * 399 * 249 / 8 = 49675.5 bytes, of which 1.5 times is left
  // free, so the background under the box goes to a file.
  LeaveFree(1.5 * Estimate(boxRect));
  bool ok = false;
  OpenWindow("Box", 120, 50, 400, 250, ok);
  ASSERT_TRUE(ok);
  WindowRecord* box = CurrentWindow();
  EXPECT_EQ(box->rect, boxRect);
  EXPECT_TRUE(box->backgroundInFile);
  EXPECT_EQ(TemporaryFiles().size(), 1u);
  const Pixels boxOnTop = Screen();
  ShowWindow(w);  // the box is lifted off through a file, and w comes on top
  EXPECT_TRUE(TemporaryFiles().empty());
  ShowWindow(*box);
  EXPECT_EQ(Screen(), boxOnTop);
  EXPECT_TRUE(TemporaryFiles().empty());
  ShowWindow(w);
  ShowWindow(*box);
  CloseWindow();
  EXPECT_TRUE(TemporaryFiles().empty());
  EXPECT_EQ(CurrentWindow(), &w);
}

}  // namespace
}  // namespace velta
