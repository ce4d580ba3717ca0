// The editor as a teacher uses it, by keys, over a small facts file of the
// tests' own: editing names and values, adding and removing countries,
// hiding and showing fact columns, prices, a picture column, the save
// question, the close button, and the game playing what the editor wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/columns.h"
#include "game/velta_main.h"
#include "lib/data/messages.h"
#include "lib/graphics/adapter.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "tests/editor/editor_run.h"

namespace velta {
namespace {

using testing::EditorDrive;
using testing::Keys;
using testing::ReadAsTheGame;
using testing::TextsWith;
using testing::TracedText;
using testing::Type;

// One country: a capital, a language of two lines and a currency.
std::string Country(const std::string& name, const std::string& capital, const std::string& language,
                    const std::string& currency, const std::string& currencyLabel = "Валюта",
                    int languagePrice = 50) {
  // The value under "<>" is one line for the capital and the currency and two for the language, so
  // a country takes four value rows on the editing screen. The text ends with "**\r\n"; the
  // picture test cuts exactly those four characters off to add a fact.
  return name + "\r\n*\r\nСтолица\r\n100\r\n<>\r\n" + capital + "\r\n*\r\nЯзык\r\n" + std::to_string(languagePrice) +
         "\r\n<>\r\n" + language + "\r\nи ещё один\r\n*\r\n" + currencyLabel + "\r\n30\r\n<>\r\n" + currency +
         "\r\n**\r\n";
}

const std::string kHeader = "Три страны\r\n*\r\n";
const std::string kAlpha = Country("Альфа", "Альфа-город", "альфийский", "альфа");
const std::string kBeta = Country("Бета", "Бета-град", "бетский", "бета");
const std::string kGamma = Country("Гамма", "Гамма-сити", "гаммский", "гамма");
// Strings at namespace scope are initialised in the order they are defined, so this must stay
// below its four parts, and they below Country's definition.
const std::string kThree = kHeader + kAlpha + kBeta + kGamma;

// The game offers this name only.
const std::string kFile = "EUROPA.FAK";

// Keys: the file (the only one), and entry n of the menu of changes.
const std::string kOpenFile = "key Enter\n";
// PgUp puts the mark on the first entry, so n counts from the top whichever entry was used last:
// Menu(3) is PgUp, two Downs and Enter. As the tests use them, the entries are 1 edit, 2 add, 3
// remove, 4 hide, 5 show and 6 price.
std::string Menu(int n) { return "key PgUp\n" + Keys("Down", n - 1) + "key Enter\n"; }
// Country n in the country grid.
std::string Pick(int n) { return "key PgUp\n" + Keys("Down", n - 1) + "key Enter\n"; }
// The menu left, the save question answered, the file list and the quit
// question left.
std::string LeaveSaving(bool save) { return std::string("key Esc\n") + (save ? "key j\n" : "key n\n") + "key Esc\nkey j\n"; }

// Changes the first match and no other, so `from` has to be long enough to hit the right place. A
// `from` that does not occur fails the test here, because the returned text would otherwise be an
// expectation without the intended change.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
// Meant for what the editor does to a whole fact column, such as a price that changes in all three
// countries. Unlike Replaced, it does not fail when `from` is absent.
std::string ReplacedEverywhere(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` cannot make the
  // loop run for ever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// gtest builds a new fixture for each test, so each starts with a drive of its own holding kThree.
// Within one test the drive stays: a second Edit sees the file as the first left it, which is why
// tests that loop over cases write the file again before each run.
class Editing : public ::testing::Test {
 protected:
  void SetUp() override { drive_.WriteCp866(kFile, kThree); }
  platform::RunResult Edit(const std::string& script) { return testing::RunEditorProgram(drive_, script); }
  std::string Saved() const { return testing::ReadUtf8(drive_, kFile); }
  // What the editor wrote, the game loads.
  void ExpectTheGameLoadsIt() const {
    // The saved text is printed on failure, since the outcome alone does not show which line the
    // game's reader stumbled over.
    EXPECT_EQ(ReadAsTheGame(drive_, kFile).outcome, FactsOutcome::Loaded) << Saved();
  }
  EditorDrive drive_;
};

TEST_F(Editing, ANameAndAValueAreEditedAndSaved) {
  // A country opens with the field on its first fact and the cursor behind the text, so "!" is
  // appended to the capital. Up leads from there to the name, whose five letters the five
  // Backspaces erase.
  const auto r = Edit(kOpenFile + Menu(1) + Pick(1) +
                      Type("!") +                                     // the capital, typed on
                      "key Up\n" + Keys("Backspace", 5) + Type("Дельта") +  // the name
                      "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // The line end in "Альфа\r\n" matters: it selects the name line, and would keep a match off
  // "Альфа-город", which starts with the same letters.
  EXPECT_EQ(Saved(), Replaced(Replaced(kThree, "Альфа\r\n", "Дельта\r\n"), "Альфа-город", "Альфа-город!"));
  EXPECT_FALSE(drive_.Exists("EUROPA.BAK"));
  ExpectTheGameLoadsIt();
}

TEST_F(Editing, TwoLinesAndTheNextAndPreviousCountry) {
  const auto r = Edit(kOpenFile + Menu(1) + Pick(2) +
                      "key Down\nkey Down\n" + Type("!") +  // Бета's language, line 2
                      "key Up\n" + Type("?") +               // line 1
                      "key PgUp\n" + Type("#") +             // the same fact of Альфа
                      "key PgUp\n" + Type("%") +             // no country before Альфа
                      "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // "и ещё один" stands in all three countries, so the search text includes the line before it;
  // alone it would match in Альфа.
  std::string expected = Replaced(kThree, "бетский\r\nи ещё один", "бетский?\r\nи ещё один!");
  expected = Replaced(expected, "альфийский", "альфийский#%");
  EXPECT_EQ(Saved(), expected);
}

TEST_F(Editing, NoToTheSaveQuestionLeavesTheFileUntouched) {
  // The "!" makes a real change first, so that the answer No has something to throw away.
  const auto r = Edit(kOpenFile + Menu(1) + Pick(2) + Type("!") + "key Esc\n" + LeaveSaving(false));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Saved(), kThree);
  EXPECT_FALSE(drive_.Exists("EUROPA.BAK"));
}

TEST_F(Editing, ANewCountryGoesBeforeTheChosenOneWithTheLabelsAndPricesOfCountry1) {
  // A new country is named "-", which the one Backspace removes. Enter then moves from the name to
  // the capital.
  const auto r = Edit(kOpenFile + Menu(2) + Pick(2) +       // before Бета
                      "key Backspace\n" + Type("Новая") +    // the name "-" first
                      "key Enter\n" + Type("Новгород") + "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // Labels and prices are copied but values are not. The language has two lines in country 1, yet
  // only one empty line is written here, because an empty second line is left out on saving.
  const std::string added =
      "Новая\r\n*\r\nСтолица\r\n100\r\n<>\r\nНовгород\r\n*\r\nЯзык\r\n50\r\n<>\r\n\r\n*\r\nВалюта\r\n30\r\n<>\r\n\r\n**\r\n";
  EXPECT_EQ(Saved(), kHeader + kAlpha + added + kBeta + kGamma);
  // The letters p in this prompt are Latin, as in several of the editor's texts here. Retyped with
  // the Cyrillic letter the string would match nothing in the trace.
  EXPECT_FALSE(TextsWith(r.trace, "Выбеpи стpану. Новая стpана будет введена пеpед этим.").empty());
  ExpectTheGameLoadsIt();
}

TEST_F(Editing, AfterTheFirstCountryIsRemovedCountry2IsTheTemplate) {
  // Бета's third label differs from that of the other two, which shows where the new country's
  // labels come from: "Деньги" can only have been copied from Бета, now country 1, while Альфа or
  // Гамма would give "Валюта".
  drive_.WriteCp866(kFile, kHeader + kAlpha + Country("Бета", "Бета-град", "бетский", "бета", "Деньги") + kGamma);
  const auto r = Edit(kOpenFile + Menu(3) + Pick(1) +                 // Альфа goes
                      Menu(2) + "key Esc\n" +                          // a new one, last
                      "key Backspace\n" + Type("Н") + "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string added =
      "Н\r\n*\r\nСтолица\r\n100\r\n<>\r\n\r\n*\r\nЯзык\r\n50\r\n<>\r\n\r\n*\r\nДеньги\r\n30\r\n<>\r\n\r\n**\r\n";
  EXPECT_EQ(Saved(), kHeader + Country("Бета", "Бета-град", "бетский", "бета", "Деньги") + kGamma + added);
  ExpectTheGameLoadsIt();
}

TEST_F(Editing, AllCountriesRemovedAndOneAddedGivesACountryWithoutFacts) {
  // The countries move up after a removal, so Pick(1) three times empties the table. The four
  // entries that have nothing to work on must come straight back to the menu; one that opened a
  // screen would swallow the keys meant for the next entry.
  const auto r = Edit(kOpenFile + Menu(3) + Pick(1) + Menu(3) + Pick(1) + Menu(3) + Pick(1) +
                      // Nothing to edit, hide, show or price on an empty table.
                      Menu(1) + Menu(4) + Menu(5) + Menu(6) +
                      Menu(2) + "key Esc\n" + "key Backspace\n" + Type("Одна") + "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // With no country 1 to copy labels from, the new country is its name followed at once by the
  // closing "**".
  EXPECT_EQ(Saved(), kHeader + "Одна\r\n**\r\n");
  ExpectTheGameLoadsIt();
}

// Index in the trace's texts of the first one holding `text` at or after
// `from`, or -1.
int Position(const std::vector<TracedText>& texts, const std::string& text, int from = 0) {
  // The index is signed so that -1 can mean "not found". `from` must not be negative, as it is
  // used as an index without a check.
  for (int i = from; i < static_cast<int>(texts.size()); ++i)
    if (texts[i].s.find(text) != std::string::npos) return i;
  return -1;
}

TEST_F(Editing, AHiddenFactLeavesEveryCountryAndTheGame) {
  // Enter goes from the capital to the currency, past the hidden language, so "Y" is typed there.
  // The second Enter finds no further fact and stays, which gives "YZ". Up passes the language
  // again and "X" goes to the capital.
  const auto r = Edit(kOpenFile + Menu(4) + "key Down\nkey Enter\n" + "key Esc\n" +  // hide Язык
                      Menu(1) + Pick(1) +
                      "key Enter\n" + Type("Y") +        // from the capital past the hidden fact
                      "key Enter\n" + Type("Z") +        // the last shown fact keeps the field
                      "key Up\n" + Type("X") +           // back past the hidden fact
                      "key PgDn\nkey PgDn\nkey PgDn\n" +  // Бета, Гамма, and no further
                      "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // Hiding a column negates its price in every country, 50 to -50, and leaves label and values in
  // the file, so that it can be shown again.
  std::string expected = ReplacedEverywhere(kThree, "Язык\r\n50", "Язык\r\n-50");
  // The lower-case "альфа\r\n" is the currency's value; the country's name has a capital letter
  // and does not match.
  expected = Replaced(Replaced(expected, "Альфа-город", "Альфа-городX"), "альфа\r\n", "альфаYZ\r\n");
  EXPECT_EQ(Saved(), expected);

  const auto texts = testing::TracedTexts(r.trace);
  // The prompt of the hiding screen divides the trace: texts from here on belong to the choice of
  // a fact or to what follows it.
  const int hiding = Position(texts, "Выбеpи факт");
  ASSERT_GE(hiding, 0);
  // The row of Язык in the facts list before, and the row Валюта takes after.
  const int languageRow = Position(texts, "Язык");
  // The inner search finds Валюта in the list as first drawn, with Язык still in it. The +1 steps
  // past that, so the outer one finds it as drawn after the hiding.
  const int currencyAfter = Position(texts, "Валюта", Position(texts, "Валюта", hiding) + 1);
  ASSERT_GE(currencyAfter, 0);
  EXPECT_EQ(texts[currencyAfter].y, texts[languageRow].y) << "the third entry moves up one row";
  // Checking from the prompt would still find Язык in the first drawing of the list. There it
  // stands above Валюта, so from the first Валюта on it must not appear again.
  const int after = Position(texts, "Валюта", hiding);
  for (const char* gone : {"Язык", "альфийский", "бетский", "гаммский", "и ещё один"})
    EXPECT_EQ(Position(texts, gone, after), -1) << gone;
  // Proof that the two PgDn did show the other countries; without it the absence of their language
  // values would mean nothing.
  for (const char* shown : {"Бета-град", "Гамма-сити"}) EXPECT_GE(Position(texts, shown, after), 0) << shown;

  const auto game = ReadAsTheGame(drive_, kFile);
  ASSERT_EQ(game.outcome, FactsOutcome::Loaded);
  for (Word c = 1; c <= 3; ++c) {
    // The game's reader drops the hidden fact and closes the gap: Валюта moves from the third slot
    // to the second, and the third stays empty.
    EXPECT_EQ(ToUtf8(game.table.entries[c - 1]->facts[1].label), "Валюта") << c;
    EXPECT_FALSE(game.table.entries[c - 1]->facts[2].present) << c;
  }
}

TEST_F(Editing, ShowingTheLastHiddenFactEndsTheChoice) {
  drive_.WriteCp866(kFile, ReplacedEverywhere(kThree, "Язык\r\n50", "Язык\r\n-50"));
  // After the one Enter the menu of changes is back: no further Esc.
  const auto r = Edit(kOpenFile + Menu(5) + "key Enter\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // Showing turns -50 back into 50, so the file is again kThree to the byte.
  EXPECT_EQ(Saved(), kThree);
}

TEST_F(Editing, APriceIsSetInEveryCountryAndWhatIsNoNumberKeepsTheOldOne) {
  // The price field holds four characters, so four Backspaces clear it whatever it showed. Up on
  // the first row ends the input and stays there, so 25 is typed into the same row as "abc". Of
  // "-1234" the field takes "-123", a negative price, which hides the language column.
  const auto r = Edit(kOpenFile + Menu(6) +
                      Keys("Backspace", 4) + Type("abc") + "key Up\n" +   // three letters: 100 stays
                      Keys("Backspace", 4) + Type("25") + "key Enter\n" +  // 25 for 100
                      Keys("Backspace", 4) + Type("-1234") + "key Enter\n" +  // 4 characters: -123
                      "key Esc\n" + LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected = ReplacedEverywhere(kThree, "Столица\r\n100", "Столица\r\n25");
  expected = ReplacedEverywhere(expected, "Язык\r\n50", "Язык\r\n-123");
  EXPECT_EQ(Saved(), expected);
  ExpectTheGameLoadsIt();
}

// Facts from..to, one line each, priced 10: "Фk" with the value "vk".
std::string OneLineFacts(int from, int to) {
  // No closing "**" is added, so callers can append further facts or end the country themselves.
  // Without an end in the file, the editor's save writes one.
  std::string facts;
  for (int k = from; k <= to; ++k) facts += "*\r\nФ" + std::to_string(k) + "\r\n10\r\n<>\r\nv" + std::to_string(k) + "\r\n";
  return facts;
}

// The screens show 16 rows of facts: the editor gives no fact a row below
// them, neither a second line nor a column shown again or priced anew.
TEST_F(Editing, NoFactIsGivenARowBelowTheScreens) {
  // Two value lines behind fifteen one-line facts: shown, this fact would need rows 16 and 17, one
  // more than there is.
  const std::string hidden16 = "*\r\nД\r\n-5\r\n<>\r\nx\r\ny\r\n**\r\n";
  const std::string full = "Альфа\r\n" + OneLineFacts(1, 15) + hidden16;
  // The same column is shown here and has one line, 15 + 1 = 16 rows, which fits. A price holds
  // for the column in every country, so a 7 typed for it would also show Альфа's two lines and
  // make 17 rows there; it is therefore not taken.
  const std::string beta = "Бета\r\n" + OneLineFacts(1, 15) + "*\r\nД\r\n5\r\n<>\r\nz\r\n**\r\n";
  // Eight shown facts, then eight hidden ones of two lines each.
  std::string hiddenAfter = "Альфа\r\n" + OneLineFacts(1, 8);
  // Showing С9 makes 8 + 2 = 10 rows, so there is room and no warning. The other seven columns
  // stay hidden, and a single price changes from -10 to 10.
  for (int k = 9; k <= 16; ++k) hiddenAfter += "*\r\nС" + std::to_string(k) + "\r\n-10\r\n<>\r\nx\r\ny\r\n";
  hiddenAfter += "**\r\n";
  // `script` holds the keys between opening the file and LeaveSaving. In the first case sixteen
  // Downs, one more than the way from fact 1 to fact 16, still end on v16, where "!" is appended.
  // In the second the first Enter chooses the column, the next one closes the warning, and Esc
  // leaves the list.
  const struct {
    const char* what;
    std::string file;
    std::string script;
    std::string saved;
    bool warned;
  } cases[] = {
      {"the empty second line of fact 16 is not edited",
       kHeader + "Альфа\r\n" + OneLineFacts(1, 16), Menu(1) + Pick(1) + Keys("Down", 16) + Type("!") + "key Esc\n",
       kHeader + "Альфа\r\n" + OneLineFacts(1, 15) + "*\r\nФ16\r\n10\r\n<>\r\nv16!\r\n**\r\n", false},
      {"a hidden column without room stays hidden", kHeader + full,
       Menu(5) + "key Enter\n" + "key Enter\n" + "key Esc\n", kHeader + full, true},
      {"a price that would show it is not taken", kHeader + full + beta,
       Menu(1) + Pick(2) + "key Esc\n" + Menu(6) + Keys("Down", 15) + Keys("Backspace", 4) + Type("7") + "key Esc\n",
       kHeader + full + beta, false},
      {"the hidden list that would reach below the window stands from the top", kHeader + hiddenAfter,
       Menu(5) + "key Enter\n" + "key Esc\n", kHeader + Replaced(hiddenAfter, "С9\r\n-10", "С9\r\n10"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drive_.WriteCp866(kFile, c.file);
    const auto r = Edit(kOpenFile + c.script + LeaveSaving(true));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Saved(), c.saved);
    // The warning names the country without room, and it comes exactly once or not at all.
    EXPECT_EQ(TextsWith(r.trace, "Для этого факта нет места у стpаны Альфа").size(), c.warned ? 1u : 0u);
    ExpectTheGameLoadsIt();
  }
}

TEST(PriceField, WhatIsTypedIsThePriceOnlyWhenItIsASigned16BitNumber) {
  // The old price is 100 throughout, so a 100 in the table means the input was turned down. Spaces
  // around the number are allowed, as is one sign directly before the digits. Spaces alone keep
  // the old price and do not become 0; 99999 does not fit 16 bits, while -32768, the lowest value,
  // does.
  const struct {
    const char* typed;
    Int16 price;
  } cases[] = {{" 25 ", 25}, {"-5", -5}, {"+7", 7}, {"0", 0}, {"", 100},  {"  ", 100},  {"abc", 100},
               {"1a", 100},  {"+-5", 100}, {"- 5", 100}, {"99999", 100}, {"-32768", -32768}};
  for (const auto& c : cases) EXPECT_EQ(TypedPrice(c.typed, 100), c.price) << '"' << c.typed << '"';
  // The number is set right in three places with a space behind it, four characters in all, which
  // is the count of Backspaces the price tests use.
  EXPECT_EQ(PriceFieldText(5), "  5 ");
  EXPECT_EQ(PriceFieldText(-25), "-25 ");
}

TEST_F(Editing, ANameTypedInAPictureColumnMakesAPictureFact) {
  std::filesystem::copy_file(std::filesystem::path(VELTA_SOURCE_DATA_DIR) / "FL_AUT.PCX", drive_ / "FLA.PCX");
  // The line after the price names a picture, where text facts have "<>". Country 1 having a
  // picture here is what makes the column a picture column, although Бета's own fact is still
  // text.
  const std::string alphaFlag = "*\r\nФлаг\r\n20\r\nFLA\r\n \r\n";
  const std::string betaFlag = "*\r\nФлаг\r\n20\r\n<>\r\nнет\r\n";
  auto withFlag = [](const std::string& country, const std::string& flag) {
    // "**\r\n" is four bytes of ASCII, so cutting by size is right even though the rest of the
    // string is multi-byte UTF-8.
    return country.substr(0, country.size() - 4) + flag + "**\r\n";
  };
  drive_.WriteCp866(kFile, kHeader + withFlag(kAlpha, alphaFlag) + withFlag(kBeta, betaFlag));
  // Four Downs pass both language lines and the currency to reach the flag. The three Backspaces
  // clear "нет". FLB.PCX does not exist on the drive, so leaving the screen brings a warning that
  // takes an Enter.
  const auto r = Edit(kOpenFile + Menu(1) + Pick(2) + Keys("Down", 4) +  // Бета's flag
                      Keys("Backspace", 3) + Type("FLB") + "key Esc\n" +
                      "key Enter\n" +  // the warning
                      LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  // The typed name replaces the "<>" line, while the old value "нет" stays as the line below it.
  EXPECT_EQ(Saved(), kHeader + withFlag(kAlpha, alphaFlag) + withFlag(kBeta, "*\r\nФлаг\r\n20\r\nFLB\r\nнет\r\n"));
  EXPECT_TRUE(TextsWith(r.trace, "Не найден FLA.PCX").empty()) << "country 1's picture is there";
  EXPECT_EQ(TextsWith(r.trace, "Не найден FLB.PCX").size(), 1u);
}

TEST_F(Editing, AFactThatCountry1LacksIsATextFact) {
  // Альфа has one fact, so Бета's currency, fact 3, has no counterpart in country 1 to say that
  // the column holds pictures. It counts as text, and the long input is saved whole.
  const std::string shortAlpha = "Альфа\r\n*\r\nСтолица\r\n100\r\n<>\r\nАльфа-город\r\n**\r\n";
  drive_.WriteCp866(kFile, kHeader + shortAlpha + kBeta);
  const auto r = Edit(kOpenFile + Menu(1) + Pick(2) + Keys("Down", 3) + Type(" длиннее восьми букв") + "key Esc\n" +
                      LeaveSaving(true));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Saved(), kHeader + shortAlpha + Replaced(kBeta, "бета\r\n", "бета длиннее восьми букв\r\n"));
}

TEST_F(Editing, F10InTheMenuStartsTheMarkedEntry) {
  // Down marks the second entry, adding a country, and F10 starts it as Enter would. The first Esc
  // leaves the choice of a place, the second the new country's screen; the answer No then discards
  // it.
  const auto r = Edit(kOpenFile + "key Down\nkey F10\n" + "key Esc\nkey Esc\n" + LeaveSaving(false));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Выбеpи стpану. Новая стpана будет введена пеpед этим.").size(), 1u);
  EXPECT_EQ(Saved(), kThree);
}

// Eleven files give the list a scroll bar; with titles of 78 characters its
// window would be wider than the screen. The titles are cut to fit, with a
// mark, and the chosen file opens.
TEST(EditorStart, TheFileListFitsTheScreenWhateverTheTitles) {
  EditorDrive drive;
  // Each file's number replaces the first two characters, so the titles differ but keep a length
  // of 78.
  const std::string title(78, 'T');
  for (int n = 10; n <= 20; ++n)
    drive.WriteCp866("F" + std::to_string(n) + ".FAK", std::to_string(n) + title.substr(2) + "\r\n*\r\nАльфа\r\n**\r\n");
  for (const char* screen : {"EGA", "CGA"}) {
    SCOPED_TRACE(screen);
    const auto r = testing::RunEditorProgram(drive, "key PgDn\nkey Enter\nkey Esc\nkey n\nkey Esc\nkey j\n", false, {screen});
    EXPECT_EQ(r.status, 0) << r.err;
    // The cut title is 2 + 71 + 3 = 76 characters, the last three being the mark.
    EXPECT_FALSE(TextsWith(r.trace, "20" + title.substr(2, 71) + "...").empty()) << "the last line, cut";
    EXPECT_TRUE(TextsWith(r.trace, title.substr(2)).empty()) << "no title whole";
    EXPECT_FALSE(TextsWith(r.trace, "Альфа").empty()) << "the last file opened";
  }
}

TEST_F(Editing, EscInTheFileListAsksToQuitAndNoShowsTheListAgain) {
  // The first question is answered No and the list returns; the second is answered Yes and ends
  // the program. Hence two questions and two drawings of the list.
  const auto r = Edit("key Esc\nkey n\nkey Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Ты хочешь закончить?").size(), 2u);
  EXPECT_EQ(TextsWith(r.trace, "Три страны").size(), 2u) << "the list shown twice";
}

TEST(EditorStart, TheEditorsOwnWarningColoursOnBothScreens) {
  EditorDrive drive;
  for (const char* adapter : {"--adapter=ega", "--adapter=cga"}) {
    BoxColours warning;
    // Filled inside the body, where graphics mode is on, and compared after the run, when the exit
    // procedures have been through.
    Word c0 = 0, c12 = 0, c14 = 0, c15 = 0;
    bool twoColours = false;
    testing::RunEditorPiece(
        drive, "",
        [&] {
          warning = WarningColours();
          c0 = LogicalColour(0), c12 = LogicalColour(12), c14 = LogicalColour(14), c15 = LogicalColour(15);
          twoColours = MaxColor() == 1;
        },
        {adapter});
    // The number of colours the screen really has decides here, not the name of the adapter. With
    // two colours frame and text share one, as there is no second to tell them apart from the
    // background.
    if (twoColours) {
      EXPECT_EQ(warning.frame, c15) << adapter;
      EXPECT_EQ(warning.text, c15) << adapter;
    } else {
      EXPECT_EQ(warning.frame, c14) << adapter;
      EXPECT_EQ(warning.text, c12) << adapter;
    }
    EXPECT_EQ(warning.back, c0) << adapter;
  }
}

TEST(EditorStart, EveryFactsFileIsListedAndTheOtherFloppyOnlyWhenNoneIsFound) {
  EditorDrive a;  // the current drive, a floppy
  testing::TempDir b;
  // Each drive letter is mapped to a folder of the test, with A: as the current drive.
  const std::vector<std::string> floppies = {"--drive=A=" + a.path(), "--drive=B=" + b.path(), "--current-drive=A"};
  // `b` is a plain folder whose Write stores bytes as they are, so the text is converted to the
  // code page first.
  b.Write("AFRIKA.FAK", FromUtf8("Африка\r\n*\r\nАльфа\r\n**\r\n"));
  a.WriteCp866("OCEANIA.FAK", "Океания\r\n*\r\nАльфа\r\n**\r\n");
  auto r = testing::RunEditorProgram(a, "key Esc\nkey j\n", false, floppies);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(TextsWith(r.trace, "Океания").empty()) << "a name the game does not offer";
  EXPECT_TRUE(TextsWith(r.trace, "Африка").empty()) << "no switch after a file was found";

  // Now A: has no facts file left, which is the case in which the editor turns to B:.
  std::filesystem::remove(a / "OCEANIA.FAK");
  // The file of B: is opened, changed and saved there.
  r = testing::RunEditorProgram(a, kOpenFile + Menu(1) + Pick(1) + Type("!") + "key Esc\n" + LeaveSaving(true), false,
                                floppies);
  EXPECT_EQ(r.status, 0) << r.err;
  // This country has no facts, so the field opens on its name and "!" goes there.
  EXPECT_EQ(ToUtf8(b.Read("AFRIKA.FAK")), "Африка\r\n*\r\nАльфа!\r\n**\r\n");
  EXPECT_FALSE(b.Exists("AFRIKA.BAK"));
}

TEST(EditorStart, WithoutAFactsFileTheWarningAndTheQuitQuestion) {
  EditorDrive drive;
  // Enter closes the warning; the quit question follows without a file list in between.
  const auto r = testing::RunEditorProgram(drive, "key Enter\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Не найден файл данных").size(), 1u);
  EXPECT_EQ(TextsWith(r.trace, "Ты хочешь закончить?").size(), 1u);
}

TEST_F(Editing, AFailedSaveIsReportedAndLeavesTheFile) {
  // A folder under the backup's name keeps the save from making its backup, so it fails before the
  // facts file is touched.
  drive_.MakeDir("EUROPA.BAK");
  // These are the keys of LeaveSaving(true) with one more Enter in the middle for the notice.
  const auto r = Edit(kOpenFile + Menu(1) + Pick(1) + Type("!") + "key Esc\nkey Esc\nkey j\n"
                      "key Enter\n"  // the notice
                      "key Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Сохpанить не удалось").size(), 1u);
  EXPECT_EQ(Saved(), kThree);
}

TEST_F(Editing, TheCloseButton) {
  // `asked` says whether the save question must appear. It does exactly when a file is open and
  // changed, and a change still in the open field counts.
  const struct {
    const char* what;
    std::string script;
    bool asked;
    std::string file;
  } cases[] = {
      {"without a file it ends at once", "close\n", false, kThree},
      {"yes saves", kOpenFile + Menu(1) + Pick(1) + Type("!") + "close\nkey j\n", true,
       Replaced(kThree, "Альфа-город", "Альфа-город!")},
      {"no leaves the file", kOpenFile + Menu(1) + Pick(1) + Type("!") + "close\nkey n\n", true, kThree},
      {"an unchanged file ends at once", kOpenFile + Menu(1) + Pick(1) + "close\n", false, kThree},
  };
  for (const auto& c : cases) {
    // Written anew for each case, because the one that answers Yes leaves a changed file behind.
    drive_.WriteCp866(kFile, kThree);
    const auto r = Edit(c.script);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(TextsWith(r.trace, "Ты хочешь сохpанить изменения?").size(), c.asked ? 1u : 0u) << c.what;
    EXPECT_EQ(Saved(), c.file) << c.what;
  }
}

TEST_F(Editing, WhenTheSaveAfterTheCloseButtonFailsTheEditingGoesOn) {
  drive_.MakeDir("EUROPA.BAK");
  // The failed save cancels the closing: the field keeps its text and cursor, so "?" lands behind
  // "!". The rest leaves the screen, answers No to saving and quits.
  const auto r = Edit(kOpenFile + Menu(1) + Pick(1) + Type("!") + "close\nkey j\n" +
                      "key Enter\n" +  // the notice; the field is edited on
                      Type("?") + "key Esc\n" + "key Esc\nkey n\nkey Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Сохpанить не удалось").size(), 1u);
  // Shows that the unsaved input survived the failure and editing went on from it.
  EXPECT_FALSE(TextsWith(r.trace, "Альфа-город!?").empty());
  EXPECT_EQ(Saved(), kThree);
}

TEST_F(Editing, TheGamePlaysTheSavedFileWithoutTheHiddenFact) {
  Edit(kOpenFile + Menu(4) + "key Down\nkey Enter\nkey Esc\n" + LeaveSaving(true));
  // The title, the data game, the file, one player; then leave the turn,
  // see the reveal, and quit.
  const auto r = platform::RunInProcess(VeltaProgram(), {"--no-mouse", "--data-dir=" + drive_.path()},
                                        "key Enter\nkey Down\nkey Enter\nkey Enter\nkey Enter\n"
                                        "key Esc\nkey j\nkey Enter\nkey Esc\nkey Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The two shown labels prove that the game got as far as the facts; otherwise the checks for the
  // missing language would pass on a run that showed none.
  EXPECT_FALSE(TextsWith(r.trace, "Столица").empty());
  EXPECT_FALSE(TextsWith(r.trace, "Валюта").empty());
  EXPECT_TRUE(TextsWith(r.trace, "Язык").empty());
  EXPECT_TRUE(TextsWith(r.trace, "и ещё один").empty());
}

}  // namespace
}  // namespace velta
