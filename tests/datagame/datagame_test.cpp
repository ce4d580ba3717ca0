// The data game as players play it, by keys, over small facts files of the
// tests' own: buying, guessing, money running out, quitting, several
// players with the results table and a repeated game, and the choice of
// the facts file with the one-time drive switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/velta_main.h"
#include "platform/codepage.h"
#include "platform/run.h"
#include "tests/support/game_run.h"
#include "tests/support/image_questions.h"
#include "tests/support/png_reader.h"

namespace velta {
namespace {

using testing::GameDrive;
using testing::TempDir;
using testing::TextsWith;
using testing::TracedText;

// A facts file of countries with the same five facts: one dearer than the
// money, one costing it all, one for 400, one for 10 and one for 50.
std::string MoneyFile(const std::vector<std::string>& names) {
  std::string f = "Деньги\r\n*\r\n";
  for (const std::string& n : names) {
    f += n + "\r\n";
    f += "*\r\nДорого\r\n600\r\n<>\r\nдорогое " + n + "\r\n";
    f += "*\r\nВсё\r\n500\r\n<>\r\nвсё сразу\r\n";
    f += "*\r\nПочти всё\r\n400\r\n<>\r\nпочти всё\r\nи вторая строка\r\n";
    f += "*\r\nМелочь\r\n10\r\n<>\r\nмелочь\r\n";
    f += "*\r\nПолсотни\r\n50\r\n<>\r\nполсотни\r\n**\r\n";
  }
  return f;
}

// Keys of the title and the main menu's second choice; then the file list
// and the number of players follow.
const std::string kToFileList = "key Enter\nkey Down\nkey Enter\n";
// From the file list back to the end of the program.
const std::string kLeave = "key Esc\nkey Esc\nkey j\n";

platform::RunResult Play(const GameDrive& c, const std::string& script, std::vector<std::string> args = {}) {
  args.push_back("--no-mouse");
  args.push_back("--data-dir=" + c.path());
  return platform::RunInProcess(VeltaProgram(), args, script);
}

// Index in the trace's texts of the first one holding `text`, or -1.
int Position(const std::string& trace, const std::string& text) {
  const auto texts = testing::TracedTexts(trace);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].s.find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The country hidden in the first turn over `file`: the players quit at
// once, which reveals it as the facts window's title.
std::string FirstHiddenCountry(const GameDrive& c, const std::vector<std::string>& names) {
  const auto r = Play(c, kToFileList + "key Enter\nkey Enter\nkey Esc\nkey j\nkey Enter\n" + kLeave);
  for (const std::string& n : names)
    for (const TracedText& t : TextsWith(r.trace, n))
      if (t.s.rfind(n, 0) == 0 && t.s.find("дорогое") == std::string::npos) return n;
  return "";
}

TEST(DataGame, OnePlayerBuysAFactGuessesRightAndDeclinesAnotherGame) {
  GameDrive c;
  c.WriteCp866("EUROPA.FAK",
               "Одна страна\r\n*\r\nАльфа\r\n*\r\nСтолица\r\n10\r\n<>\r\nАльфа-город\r\n*\r\nЯзык\r\n20\r\n<>\r\n"
               "альфийский\r\n**\r\n");
  const auto r = Play(c, kToFileList +
                             "key Enter\nkey Enter\n"     // the file, one player
                             "key Enter\n"                // buy the capital
                             "key PgDn\nkey Enter\n"      // guess
                             "key Enter\nkey Enter\n"     // Альфа, the note
                             "key Enter\nkey n\n" +       // the reveal, no more
                             kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(TextsWith(r.trace, "Одна страна").empty()) << "the title in the list and as the heading";
  EXPECT_FALSE(TextsWith(r.trace, "Осталось денег: 500").empty());
  EXPECT_LT(Position(r.trace, "Альфа-город"), Position(r.trace, "Пpавильный ответ!"));
  EXPECT_FALSE(TextsWith(r.trace, "Осталось денег: 490").empty());
  EXPECT_GT(Position(r.trace, "альфийский"), Position(r.trace, "Пpавильный ответ!")) << "revealed at the end";
  EXPECT_EQ(TextsWith(r.trace, "Хочешь повтоpить игpу?").size(), 1u);
  EXPECT_EQ(TextsWith(r.trace, "V E L T A").size(), 1u);
}

TEST(DataGame, MoneyRules) {
  GameDrive c;
  const std::vector<std::string> names = {"Альфа", "Бета"};
  c.WriteCp866("AFRIKA.FAK", MoneyFile(names));
  const std::string hidden = FirstHiddenCountry(c, names);
  ASSERT_FALSE(hidden.empty());
  // The answers are listed Альфа, Бета: Down reaches the wrong one when
  // Альфа is hidden.
  const std::string wrong = hidden == "Альфа" ? "key Down\nkey Enter\n" : "key Enter\n";
  const std::string right = hidden == "Альфа" ? "key Up\nkey Enter\n" : "key Down\nkey Enter\n";
  const std::string start = kToFileList + "key Enter\nkey Enter\n";

  // Too dear, then all the money, then nothing left; a wrong guess at 0.
  auto r = Play(c, start +
                       "key Enter\nkey Enter\n"            // too dear, the warning
                       "key Enter\n"                       // "Всё" for 500
                       "key Enter\nkey Enter\n"            // "Почти всё" with 0 left, the warning
                       "key PgDn\nkey Enter\n" + wrong +   // a wrong guess
                       "key Enter\nkey Enter\nkey n\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  const int tooDear = Position(r.trace, "ПуФакт слишком доpог.");
  const int broke = Position(r.trace, "Деньги кончились");
  ASSERT_GE(tooDear, 0);
  EXPECT_GT(Position(r.trace, "всё сразу"), tooDear);
  EXPECT_GE(Position(r.trace, "Осталось денег: 0"), 0) << "exactly the money left can be spent";
  EXPECT_GE(Position(r.trace, "У тебя не осталось денег, но ты можешь угадать ответ"), 0);
  ASSERT_GE(broke, 0);
  EXPECT_GT(Position(r.trace, "дорогое"), broke) << "a refused fact stays hidden until the reveal";
  EXPECT_EQ(Position(r.trace, "Пpавильный ответ!"), -1);

  // A wrong guess with 100 left costs 100 and the turn goes on.
  r = Play(c, start +
                  "key Down\nkey Down\nkey Enter\n"     // "Почти всё" for 400
                  "key PgDn\nkey Enter\n" + wrong +     // wrong: 100 taken
                  "key Enter\n"                          // the note
                  "key PgDn\nkey Enter\n" + right +     // then right
                  "key Enter\nkey Enter\nkey n\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  const int cost = Position(r.trace, "Ошибочный ответ...  Это обошлось в  100 pуб.");
  ASSERT_GE(cost, 0);
  EXPECT_GT(Position(r.trace, "Пpавильный ответ!"), cost);
  EXPECT_FALSE(TextsWith(r.trace, "Осталось денег: 0").empty());
  EXPECT_EQ(Position(r.trace, "Деньги кончились"), -1);
  EXPECT_FALSE(TextsWith(r.trace, "и вторая строка").empty()) << "the second line of a two-line fact";

  // A wrong guess with 50 left takes the rest and ends the turn.
  r = Play(c, start +
                  "key Down\nkey Down\nkey Enter\n"         // "Почти всё" for 400
                  "key Down\nkey Down\nkey Down\nkey Enter\n"  // "Полсотни" for 50
                  "key PgDn\nkey Enter\n" + wrong +
                  "key Enter\nkey Enter\nkey n\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(TextsWith(r.trace, "Осталось денег: 50").empty());
  EXPECT_GE(Position(r.trace, "Деньги кончились"), 0);
  EXPECT_FALSE(TextsWith(r.trace, "Осталось денег:0").empty()) << "the status line at the moment the money runs out";
}

TEST(DataGame, EscInTheAnswersTakesNoMoneyAndQuittingRevealsTheFacts) {
  GameDrive c;
  c.WriteCp866("ASIEN.FAK", MoneyFile({"Альфа", "Бета"}));
  const auto r = Play(c, kToFileList + "key Enter\nkey Enter\n"
                                       "key PgDn\nkey Enter\nkey Esc\n"  // the answers, left
                                       "key Esc\nkey j\n"                 // leave the game
                                       "key Enter\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Осталось денег: 500").size(), 2u) << "before and after the answer list";
  EXPECT_TRUE(TextsWith(r.trace, "Ошибочный").empty());
  EXPECT_FALSE(TextsWith(r.trace, "Ты хочешь закончить?").empty());
  for (const char* value : {"всё сразу", "почти всё", "мелочь"}) EXPECT_FALSE(TextsWith(r.trace, value).empty()) << value;
}

TEST(DataGame, ThreePlayersGetThreeCountriesTheResultsAndAnotherGame) {
  GameDrive c;
  const std::vector<std::string> names = {"Альфа", "Бета", "Гамма"};
  c.WriteCp866("AMERIKA.FAK", MoneyFile(names));
  // Each turn: "Всё" for 500, one guess (right, or wrong with nothing
  // left), the note, the reveal.
  const std::string turn = "key Down\nkey Enter\nkey PgDn\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  const auto r = Play(c, kToFileList + "key Enter\nkey Right\nkey Right\nkey Enter\n" +  // three players
                             turn + "key Enter\n" + turn + "key Enter\n" + turn +      // with the calls
                             "key Enter\n"                                             // the results
                             "key j\n"                                                 // once more
                             "key Esc\nkey j\nkey Enter\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Сейчас вступает игpок N 2").size(), 1u);
  EXPECT_EQ(TextsWith(r.trace, "Сейчас вступает игpок N 3").size(), 1u);
  // The hidden country of each turn is the facts window's title at its end.
  std::vector<std::string> hidden;
  for (const TracedText& t : testing::TracedTexts(r.trace))
    for (const std::string& n : names)
      if (t.s.rfind(n, 0) == 0 && t.s.find_first_not_of(' ', n.size()) == std::string::npos) hidden.push_back(n);
  ASSERT_GE(hidden.size(), 3u);
  std::vector<std::string> firstThree(hidden.begin(), hidden.begin() + 3);
  std::sort(firstThree.begin(), firstThree.end());
  EXPECT_EQ(firstThree, names) << "every country once in the first three turns";

  EXPECT_EQ(TextsWith(r.trace, " Pезультат ").size(), 1u);
  EXPECT_EQ(TextsWith(r.trace, "Игpок Веpно/Ошибочно Деньги  Ответ").size(), 1u);
  for (const char* row : {"   1   ", "   2   ", "   3   "}) {
    const auto rows = TextsWith(r.trace, row);
    ASSERT_FALSE(rows.empty()) << row;
    EXPECT_NE(rows.front().s.find("     0   "), std::string::npos) << rows.front().s;
  }
  EXPECT_EQ(TextsWith(r.trace, "Хотите повтоpить игpу?").size(), 1u);
  // The repeated game starts again with player 1 and 500 roubles.
  EXPECT_EQ(TextsWith(r.trace, "Игpок N 1   Осталось денег: 500").size(), 2u);
}

// With --speak the hidden country is said whenever it is revealed: at the
// end of each turn and on quitting, in that order; the pronunciation table
// of the data folder gives the text said for a name, a bad line of it is
// reported and left out. Nothing else of the run changes.
TEST(DataGame, SpeechSaysTheHiddenCountryWhenRevealed) {
  GameDrive c;
  const std::vector<std::string> names = {"Альфа", "Бета", "Гамма"};
  c.WriteCp866("AMERIKA.FAK", MoneyFile(names));
  c.WriteCp866("SPEECH.TXT", "; names said otherwise\r\nБета = Бэ'та\r\nГамма\r\n\r\nБета=другая\r\n");
  const std::string turn = "key Down\nkey Enter\nkey PgDn\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  const std::string script = kToFileList + "key Enter\nkey Right\nkey Right\nkey Enter\n" + turn + "key Enter\n" +
                             turn + "key Enter\n" + turn + "key Enter\nkey j\n" +
                             "key Esc\nkey j\nkey Enter\n" + kLeave;  // the fourth turn left
  const auto r = Play(c, script, {"--speak"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Each name is said as the facts window takes it as its title.
  const auto spoken = testing::SpokenNames(r.trace);
  ASSERT_EQ(spoken.size(), 4u);
  for (const testing::SpokenName& n : spoken) {
    const std::size_t before = r.trace.rfind("{\"t\"", n.at - 1);
    const auto title = testing::TracedTexts(r.trace.substr(before, n.at - before));
    ASSERT_EQ(title.size(), 1u) << n.s;
    EXPECT_EQ(testing::imagegame::Trimmed(title[0].s), n.s);
    EXPECT_EQ(n.say, n.s == "Бета" ? "Бэ'та" : "") << n.s;
  }
  std::vector<std::string> firstThree = {spoken[0].s, spoken[1].s, spoken[2].s};
  std::sort(firstThree.begin(), firstThree.end());
  EXPECT_EQ(firstThree, names) << "one for each turn of the first game";
  const std::string table = c.path() + "/SPEECH.TXT";
  EXPECT_EQ(r.err, "VELTA: " + table + " line 3: expected NAME=TEXT; the line is left out\n"
                   "VELTA: " + table + " line 5: the name is already in the table; the line is left out\n");

  const auto silent = Play(c, script);
  EXPECT_EQ(silent.err, "") << "the table is read only with --speak";
  EXPECT_EQ(testing::WithoutSpeech(r.trace), silent.trace);
}

TEST(DataGame, LeavingThePlayerCountLoadsNothing) {
  GameDrive c;
  c.WriteCp866("EUROPA.FAK", MoneyFile({"Альфа"}));
  const auto r = Play(c, kToFileList + "key Enter\nkey Esc\nkey Esc\nkey j\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(TextsWith(r.trace, " Количество игpающих ").empty());
  EXPECT_TRUE(TextsWith(r.trace, "Купи факты").empty());
  EXPECT_EQ(TextsWith(r.trace, "Игpа с изобpажениями").size(), 2u) << "the main menu again";
}

TEST(DataGame, OnlyTheFourFactsFilesAreOfferedInOrderOfTheirTitles) {
  GameDrive c;
  c.WriteCp866("europa.fak", "Яблоко\r\n*\r\nАльфа\r\n**\r\n");
  c.WriteCp866("AFRIKA.FAK", "Апельсин\r\n*\r\nАльфа\r\n**\r\n");
  c.WriteCp866("OCEANIA.FAK", "Банан\r\n*\r\nАльфа\r\n**\r\n");
  const auto r = Play(c, kToFileList + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_LT(Position(r.trace, "Апельсин"), Position(r.trace, "Яблоко"));
  EXPECT_GE(Position(r.trace, "Апельсин"), 0);
  EXPECT_EQ(Position(r.trace, "Банан"), -1);
}

TEST(DataGame, FactsFilesAreLookedForOnTheOtherFloppyOnceNotOnAFixedDisk) {
  GameDrive a;  // the current drive: fonts and adapter files, no facts
  TempDir b;
  b.Write("AFRIKA.FAK", FromUtf8(MoneyFile({"Альфа"})));
  b.Write("EAFRIKA.PCX", a.Read("KvEga.Com"));  // a heading picture that is no picture
  const auto floppy = Play(a, kToFileList + "key Enter\nkey Enter\nkey Esc\nkey j\nkey Enter\n" + kLeave,
                           {"--drive=A=" + a.path(), "--drive=B=" + b.path(), "--current-drive=A"});
  EXPECT_EQ(floppy.status, 0) << floppy.err;
  EXPECT_FALSE(TextsWith(floppy.trace, "Деньги").empty()) << "the title of B:'s file";
  EXPECT_FALSE(TextsWith(floppy.trace, "Дорого").empty()) << "its facts loaded from B:";

  const auto fixed = Play(a, kToFileList + "key Enter\nkey Esc\nkey j\n");
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_EQ(TextsWith(fixed.trace, "Не найден файл данных").size(), 1u);
}

TEST(DataGame, ACountryWithMoreRowsThanTheFactsListIsRefusedAndTheListComesBack) {
  GameDrive c;
  // Sixteen facts, the first four with two lines: fact 13 would stand on
  // row 17.
  std::string f = "Много строк\r\n*\r\nАльфа\r\n";
  for (int k = 1; k <= 16; ++k)
    f += "*\r\nФ" + std::to_string(k) + "\r\n10\r\n<>\r\nv\r\n" + (k <= 4 ? "w\r\n" : "");
  c.WriteCp866("EUROPA.FAK", f + "**\r\n");
  const auto r = Play(c, kToFileList + "key Enter\nkey Enter\n" + "key Enter\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsWith(r.trace, "Ошибка в файле данных ,   1   13 :").size(), 1u);
  EXPECT_TRUE(TextsWith(r.trace, "Купи факты").empty());
  EXPECT_EQ(TextsWith(r.trace, "Много строк").size(), 2u) << "the file list again";
}

TEST(DataGame, ATitleOf79IsCutWithAMarkInTheListAndWholeInTheHeading) {
  GameDrive c;
  const std::string title = "Страны Европы: столицы, языки, валюты, флаги и прочие факты обо всех них сразу!";
  ASSERT_EQ(FromUtf8(title).size(), 79u);
  c.WriteCp866("EUROPA.FAK", title + "\r\n*\r\nАльфа\r\n*\r\nФ\r\n10\r\n<>\r\nv\r\n**\r\n");
  const auto r = Play(c, kToFileList + "key Enter\nkey Enter\n" + "key Esc\nkey j\nkey Enter\n" + kLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string shown = ToUtf8(FromUtf8(title).substr(0, 75)) + "...";
  EXPECT_EQ(TextsWith(r.trace, shown).size(), 2u) << "the list, before and after the game";
  EXPECT_EQ(TextsWith(r.trace, " " + title + " ").size(), 1u) << "the heading";
}

// A country's name of 25 letters after "   Веpно  " makes the longest row of
// the results table: its last letter stands inside the window.
TEST(DataGame, TheResultsTableShowsAnAnswerOf25LettersWhole) {
  GameDrive c;
  const std::string name = "Республика Тринидад и Тоб";
  ASSERT_EQ(FromUtf8(name).size(), 25u);
  c.WriteCp866("EUROPA.FAK", "Одна страна\r\n*\r\n" + name + "\r\n*\r\nФ\r\n10\r\n<>\r\nv\r\n**\r\n");
  TempDir snaps;
  // Two players, both guess the only country.
  const std::string turn = "key PgDn\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
  const auto r = Play(c, kToFileList + "key Enter\nkey Right\nkey Enter\n" + turn + "key Enter\n" + turn +
                             "snap results\nkey Enter\nkey n\n" + kLeave,
                      {"EGA", "--snapshots=" + snaps.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto rows = TextsWith(r.trace, "Веpно      500   " + name);
  ASSERT_EQ(rows.size(), 2u);
  const auto shot = testing::ReadSnapshot(snaps / "results.png");
  ASSERT_TRUE(shot);
  // The colours in the cell of character n (from 0) of the first row, on
  // the band of its letters.
  const int cell = 8, length = static_cast<int>(FromUtf8(rows[0].s).size());
  auto coloursOf = [&](int n) {
    std::vector<std::uint32_t> colours;
    for (int x = rows[0].x + n * cell; x < rows[0].x + (n + 1) * cell; ++x)
      for (int y = rows[0].y - 2; y < rows[0].y + 9; ++y)
        if (std::find(colours.begin(), colours.end(), shot->At(x, y)) == colours.end()) colours.push_back(shot->At(x, y));
    return colours;
  };
  const std::uint32_t back = shot->At(rows[0].x + 1, rows[0].y + 2);  // the leading blanks
  auto last = coloursOf(length - 1);
  EXPECT_NE(std::find(last.begin(), last.end(), back), last.end()) << "the last cell lies in the window";
  EXPECT_GE(last.size(), 2u) << "and holds a letter";
  auto first = coloursOf(length - 25);
  std::sort(first.begin(), first.end());
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, first) << "in the colours of the first letter";
}

}  // namespace
}  // namespace velta
