/*
 * Drives the command bar and help line on a scripted GraphicsHost and judges them by what reaches
 * the screen. A test starts the windows, opens the help line where it needs one, enables fields
 * and only then shows them. Results are read from the field rectangles, the trace of drawn text,
 * the resident driver's version number or a copy of the whole frame. The pointer tests also run a
 * script, and wait until the pointer stands in the field before FollowPointer takes over.
 */
#include <gtest/gtest.h>

#include "lib/graphics/coords.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::HostSetup;

TEST(CommandBar, WithoutAMouseNoFieldExists) {
  GraphicsHost g(HostSetup{.mouse = false});
  g.StartWindows();
  for (int f : {kExitField, kHelpField, kContinueField}) {
    EnableField(f);
    EXPECT_FALSE(Field(f).present);
    EXPECT_FALSE(FieldEnabled(f));
  }
  // An unchanged driver version across the three calls is the proof that they drew nothing.
  const auto version = driver::Driver::Resident()->Version();
  ShowCommandFields();
  FollowPointer();
  RemoveCommandFields();
  EXPECT_EQ(driver::Driver::Resident()->Version(), version);
}

TEST(CommandBar, TheSameHelpTextIsNotDrawnAgain) {
  GraphicsHost g;
  g.StartWindows();
  OpenHelpLine();
  SetHelpText("Выбеpи ваpиант"_cp866);
  EXPECT_EQ(HelpText(), "Выбеpи ваpиант"_cp866);
  // The trace is searched with a plain literal, while SetHelpText takes the code page 866 form.
  // Finding it shows the first call really drew, so the version check below is not met by a help
  // line that never draws.
  EXPECT_NE(g.Trace().find("\"s\":\"Выбеpи ваpиант\""), std::string::npos);
  const auto version = driver::Driver::Resident()->Version();
  SetHelpText("Выбеpи ваpиант"_cp866);
  EXPECT_EQ(driver::Driver::Resident()->Version(), version);
  EXPECT_EQ(CurrentWindow(), nullptr);
}

// Without OpenHelpLine the text is not even remembered, so HelpText stays empty.
TEST(CommandBar, HelpTextWithoutHelpLineDoesNothing) {
  GraphicsHost g;
  g.StartWindows();
  SetHelpText("x");
  EXPECT_EQ(HelpText(), "");
}

TEST(CommandBar, FieldsStandAtTheRightEndOfTheBar) {
  GraphicsHost g;
  g.StartWindows();
  OpenHelpLine();
  for (int f : {kExitField, kHelpField, kContinueField}) EnableField(f);
  ShowCommandFields();
  const Rect& exit = Field(kExitField).window.rect;
  const Rect& help = Field(kHelpField).window.rect;
  const Rect& cont = Field(kContinueField).window.rect;
  EXPECT_EQ(exit.x2, XMax());
  EXPECT_EQ(exit.y1, 0);
  // Less than x1 + 1 allows equality: neighbouring fields may share one outer column but not
  // overlap further.
  EXPECT_LT(help.x2, exit.x1 + 1);
  EXPECT_LT(cont.x2, help.x1 + 1);
  EXPECT_EQ(help.y1, 0);
  EXPECT_NE(g.Trace().find("Продолжить"), std::string::npos);
  RemoveCommandFields();
  EXPECT_FALSE(Field(kExitField).window.visible);
}

TEST(CommandBar, ShowingTheFieldsKeepsTheCallersAnchors) {
  GraphicsHost g;
  g.StartWindows();
  OpenHelpLine();
  EnableField(kExitField);
  // The anchors are shared state that ShowCommandFields could overwrite while placing its own
  // windows.
  SetWindowAnchor(Anchor::Centre, Anchor::Centre);
  ShowCommandFields();
  RemoveCommandFields();
  bool ok = false;
  OpenWindow("", 320, 175, 80, 40, ok);
  ASSERT_TRUE(ok);
  const Rect& r = CurrentWindow()->rect;
  // An 80 by 40 window centred on (320, 175) covers columns 280 to 359 and rows 155 to 194, so
  // (280 + 359 + 1) / 2 gives 320. A leftover anchor of another kind would shift it.
  EXPECT_EQ((r.x1 + r.x2 + 1) / 2, 320);
  EXPECT_EQ((r.y1 + r.y2 + 1) / 2, 175);
  ResetWindowAnchor();
  CloseWindow();
}

TEST(CommandBar, ContinueStandsLeftOfTheCreationPlaceOfADisabledHelpField) {
  GraphicsHost g;
  g.StartWindows();
  // Taken before a field is enabled, because the Continue field is placed from here although the
  // Help field stays disabled.
  const Int16 helpCreatedAt = Field(kHelpField).window.rect.x1;
  EnableField(kExitField);
  EnableField(kContinueField);
  ShowCommandFields();
  const Rect& cont = Field(kContinueField).window.rect;
  EXPECT_EQ(cont.x1, helpCreatedAt - (TextWidth("Продолжить"_cp866) + 16));
}

TEST(CommandBar, AClickOnExitReadsAsEsc) {
  GraphicsHost g(HostSetup{.script = "move 630 5\npress\nrelease\n"});
  g.StartWindows();
  OpenHelpLine();
  EnableField(kExitField);
  ShowCommandFields();
  const Rect r = Field(kExitField).window.rect;
  ASSERT_GT(r.x2, 630);
  // Wait until the pointer has arrived, then follow it to the click.
  while (!MouseInScreenRect(r.x1, r.x2, r.y1, r.y2)) {
  }
  const auto before = driver::Driver::Resident()->Frame();
  // The frame gives a bare pointer to its pixels, so they are copied before FollowPointer can draw
  // the highlight.
  std::vector<Byte> pixels(before.pixels, before.pixels + before.width * before.height);
  FollowPointer();
  EXPECT_EQ(ReadKeyRecord(), KeyEsc);
  // The highlight is gone again.
  const auto after = driver::Driver::Resident()->Frame();
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), after.pixels));
}

// A pointer resting on "Выход" gives the keys back: a waiting key ends the
// following and stays to be read, and a pointer that has left the window
// (kept on the screen's edge over the field) follows nothing. Neither case
// leaves the highlight behind.
TEST(CommandBar, APointerOnAFieldLeavesTheKeysToTheCaller) {
  const struct {
    const char* what;
    std::string script;
    // Applied after the pointer has reached the field, so that its last position still lies over
    // it.
    bool away;
    KeyRecord next;  // read after FollowPointer
  } cases[] = {
      {"a key waits", "move 630 5\nwait 20\nkey Down\nwait 20\nkey Enter\n", false, KeyDown},
      {"the pointer left the window", "move 630 5\nwait 20\nkey Up\n", true, KeyUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicsHost g(HostSetup{.script = c.script});
    g.StartWindows();
    OpenHelpLine();
    EnableField(kExitField);
    ShowCommandFields();
    const Rect r = Field(kExitField).window.rect;
    while (!MouseInScreenRect(r.x1, r.x2, r.y1, r.y2)) {
    }
    platform::TheHost().mouse.SetAway(c.away);
    const auto before = driver::Driver::Resident()->Frame();
    std::vector<Byte> pixels(before.pixels, before.pixels + before.width * before.height);
    // Returning at all is part of the test, since no click comes to end the following.
    FollowPointer();
    // Following must not swallow the key that ended it: in the first case a lost Down would make
    // Enter the next key read.
    EXPECT_EQ(ReadKeyRecord(), c.next);
    const auto after = driver::Driver::Resident()->Frame();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), after.pixels));
  }
}

}  // namespace
}  // namespace velta
