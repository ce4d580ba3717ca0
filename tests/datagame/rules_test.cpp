// The data game's rules below the screen: the rows of the facts for sale,
// the drawing of hidden countries, the order and grid of the answers, and
// the squeezing of pictures for the 200-line screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/datagame/answers.h"
#include "game/datagame/state.h"
#include "game/datagame/turn.h"
#include "lib/data/factsfile.h"
#include "lib/graphics/paint.h"
#include "lib/lists/selection.h"
#include "platform/codepage.h"
#include "tests/support/game_run.h"

namespace velta {
namespace {

using testing::GameDrive;
using testing::RunGamePiece;

// One country as the facts file spells it: the name line, then its facts, then the line of two
// stars that closes the record. With empty `facts` the closing line follows the name at once.
std::string Country(const std::string& name, const std::string& facts) { return name + "\r\n" + facts + "**\r\n"; }

// A fact is a star line, the title, the price, a line with <> and then its text. The number of
// text lines decides how many rows the entry takes in the list: one here, two below.
const std::string kOneLine = "*\r\nСтолица\r\n10\r\n<>\r\nгоpод\r\n";
const std::string kTwoLines = "*\r\nЯзыки\r\n5\r\n<>\r\nпеpвый\r\nвтоpой\r\n";

// Loads `facts` as EUROPA.FAK and runs `body` with it loaded.
void WithFacts(const std::string& screen, const std::string& facts, const std::function<void()>& body) {
  GameDrive c;
  c.WriteCp866("EUROPA.FAK", "Тест\r\n*\r\n" + facts);
  // The lists and the country table are globals, so they are freed after the body. A failed ASSERT
  // in the body leaves just the body and the freeing still runs; a failed load skips both.
  const auto r = RunGamePiece({screen, "--no-mouse", "--data-dir=" + c.path()}, "", [&] {
    ASSERT_TRUE(LoadFactsFile(TheCountryTable(), "EUROPA"));
    body();
    FreeItemList(DataGame().factsForSale);
    FreeItemList(DataGame().answerList);
    FreeCountryTable(TheCountryTable());
  });
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(FactsForSale, EntriesKeepTheRowsOfTheirFacts) {
  WithFacts("EGA", Country("Альфа", kTwoLines + kOneLine + kOneLine), [] {
    BuildFactsForSale(1);
    ItemList& list = DataGame().factsForSale;
    ASSERT_EQ(list.count, 4);
    const Int16 ch = CharHeight();
    // Rows count upward from the bottom, so the list runs down from row 18. The first fact takes
    // rows 18 and 17, which puts the second at 16 and the third at 15.
    EXPECT_EQ(GetItem(list, 1)->box.y1, ch * 18);
    EXPECT_EQ(GetItem(list, 2)->box.y1, ch * 16) << "two rows below a two-line fact";
    EXPECT_EQ(GetItem(list, 3)->box.y1, ch * 15);
    EXPECT_EQ(GetItem(list, 1)->text, FromUtf8("Языки               5"));
    EXPECT_EQ(GetItem(list, 4)->text, FromUtf8("Угадай              "));
    EXPECT_EQ(GetItem(list, 4)->box.y1, 2);

    // A withdrawn fact leaves its row empty; the others stay where they were.
    TheCountryTable().entries[0]->facts[1].withdrawn = true;
    BuildFactsForSale(1);
    ASSERT_EQ(list.count, 3);
    // Entry 2 now stands for fact 3, since fact 2 is withdrawn. Entry numbers close up while the
    // rows do not, so an entry's fact has to be looked up.
    EXPECT_EQ(FactOfEntry(1, 2), 3);
    EXPECT_EQ(GetItem(list, 2)->box.y1, ch * 15);
    for (auto& f : TheCountryTable().entries[0]->facts) f.withdrawn = true;
    BuildFactsForSale(1);
    ASSERT_EQ(list.count, 1) << "only the guess is left";
  });
}

TEST(HiddenCountry, EveryCountryOnceBeforeAnyAgain) {
  WithFacts("EGA", Country("Альфа", kOneLine) + Country("Бета", kOneLine) + Country("Гамма", kOneLine), [] {
    for (int round = 0; round < 3; ++round) {
      std::set<Word> drawn;
      for (int turn = 0; turn < 3; ++turn) {
        PickCountry();
        drawn.insert(DataGame().currentCountry);
        // Country numbers start at 1, the vector at 0. Withdrawing the one fact of each drawn
        // country leaves all three without facts, which the tenth draw below must undo.
        TheCountryTable().entries[DataGame().currentCountry - 1]->facts[0].withdrawn = true;
      }
      EXPECT_EQ(drawn.size(), 3u) << "round " << round;
    }
    PickCountry();
    for (Word c = 1; c <= 3; ++c)
      EXPECT_FALSE(TheCountryTable().entries[c - 1]->facts[0].withdrawn) << "a new round puts every fact on sale";
  });
}

TEST(Answers, SortedByCodePageBytesInColumnsOfSeventeen) {
  std::string facts;
  const std::vector<std::string> names = {"бета", "Бета", "Альфа", "Зет:ка"};
  for (const std::string& n : names) facts += Country(n, "");
  // Four names and fourteen fillers make 18 answers, one more than a column of seventeen holds, so
  // a second column has to open.
  for (int i = 0; i < 14; ++i) facts += Country("Я" + std::to_string(10 + i), "");
  WithFacts("EGA", facts, [] {
    BuildAnswerList();
    const DataGameState& g = DataGame();
    ASSERT_EQ(g.answerList.count, 18);
    EXPECT_EQ(g.answerWindowWidth, 2 * 208 + 8);
    EXPECT_EQ(GetItem(g.answerList, 1)->text.substr(0, 5), FromUtf8("Альфа"));
    EXPECT_EQ(GetItem(g.answerList, 2)->text.substr(0, 4), FromUtf8("Бета")) << "capitals before small letters";
    // answerMap starts at 0 while the list starts at 1, so entry 2 is answerMap[1]. The value is
    // the country's number in file order, from 1.
    EXPECT_EQ(g.answerMap[1], 2);
    EXPECT_EQ(GetItem(g.answerList, 3)->text.substr(0, 6), FromUtf8("Зет:ка"));
    EXPECT_EQ(g.answerMap[2], 4) << "a name with a colon keeps its own country";
    EXPECT_EQ(GetItem(g.answerList, 4)->text.substr(0, 4), FromUtf8("бета"));
    EXPECT_EQ(g.answerMap[3], 1);
    const ListItem& top2 = *GetItem(g.answerList, 18);
    EXPECT_EQ(top2.box.x1, 208);
    EXPECT_EQ(top2.box.y1, 16 * CharHeight()) << "entry 18 heads the second column";
    EXPECT_EQ(GetItem(g.answerList, 1)->right, 18);
    EXPECT_EQ(GetItem(g.answerList, 1)->text.size(), 25u);
  });
}

TEST(Pictures, APictureForThe350LineScreenIsSqueezedToTheScreenHeight) {
  struct Case {
    const char* file;
    Int16 height;  // on the 350-line screen
  };
  for (const Case& k : {Case{"FL_RUS.PCX", 58}, Case{"EGAAFR.PCX", 253}}) {
    SCOPED_TRACE(k.file);
    const auto r = RunGamePiece({"CGA", "--no-mouse"}, "", [&] {
      Handle picture = 0;
      Int16 result = 1;
      LoadPicture(picture, k.file, result);
      ASSERT_EQ(result, 0);
      ASSERT_EQ(PictureHeight(picture), k.height);
      const Int16 width = PictureWidth(picture);
      SqueezeForCGA(picture);
      // 58 lines become about 33.1 and 253 about 144.6; the tolerance of 1.5 leaves room for
      // rounding to whole lines.
      EXPECT_NEAR(PictureHeight(picture), k.height * 200.0 / 350.0, 1.5);
      EXPECT_EQ(PictureWidth(picture), width);
      DisposePicture(picture);
    });
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
}  // namespace velta
