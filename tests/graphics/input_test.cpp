/*
 * Feeds keys and mouse actions to the input layer, from a host script or straight into the host's
 * keyboard, and checks what its readers return. Keys have two sources, the playback queue and the
 * keyboard, and the playback switch decides which one counts. Mouse positions use the lower-left
 * origin of the drawing calls.
 */
#include <gtest/gtest.h>

#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using testing::GraphicsHost;
using testing::HaltCode;
using testing::HostSetup;

TEST(Keyboard, KeysReadAsKeyRecords) {
  GraphicsHost g(HostSetup{.script = "key F1 Enter AltF1 a\n"});
  g.StartGraphics();
  EXPECT_EQ(ReadKeyRecord(), KeyF1);
  EXPECT_EQ(ReadKeyRecord(), KeyEnter);
  EXPECT_EQ(ReadKeyRecord(), KeyAltF1);
  EXPECT_EQ(ReadKeyRecord(), (KeyRecord{1, 'a'}));
}

TEST(Keyboard, PlaybackTakesQueuedKeysFirstAndEndsWithTheQueue) {
  GraphicsHost g(HostSetup{.script = "key x\nwait 10\nkey y\n"});
  g.StartGraphics();
  const auto heapBefore = g.host().heap.Used();
  QueueKey(KeyF10);
  QueueKey(KeyEsc);
  // Queued keys take heap memory, which reading them gives back.
  EXPECT_GT(g.host().heap.Used(), heapBefore);
  StartPlayback();
  g.host().keys.PushChar('z');  // waiting at the keyboard meanwhile
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyRecord(), KeyF10);
  EXPECT_EQ(ReadKeyRecord(), KeyEsc);
  EXPECT_EQ(g.host().heap.Used(), heapBefore);
  // The queue is empty now, so this read goes to the keyboard without a call of StopPlayback.
  EXPECT_EQ(ReadKeyRecord(), (KeyRecord{1, 'z'}));
}

TEST(Keyboard, WithPlaybackOnOnlyTheQueueCounts) {
  GraphicsHost g;
  g.StartGraphics();
  g.host().keys.PushChar('q');
  StartPlayback();
  // The waiting 'q' is hidden while playback is on, even with an empty queue.
  EXPECT_FALSE(KeyWaiting());
  StopPlayback();
  EXPECT_TRUE(KeyWaiting());
  FlushKeys();
  EXPECT_TRUE(g.host().keys.Empty());
}

TEST(Mouse, WithoutADriverEverythingAnswersNo) {
  GraphicsHost g(HostSetup{.mouse = false});
  g.StartGraphics();
  EXPECT_FALSE(MouseDriverInstalled());
  EXPECT_FALSE(MouseButtonDown());
  EXPECT_FALSE(MouseChanged());
  // An impossible position stands for "no mouse", so it falls in no window row.
  EXPECT_EQ(MouseWindowY(), -9999);
  ShowPointer();
  EXPECT_FALSE(PointerShown());
  HidePointer();
}

TEST(Mouse, ReadsInTheLayersCoordinates) {
  GraphicsHost g(HostSetup{.script = "move 0 349\npress\n"});
  g.StartGraphics();
  ASSERT_TRUE(MousePresent());
  // The script's move uses lower-left origin; the top-left corner is (0, 349).
  while (!MouseButtonDown()) {
  }
  // The press comes after the move in the script, so once the button is down the pointer has
  // reached its place.
  MouseReading m = ReadMouse();
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 349);
  EXPECT_TRUE(MouseInScreenRect(0, 10, 340, 349));
  Handle w = 0;
  bool ok = false;
  NewWind(w, 0, 300, 100, 50, ok);
  SetWind(w);
  // The window starts at y 300, so screen row 349 is 349 - 300 = 49 within it.
  EXPECT_EQ(MouseWindowY(), 49);
  EXPECT_TRUE(MouseInWindowRect(0, 40, 10, 49));
  SnapshotMouse();
  EXPECT_FALSE(MouseChanged());
  // Without a snapshot to compare with, the mouse counts as changed even though it has not moved.
  ClearMouseSnapshot();
  EXPECT_TRUE(MouseChanged());
}

TEST(Mouse, PointerFlagIsPlain) {
  GraphicsHost g;
  g.StartGraphics();
  ShowPointer();
  // Calls are not counted: one HidePointer undoes both of these.
  ShowPointer();
  EXPECT_TRUE(PointerShown());
  EXPECT_TRUE(g.host().mouse.PointerVisible());
  HidePointer();
  EXPECT_FALSE(PointerShown());
  EXPECT_FALSE(g.host().mouse.PointerVisible());
}

}  // namespace
}  // namespace velta
