#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "driver/font.h"
#include "game/velta_main.h"
#include "platform/codepage.h"
#include "platform/run.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/game_run.h"
#include "tests/support/png_reader.h"

namespace velta {
namespace {

using testing::TracedText;

// Those texts holding `text`.
std::vector<TracedText> Find(const std::string& trace, const std::string& text) {
  return testing::TextsWith(trace, text);
}

long ExitTime(const std::string& trace) {
  std::smatch m;
  std::regex exitLine(R"(\{"t":(\d+),"ev":"exit")");
  return std::regex_search(trace, m, exitLine) ? std::stol(m[1]) : -1;
}

platform::RunResult Velta(std::vector<std::string> args, const std::string& script) {
  return platform::RunInProcess(VeltaProgram(), args, script);
}

const std::string kQuestion = "Ты хочешь закончить?";
const std::string kFirstChoice = "Игpа с изобpажениями";

TEST(Shell, TitleMenuQuitAndClosingScreen) {
  const std::vector<std::vector<std::string>> setups = {{"EGA"}, {"CGA"}, {"EGA", "--no-mouse"}, {"CGA", "--no-mouse"}};
  for (const auto& args : setups) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    auto r = Velta(args, "key Enter\nkey Esc\nkey n\nkey Esc\nkey j\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Find(r.trace, "VELTA").size(), 1u);
    // The menu is drawn once: after " Нет " it selects again in the same window.
    EXPECT_EQ(Find(r.trace, kFirstChoice).size(), 1u);
    EXPECT_EQ(Find(r.trace, kQuestion).size(), 2u);
    // The closing screen ends by itself after its time limit.
    auto closing = Find(r.trace, "V E L T A");
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_GE(ExitTime(r.trace) - closing[0].t, 9000);
    EXPECT_LT(ExitTime(r.trace) - closing[0].t, 9100);
  }
}

// The face of a shipped font that a screen of `lines` lines takes.
driver::Font ShippedFace(const std::string& name, int lines) {
  std::ifstream in(std::string(VELTA_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
  const std::vector<Byte> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto faces = driver::ReadFon(file);
  return faces ? driver::FaceForScreen(*faces, lines) : driver::Font{};
}

// The screen rectangle of the cells of a text written at its trace position
// (the left end of the baseline, y upward).
struct Cells {
  int left, right, bottom, top;
};
Cells CellsOf(const TracedText& e, const driver::Font& f) {
  int width = 0;
  for (char c : FromUtf8(e.s)) width += f.width[static_cast<Byte>(c)];
  return {e.x, e.x + width - 1, e.y - f.base, e.y - f.base + f.height - 1};
}

// Every text of the title screen, the menu, the quit question and the
// closing screen lies whole on the screen, in the text font of the screen
// ("VELTA" in the title font), and "VELTA" stands clear above the subtitle.
TEST(Shell, TextsStandWholeOnBothScreens) {
  for (auto [screen, lines] : {std::pair{"EGA", 350}, {"CGA", 200}}) {
    SCOPED_TRACE(screen);
    const driver::Font text = ShippedFace("VELTA.FON", lines), title = ShippedFace("VyrStor.FON", lines);
    ASSERT_GT(text.height, 0);
    ASSERT_GT(title.height, 0);
    auto r = Velta({screen}, "key Enter\nkey Esc\nkey j\n");
    const auto texts = testing::TracedTexts(r.trace);
    ASSERT_GE(texts.size(), 8u);
    for (const TracedText& e : texts) {
      SCOPED_TRACE(e.s);
      const Cells c = CellsOf(e, e.s == "VELTA" ? title : text);
      EXPECT_GE(c.left, 0);
      EXPECT_LE(c.right, 639);
      EXPECT_GE(c.bottom, 0);
      EXPECT_LE(c.top, lines - 1);
    }
    auto product = Find(r.trace, "VELTA"), subtitle = Find(r.trace, "Познавательная");
    ASSERT_EQ(product.size(), 1u);
    ASSERT_EQ(subtitle.size(), 1u);
    EXPECT_GT(CellsOf(product[0], title).bottom, CellsOf(subtitle[0], text).top);
  }
}

TEST(Shell, QuitQuestionStandsInTheCornerWithAMouseAndUnderTheMenuWithout) {
  auto withMouse = Find(Velta({}, "key Enter\nkey Esc\nkey j\n").trace, kQuestion);
  auto without = Find(Velta({"--no-mouse"}, "key Enter\nkey Esc\nkey j\n").trace, kQuestion);
  ASSERT_EQ(withMouse.size(), 1u);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_GT(withMouse[0].x, 320);
  EXPECT_LT(withMouse[0].y, 30);
  auto menu = Find(Velta({"--no-mouse"}, "key Enter\nkey Esc\nkey j\n").trace, "Игpа с данными");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_LT(without[0].x, 320);
  EXPECT_LT(without[0].y, menu[0].y);
  EXPECT_GT(without[0].y, menu[0].y - 40);
}

TEST(Shell, AChoiceComesBackToTheMenu) {
  struct Case { const char* name; std::vector<std::string> args; std::string choose; };
  const Case cases[] = {
      {"keys", {"--no-mouse"}, "key Down\nkey Enter\nkey Esc\n"},  // the data game, left at its file list
      {"click", {}, "move 330 176\nwait 20\nclick\nwait 50\nkey Esc\n"},  // the image game, left at its map set list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Velta(c.args, "key Enter\n" + c.choose + "key Esc\nkey j\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Find(r.trace, kFirstChoice).size(), 2u) << r.trace;
  }
}

// Characters of a UTF-8 text.
int Characters(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Whether the text written at e reads on the snapshot: the middle rows of
// its cells hold two colours, the less frequent one on at least a twentieth
// of the pixels (the text on its background, or its background on a bar).
bool Readable(const testing::Snapshot& snap, const TracedText& e) {
  std::map<std::uint32_t, int> count;
  for (int y = e.y - 1; y <= e.y + 5; ++y)
    for (int x = e.x; x < e.x + 8 * Characters(e.s); ++x) ++count[snap.At(x, y)];
  if (count.size() < 2) return false;
  int total = 0, most = 0;
  for (auto [colour, n] : count) total += n, most = std::max(most, n);
  return (total - most) * 20 >= total;
}

TEST(Shell, MenuAndQuitQuestionReadOnBothScreensWithAndWithoutAMouse) {
  const testing::TempDir folder;
  const std::string& dir = folder.path();
  for (const char* screen : {"EGA", "CGA"}) {
    for (bool mouse : {true, false}) {
      SCOPED_TRACE(std::string(screen) + (mouse ? " mouse" : " keyboard"));
      std::vector<std::string> args = {screen, "--snapshots=" + dir};
      if (!mouse) args.push_back("--no-mouse");
      auto r = Velta(args, "key Enter\nwait 20\nsnap menu\nkey Esc\nwait 20\nsnap quit\nkey j\n");
      ASSERT_EQ(r.status, 0);
      auto menu = testing::ReadSnapshot(dir + "/menu.png");
      auto quit = testing::ReadSnapshot(dir + "/quit.png");
      ASSERT_TRUE(menu && quit);
      for (const std::string& item : {kFirstChoice, std::string("Игpа с данными")}) {
        auto e = Find(r.trace, item);
        ASSERT_EQ(e.size(), 1u) << item;
        EXPECT_TRUE(Readable(*menu, e[0])) << item;
        EXPECT_TRUE(Readable(*quit, e[0])) << item;
      }
      for (const std::string& answer : {std::string(" Да "), std::string(" Нет ")}) {
        auto e = Find(r.trace, answer);
        ASSERT_FALSE(e.empty()) << answer;
        EXPECT_TRUE(Readable(*quit, e.back())) << answer;
      }
      std::filesystem::remove(dir + "/menu.png");
      std::filesystem::remove(dir + "/quit.png");
    }
  }
}

TEST(Shell, AScriptedClickOnTheQuitQuestionIsAlwaysSeen) {
  for (const char* screen : {"EGA", "CGA"}) {
    auto probe = Find(Velta({screen}, "key Enter\nkey Esc\nkey j\n").trace, " Да ");
    ASSERT_FALSE(probe.empty());
    const std::string onYes = "move " + std::to_string(probe.back().x + 12) + " " + std::to_string(probe.back().y + 2) + "\n";
    // However the commands fall on the program's reads of keyboard and mouse.
    for (const char* click : {"click\n", "wait 1\nclick\n", "press\nrelease\n", "wait 3\npress\nwait 1\nrelease\n"}) {
      SCOPED_TRACE(std::string(screen) + " " + click);
      auto r = Velta({screen}, "key Enter\nkey Esc\n" + onYes + click + "wait 200\nclick\n");
      EXPECT_EQ(r.status, 0);
      auto closing = Find(r.trace, "V E L T A");
      ASSERT_EQ(closing.size(), 1u);
      EXPECT_LT(ExitTime(r.trace) - closing[0].t, 1000) << "a click ends the closing screen";
    }
  }
}

// The pointer resting on "Выход" (the bar's lower right corner, where a
// pointer gone out of the window is kept) takes no key away from the menu
// and the quit question: the keys are read as typed.
TEST(Shell, KeysAreReadWithThePointerOnTheExitField) {
  for (const char* screen : {"EGA", "CGA"}) {
    SCOPED_TRACE(screen);
    auto r = Velta({screen}, "key Enter\nmove 636 2\nwait 20\nkey Down\nkey Esc\nkey n\nkey Esc\nkey j\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Find(r.trace, kQuestion).size(), 2u);
    EXPECT_EQ(Find(r.trace, "V E L T A").size(), 1u);
  }
}

TEST(Shell, RunsWithoutItsFontsAndEmblem) {
  auto dir = std::string("--data-dir=") + VELTA_SOURCE_DATA_DIR + "/../tests/fixtures/driver-only";
  auto r = Velta({dir}, "key Enter\nkey Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Find(r.trace, "V E L T A").size(), 1u);
}

TEST(Shell, KeysTypedOnTheClosingScreenAreDropped) {
  auto r = Velta({}, "key Enter\nkey Esc\nkey j\nwait 100\nkey x\nkey y\nkey z\n");
  EXPECT_EQ(r.status, 0);
  auto closing = Find(r.trace, "V E L T A");
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_LT(ExitTime(r.trace) - closing[0].t, 9000);
}

TEST(Shell, WithoutMemoryForTheMenuTheGameEndsWithTheMessage) {
  auto r = Velta({"--heap=6"}, "key Enter\nkey Enter\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Не хватает памяти. Дальнейшая pабота невозможна\n");
  EXPECT_TRUE(Find(r.trace, "V E L T A").empty());
}

TEST(Shell, CloseButtonEndsTheGameNormally) {
  auto r = Velta({}, "key Enter\nclose\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Find(r.trace, "V E L T A").empty());
}

}  // namespace
}  // namespace velta
