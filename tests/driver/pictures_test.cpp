// Pictures: grabbing, drawing with clipping, mask and paint mode, files.
#include <filesystem>

#include "tests/driver/driver_fixture.h"

namespace velta::driver::testing {
namespace {

// Checks pictures: grabbed from the screen, drawn back with clipping, a transparent colour and a
// paint mode, and written to and read from files. Paint draws a small pattern, Grab takes it as a
// picture, and IsPainted looks for the same pattern at another place. Drawing and grabbing count
// from the corner of the current window, while Pixel, Count and IsPainted read the whole screen,
// so expected positions add the window's origin.
class Pictures : public DriverTest {
 protected:
  // Paints a 6×4 picture pattern at screen (x0, y0): colour (x + 2y) % 16.
  void Paint(int x0, int y0) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        // The colours run from 0 to 5 + 2 × 3 = 11, so the remainder never wraps. Steps of 1
        // across and 2 upward make a shifted or mirrored copy show.
        d->SetColorIndex((x + 2 * y) % 16);
        d->MoveTo(x0 + x, y0 + y);
        // A line from a point to itself sets that one pixel.
        d->LineTo(x0 + x, y0 + y);
      }
  }
  bool IsPainted(int x0, int y0) const {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        if (Pixel(x0 + x, y0 + y) != (x + 2 * y) % 16) return false;
    return true;
  }
  Handle Grab(int x0, int y0) {
    Handle p = 0;
    bool ok = false;
    // Both ends of a range belong to it: x0..x0 + 5 and y0..y0 + 3 are the 6 × 4 pixels of Paint.
    EXPECT_EQ(Op(246, [&](Driver& x) { x.GetPicture(p, x0, x0 + 5, y0, y0 + 3, ok); }), 0);
    EXPECT_TRUE(ok);
    return p;
  }
};

TEST_F(Pictures, GrabbedPicturesAreDrawnBackAnywhere) {
  Paint(10, 10);
  Handle p = Grab(10, 10);
  EXPECT_EQ(d->PictureWidth(p), 6);
  EXPECT_EQ(d->PictureHeight(p), 4);
  Handle w = NewWindow(200, 100, 50, 50);
  d->SetWind(w);
  // The window starts at (200, 100), so (3, 7) in it is (203, 107) on the screen.
  ASSERT_EQ(Op(249, [&](Driver& x) { x.PutPicture(p, 3, 7); }), 0);
  EXPECT_TRUE(IsPainted(203, 107));
  d->DisposePicture(p);
  EXPECT_EQ(p, 0u);
}

TEST_F(Pictures, GetPictureOutsideTheWindowIs61) {
  Handle w = NewWindow(100, 100, 50, 50);
  d->SetWind(w);
  // The window takes 0..49 both ways. The rows leave it at the left, right, top and bottom, and
  // the last one has its x range inverted.
  const struct {
    int x1, x2, y1, y2;
  } outside[] = {{-1, 5, 0, 5}, {45, 50, 0, 5}, {0, 5, 45, 50}, {0, 5, -3, 2}, {5, 4, 0, 5}};
  for (const auto& r : outside) {
    SCOPED_TRACE(::testing::Message() << r.x1 << ".." << r.x2 << " × " << r.y1 << ".." << r.y2);
    Handle p = 1;
    bool ok = true;
    EXPECT_EQ(Op(246, [&](Driver& x) { x.GetPicture(p, r.x1, r.x2, r.y1, r.y2, ok); }), 61);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p, 0u);
  }
  Handle p = 0;
  bool ok = false;
  EXPECT_EQ(Op(246, [&](Driver& x) { x.GetPicture(p, 0, 49, 0, 49, ok); }), 0);
  EXPECT_TRUE(ok);
}

TEST_F(Pictures, PutPictureIsClippedToTheViewPort) {
  Paint(0, 0);
  Handle p = Grab(0, 0);
  Handle w = NewWindow(100, 100, 50, 50);
  d->SetWind(w);
  d->SetViewPort(0, 49, 0, 49);
  // At (-2, -1) picture pixel (2, 1) falls on window pixel (0, 0); at (47, 48) the same pixel
  // falls on (49, 49), and what lies to the right of it or above is cut.
  d->PutPicture(p, -2, -1);
  d->PutPicture(p, 47, 48);
  EXPECT_EQ(Pixel(100, 100), (2 + 2 * 1) % 16) << "picture pixel (2, 1) at the window's corner";
  EXPECT_EQ(Pixel(149, 149), (2 + 2 * 1) % 16);
  // Strips beside the window, 231 and 210 pixels, must still be 0 throughout; one pixel drawn past
  // the view port would lower the sum.
  EXPECT_EQ(Count(0, 150, 160, 140, 160) + Count(0, 90, 99, 90, 110), 11 * 21 + 10 * 21);
  d->PutPicture(p, -100, -100);
  EXPECT_EQ(Op(249, [&](Driver& x) { x.PutPicture(p, 500, 500); }), 0) << "wholly outside: nothing, no error";
}

TEST_F(Pictures, MaskColourIsTransparentAndPaintModeApplies) {
  Paint(0, 0);
  Handle p = Grab(0, 0);
  ASSERT_EQ(Op(261, [&](Driver& x) { x.ComputePictureMask(p, 2); }), 0);
  d->SetColorIndex(9);
  d->FillBlock(kSolidPattern, 100, 105, 100, 103);
  d->PutPicture(p, 100, 100);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const int c = (x + 2 * y) % 16;
      EXPECT_EQ(Pixel(100 + x, 100 + y), c == 2 ? 9 : c) << x << "," << y;
    }

  Handle q = Grab(0, 0);
  d->SetPaintMode(PaintMode::Xor);
  d->PutPicture(q, 200, 200);
  d->PutPicture(q, 200, 200);
  EXPECT_EQ(Count(0, 200, 205, 200, 203), 24) << "exclusive-or twice";
  d->PutPicture(q, 0, 0);
  EXPECT_EQ(Count(0, 0, 5, 0, 3), 24) << "exclusive-or over itself";
}

TEST_F(Pictures, SavedPicturesLoadBackTheSame) {
  Paint(0, 0);
  Handle p = Grab(0, 0);
  Int16 result = -1;
  ASSERT_EQ(Op(264, [&](Driver& x) { x.SavePicture(p, "$VYR1.Tmp", result); }), 0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/$VYR1.Tmp"));
  Handle q = 0;
  ASSERT_EQ(Op(255, [&](Driver& x) { x.LoadPicture(q, "$vyr1.tmp", result); }), 0);
  EXPECT_EQ(result, 0);
  ASSERT_NE(q, 0u);
  EXPECT_EQ(d->PictureWidth(q), 6);
  EXPECT_EQ(d->PictureHeight(q), 4);
  d->PutPicture(q, 300, 300);
  EXPECT_TRUE(IsPainted(300, 300));
}

TEST_F(Pictures, SavedPicturesOfTheTwoColourScreenLoadBackTheSame) {
  std::filesystem::copy_file(std::string(VELTA_SOURCE_DATA_DIR) + "/KvCga.Com", dir.path() + "/KvCga.Com");
  Word loaded = 1;
  ASSERT_EQ(Op(9, [&](Driver& x) { x.LoadPaint("KvCga.Com", loaded); }), 0);
  d->GraphMode();
  d->SetColorIndex(1);
  // At one bit a pixel a row of 13 ends inside its second byte, which a width of 16 would not
  // test.
  d->FillBlock(kCheckerPattern, 0, 12, 0, 4);
  Handle p = 0;
  bool ok = false;
  d->GetPicture(p, 0, 12, 0, 4, ok);
  Int16 result = -1;
  d->SavePicture(p, "TWO.PCX", result);
  ASSERT_EQ(result, 0);
  Handle q = 0;
  d->LoadPicture(q, "TWO.PCX", result);
  ASSERT_EQ(result, 0);
  d->PutPicture(q, 100, 100);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(Pixel(100 + x, 100 + y), Pixel(x, y)) << x << "," << y;
}

TEST_F(Pictures, LoadPictureFailuresGiveTheirResultAndCode) {
  // Starts non-zero so that the failed load must clear it. The sign of result tells the causes
  // apart: above 0 for the file, below 0 for memory.
  Handle q = 7;
  Int16 result = 0;
  EXPECT_EQ(Op(255, [&](Driver& x) { x.LoadPicture(q, "NONE.PCX", result); }), 63);
  EXPECT_GT(result, 0);
  EXPECT_EQ(q, 0u);

  dir.Write("BAD.PCX", std::string("this is no picture"));
  EXPECT_EQ(Op(255, [&](Driver& x) { x.LoadPicture(q, "BAD.PCX", result); }), 64);
  EXPECT_GT(result, 0);

  Paint(0, 0);
  Handle p = Grab(0, 0);
  d->SavePicture(p, "GOOD.PCX", result);
  // Only now, as the file has to be saved and valid for the load to get past 63 and 64 to its
  // memory request.
  ShrinkHeap(8);
  EXPECT_EQ(Op(255, [&](Driver& x) { x.LoadPicture(q, "GOOD.PCX", result); }), 65);
  EXPECT_LT(result, 0);
  EXPECT_EQ(q, 0u);
}

TEST_F(Pictures, SavePictureThatCannotBeWrittenIs67) {
  Paint(0, 0);
  Handle p = Grab(0, 0);
  Int16 result = 0;
  // The fresh data directory has no NODIR, so the file can't be created there.
  EXPECT_EQ(Op(264, [&](Driver& x) { x.SavePicture(p, "NODIR\\X.PCX", result); }), 67);
  EXPECT_NE(result, 0);
}

}  // namespace
}  // namespace velta::driver::testing
