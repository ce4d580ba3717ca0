/*
 * Checks the two steps from window to picture: AspectBox places a 4:3 box in the output, and
 * OutputToFrame maps an output position through such a box to a frame pixel. The printers make
 * mismatches readable in failure messages.
 */
#include "platform/backends/shared/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velta::platform::backends {

void PrintTo(const Box& b, std::ostream* os) { *os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}"; }
void PrintTo(const FramePoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// At 1920x1080 the height limits: 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240 on the
// left. At 800x1000 the width limits, giving 600 high and 200 at the top. A zero or negative size
// gives an empty box.
TEST(GeometryTest, AspectBoxIsTheLargestCentred4By3) {
  struct Case {
    int w, h;
    Box expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {800, 1000, {0, 200, 800, 600}},
      {641, 480, {0, 0, 640, 480}},
      {0, 480, {}},
      {640, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(AspectBox(c.w, c.h), c.expected);
  }
}

// Results round down: in the 960-high window, row 2 is 2 * 350 / 960 = 0 and row 3 is 1. In the
// wide box, x 500 becomes (500 - 240) * 640 / 1440 = 115. Positions outside land on the nearest
// edge pixel, and an empty box gives (0, 0).
TEST(GeometryTest, OutputPositionsMapToFramePixelsClamped) {
  struct Case {
    const char* name;
    int x, y;
    Box box;
    int frameW, frameH;
    FramePoint expected;
  };
  const Box window{0, 0, 1280, 960};
  const Box wide{240, 0, 1440, 1080};
  const Case cases[] = {
      {"top left", 0, 0, window, 640, 350, {0, 0}},
      {"bottom right", 1279, 959, window, 640, 350, {639, 349}},
      {"centre", 640, 480, window, 640, 350, {320, 175}},
      {"last output row of the first frame row", 1, 2, window, 640, 350, {0, 0}},
      {"first output row of the second frame row", 1, 3, window, 640, 350, {0, 1}},
      {"200-line frame", 1279, 959, window, 640, 200, {639, 199}},
      {"left of the box", 100, 540, wide, 640, 350, {0, 175}},
      {"right of the box", 1800, 540, wide, 640, 350, {639, 175}},
      {"above and below the window", 500, -20, wide, 640, 350, {115, 0}},
      {"far outside", 100000, 100000, window, 640, 350, {639, 349}},
      {"empty box", 10, 10, Box{}, 640, 350, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutputToFrame(c.x, c.y, c.box, c.frameW, c.frameH), c.expected);
  }
}

}  // namespace
}  // namespace velta::platform::backends
