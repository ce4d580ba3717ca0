/*
 * Checks the settings that depend on the screen type and the behaviour of the message boxes. Each
 * test starts a graphics host with a script of keys, since a box waits for one before it closes,
 * and then looks at what the box left behind: screen pixels, trace, clock, pointer or exit status.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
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
using testing::ScreenPixel;
using testing::ScreenPixels;
using testing::HaltCode;
using testing::HostSetup;


TEST(MessageSettings, PerScreenType) {
  {
    // The braces end this host before the one for CGA starts.
    GraphicsHost g;
    g.StartWindows();
    EXPECT_EQ(GameAreaBottom(), 21);
    EXPECT_EQ(PicturePrefix(), "E");  // the VGA adapter runs the EGA mode
    EXPECT_EQ(WarningColours().back, LogicalColour(4));
    EXPECT_TRUE(DriveSwitchAllowed());
    EXPECT_EQ(DataDrive(), "");
  }
  {
    GraphicsHost g(HostSetup{.args = {"CGA"}});
    g.StartWindows();
    EXPECT_EQ(GameAreaBottom(), 12);
    EXPECT_EQ(PicturePrefix(), "C");
    // In CGA a note and a warning look the same, with frame and text in 15 on 0.
    for (const BoxColours* c : {&NoteColours(), &WarningColours()}) {
      EXPECT_EQ(c->frame, LogicalColour(15));
      EXPECT_EQ(c->text, LogicalColour(15));
      EXPECT_EQ(c->back, LogicalColour(0));
    }
  }
}

TEST(MessageBox, ClosesBackToTheCurrentWindow) {
  GraphicsHost g(HostSetup{.script = "key Enter\n"});
  g.StartWindows();
  OpenHelpLine();
  bool ok = false;
  OpenWindow("Окно"_cp866, 100, 100, 300, 150, ok);
  ASSERT_TRUE(ok);
  WindowRecord* window = CurrentWindow();
  // Puts something into the window, so that the pixel comparison would notice a box that wiped it.
  MoveTo(5, 5);
  g.host().StdWrite("content");
  SetHelpText("before");
  const auto before = ScreenPixels();
  ShowNote("Пpавильный ответ!"_cp866);
  EXPECT_EQ(CurrentWindow(), window);
  EXPECT_EQ(HelpText(), "Нажми ◄─┘"_cp866);
  // Everything but the help line is as before.
  auto after = ScreenPixels();
  const auto f = driver::Driver::Resident()->Frame();
  // The help line keeps the prompt of the box, so the bottom rows, the bar and one more, are left
  // out of the comparison.
  const int helpRows = CommandBarHeight() + 1;
  EXPECT_TRUE(std::equal(before.begin(), before.end() - helpRows * f.width, after.begin()));
  EXPECT_NE(g.Trace().find("Пpавильный ответ!"), std::string::npos);
}

TEST(MessageBox, PointerComesBackOnlyIfItWasShown) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    GraphicsHost g(HostSetup{.script = "key Esc\n"});
    g.StartWindows();
    // Without the call the pointer stays hidden, which catches a box that simply turns it on when
    // it closes.
    if (shown) ShowPointer();
    ShowWarning("Не найден файл данных"_cp866);
    EXPECT_EQ(PointerShown(), shown);
  }
}

TEST(MessageBox, EmptyTextStillWaits) {
  // The key comes only after 500, so a box that skipped waiting for an empty text would return too
  // early and leave the key unread.
  GraphicsHost g(HostSetup{.script = "wait 500\nkey x\n"});
  g.StartWindows();
  const auto start = g.host().Now();
  ShowNote("");
  EXPECT_GE(g.host().Now() - start, 500u);
  EXPECT_TRUE(g.host().keys.Empty());
}

// A box is never wider than the screen: a text it cannot hold whole is cut
// with a mark; one that fits (78 characters) is shown as it is.
TEST(MessageBox, ATextTooWideForTheScreenIsCutWithAMark) {
  const std::string fits(78, 'a');
  // 80 characters, two too many. The mark counts towards the limit: 75 letters and "..." make 78
  // again.
  const std::string tooWide = std::string(79, 'b') + "c";
  const struct {
    std::string text, shown;
  } cases[] = {{fits, fits}, {tooWide, std::string(75, 'b') + "..."}};
  for (const char* screen : {"EGA", "CGA"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(screen) + " " + std::to_string(c.text.size()));
      GraphicsHost g(HostSetup{.args = {screen}, .script = "key Enter\n"});
      g.StartWindows();
      ShowNote(c.text);
      const std::string event = "\"s\":\"" + c.shown + "\"";
      const std::size_t at = g.Trace().find(event);
      ASSERT_NE(at, std::string::npos) << g.Trace();
      // Searches backwards from the text for the nearest "x": field; the number starts 4
      // characters after it.
      const std::size_t x = g.Trace().rfind("\"x\":", at);
      EXPECT_EQ(std::stoi(g.Trace().substr(x + 4)), 8) << "8 pixels inside the screen's left edge";
      // 16 is the 8 pixels on the left and the same on the right, so the longest text fills the
      // screen exactly.
      EXPECT_EQ(TextWidth(c.shown) + 16, ScreenWidth());
    }
  }
}

TEST(MessageBox, NoMemoryForTheBoxIsFatal) {
  GraphicsHost g(HostSetup{.script = "key Enter\n", .heapKB = 400});
  g.StartWindows();
  // Leaves 700 bytes, too few for even the smallest box.
  g.host().heap.Allocate(g.host().heap.MaxAvail() - 700);
  // The halt code is 0 but the process status is 1, so both are checked. The message goes to the
  // program's output, as no box can be opened for it.
  EXPECT_EQ(HaltCode([] { ShowNote("x"); }), 0);
  EXPECT_EQ(g.host().exit.ProcessStatus(), 1);
  EXPECT_NE(g.Out().find("Не хватает памяти. Дальнейшая pабота невозможна"), std::string::npos) << g.Out();
}

}  // namespace
}  // namespace velta
