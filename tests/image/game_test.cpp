// The image game as players play it, by keys and with the mouse, over a
// small map of the tests' own: five countries (one with an island, one
// marked "*", one marked "+"), a task of two countries, a broken coordinate
// file and a map set without its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "driver/picture.h"
#include "game/image/answers.h"
#include "game/image/mapset_choice.h"
#include "game/image/marking.h"
#include "game/image/play.h"
#include "game/image/state.h"
#include "game/velta_main.h"
#include "lib/lists/selection.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/run.h"
#include "tests/support/game_run.h"
#include "tests/support/image_questions.h"
#include "tests/support/png_reader.h"

namespace velta {
namespace {

using testing::GameDrive;
using testing::TextsWith;
using testing::SpokenNames;
using testing::SpokenTexts;
using testing::TracedText;
using namespace testing::imagegame;

// Table order of the test map (sorted by name).
const std::vector<std::string> kNames = {"Альфа", "Бета", "Гамма", "Дельта", "Эпсилон"};

// Where each country's first point lies in the map window, as in TEST.KOR.
struct Spot {
  int x, y;
};
const Spot kSpots[] = {{10, 36}, {31, 36}, {52, 36}, {15, 12}, {40, 5}};

constexpr int kMapWidth = 64, kMapHeight = 48;

// The map: three countries in the upper half, Дельта with an island and the
// sea in the lower half, every area surrounded by border lines. On the
// two-colour screen every area is black and the borders white.
std::string MapPicture(bool twoColour) {
  const Byte border = twoColour ? 1 : 0;
  auto colour = [twoColour](Byte c) { return twoColour ? Byte{0} : c; };
  std::vector<Byte> px(kMapWidth * kMapHeight, colour(1));
  auto at = [&](int x, int row) -> Byte& { return px[row * kMapWidth + x]; };
  auto fill = [&](int x1, int x2, int r1, int r2, Byte c) {
    for (int r = r1; r <= r2; ++r)
      for (int x = x1; x <= x2; ++x) at(x, r) = c;
  };
  fill(0, 63, 0, 47, border);
  fill(1, 20, 1, 22, colour(2));   // Альфа
  fill(22, 41, 1, 22, colour(3));  // Бета
  fill(43, 62, 1, 22, colour(4));  // Гамма
  fill(1, 30, 24, 46, colour(5));  // Дельта
  fill(32, 62, 24, 46, colour(1)); // the sea
  fill(50, 58, 30, 38, colour(5)); // Дельта's island
  for (int r = 29; r <= 39; ++r) at(49, r) = at(59, r) = border;
  for (int x = 49; x <= 59; ++x) at(x, 29) = at(x, 39) = border;
  const std::vector<Byte> file = twoColour ? driver::WritePcx2(kMapWidth, kMapHeight, px)
                                           : driver::WritePcx16(kMapWidth, kMapHeight, px, driver::kEgaPalette);
  return std::string(file.begin(), file.end());
}

const char* const kHeader = "0\r\n0\r\n130\r\n100\r\n";

// The drive of the tests: the test map set for both screens ("Тестовая
// карта", tasks TEST, PAIR, BROKEN and NOSIZE) and "Без картинки" (EGAAFR, whose
// picture is missing), which the list shows first.
struct MapDrive : GameDrive {
  explicit MapDrive(bool pointerPictures = true) {
    if (pointerPictures)
      for (const char* file : {"Pil.Pcc", "Punkt.Pcc"})
        std::filesystem::copy_file(std::filesystem::path(VELTA_SOURCE_DATA_DIR) / file, *this / file);
    const char* tasks =
        "\r\n\r\nTEST{Пять стран}\r\nPAIR{Две страны}\r\nBROKEN {Испорченный файл}\r\nNOSIZE{Окно без размера}\r\n";
    WriteCp866("EGAEUR.KAR", std::string("Тестовая карта\r\nEGA") + tasks);
    WriteCp866("CGAEUR.KAR", std::string("Тестовая карта\r\nCGA") + tasks);
    WriteCp866("EGAAFR.KAR", "Без картинки\r\nEGA\r\n\r\nTEST{Пять стран}\r\n");
    Write("EGAEUR.PCX", MapPicture(false));
    Write("CGAEUR.PCX", MapPicture(true));
    WriteCp866("TEST.KOR", std::string(kHeader) +
                               "{Пять стран, не по порядку}\r\n"
                               "02+Эпсилон x: 40 y:  5\r\n"
                               "01 Гамма x: 52 y: 36\r\n"
                               "01*Бета x: 31 y: 36\r\n"
                               "02 Дельта x: 15 y: 12 x: 54 y: 13\r\n"
                               "01 Альфа x: 10 y: 36\r\n");
    WriteCp866("PAIR.KOR", std::string(kHeader) + "01 Альфа x: 10 y: 36\r\n01 Бета x: 31 y: 36\r\n");
    WriteCp866("BROKEN.KOR", std::string(kHeader) + "01 Альфа x:10 y: 36\r\n");
    WriteCp866("NOSIZE.KOR", "0\r\n0\r\n0\r\n0\r\n01 Альфа x: 10 y: 36\r\n01 Бета x: 31 y: 36\r\n01 Гамма x: 52 y: 36\r\n");
  }
};

// Title, the main menu's first choice, "Тестовая карта", its first task.
const std::string kToModes = "key Enter\nkey Enter\nkey Down\nkey Enter\nkey Enter\n";
const std::string kEasyKeys = "key Enter\n", kHardKeys = "key Right\nkey Enter\n";
const std::string kTrainingKeys = "key Right\nkey Right\nkey Enter\n";
// From the map set list to the end of the program.
const std::string kLeave = "key Esc\nkey Esc\nkey j\n";

platform::RunResult Play(const MapDrive& c, const std::string& script, std::vector<std::string> args) {
  args.push_back("--data-dir=" + c.path());
  // After the title, the pointer out of the way of the lists, which follow it.
  const std::string title = "key Enter\n";
  EXPECT_EQ(script.rfind(title, 0), 0u);
  return platform::RunInProcess(VeltaProgram(), args, title + "move 5 195\nwait 20\n" + script.substr(title.size()));
}

int Count(const std::string& trace, const std::string& text) { return static_cast<int>(TextsWith(trace, text).size()); }

// A whole game, or part of one: a first run in which the player always takes
// the first name shows which countries come in which order (a scripted run
// draws the same every time), and a second run answers `answered` of them
// by the pattern, right where it holds "r", and then leaves the game.
TEST(ImageGame, PlayedToTheEndOrLeftTheReviewListsTheMissedInTableOrder) {
  MapDrive c;
  const struct {
    const char* what;
    const char* screen;
    bool hard;
    std::string pattern;  // one letter per question: r right, w wrong
  } cases[] = {
      {"easy, all right", "EGA", false, "rrrrr"},
      {"easy, mixed", "EGA", false, "wrwrr"},
      {"hard, mixed", "EGA", true, "rwwrw"},
      {"easy on 640x200", "CGA", false, "rrwwr"},
      {"hard on 640x200", "CGA", true, "wwwww"},
      {"hard, left after two", "EGA", true, "rw"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<std::string> args = {k.screen, "--no-mouse"};
    const std::string mode = k.hard ? kHardKeys : kEasyKeys;
    std::string probe = kToModes + mode;
    for (std::size_t i = 0; i < kNames.size(); ++i) probe += "key Enter\nkey Enter\n";
    const auto first = Play(c, probe + "key Enter\nkey Esc\n" + kLeave, args);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<Question> questions = QuestionsOf(first.trace, kNames);
    ASSERT_EQ(questions.size(), kNames.size());
    std::set<std::string> asked;
    for (const Question& q : questions) {
      asked.insert(q.asked);
      if (!k.hard) {
        ASSERT_EQ(q.offered.size(), 3u) << q.asked;
        EXPECT_NE(std::find(q.offered.begin(), q.offered.end(), q.asked), q.offered.end());
      }
    }
    EXPECT_EQ(asked.size(), kNames.size()) << "each country once";

    std::string script = kToModes + mode;
    std::vector<std::string> missed;
    int right = 0;
    for (std::size_t i = 0; i < k.pattern.size(); ++i) {
      const bool r = k.pattern[i] == 'r';
      script += Answer(k.hard, questions[i], kNames, r);
      right += r;
      if (!r) missed.push_back(questions[i].asked);
    }
    const bool whole = k.pattern.size() == kNames.size();
    if (!whole) script += "key Esc\nkey j\n";
    script += right == static_cast<int>(k.pattern.size()) ? "key Enter\n" : "key Enter\nkey Esc\n";
    const auto r = Play(c, script + kLeave, args);
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> verdicts;
    for (const TracedText& t : testing::TracedTexts(r.trace))
      if (t.s == kRight || t.s.rfind(kWrong, 0) == 0) verdicts.push_back(t.s);
    ASSERT_EQ(verdicts.size(), k.pattern.size());
    for (std::size_t i = 0; i < k.pattern.size(); ++i)
      EXPECT_EQ(verdicts[i], k.pattern[i] == 'r' ? kRight : kWrong + questions[i].asked) << i;

    const int wrong = static_cast<int>(k.pattern.size()) - right;
    if (wrong == 0) {
      EXPECT_EQ(Count(r.trace, "Ты был пpав во всем!"), 1);
      EXPECT_EQ(Count(r.trace, "Упущено"), 0);
    } else {
      EXPECT_EQ(Count(r.trace, "Веpно: " + std::to_string(right) + "  Невеpно: " + std::to_string(wrong)), 1);
      std::sort(missed.begin(), missed.end(), [](auto& a, auto& b) { return IndexOf(kNames, a) < IndexOf(kNames, b); });
      // The whole title, above names shorter than it.
      EXPECT_EQ(NamesListedAfter(r.trace, "Упущено", kNames), missed);
    }
    EXPECT_EQ(Count(r.trace, "Тестовая карта"), 3) << "the map set list twice and the map window's title once";
  }
}

// With --speak the names the game reveals are said in the order revealed:
// after each verdict (once, after the verdict is drawn), then each missed
// country looked at in the review; in the training each country chosen.
// Speech changes nothing else of the run, and without --speak nothing is
// said.
TEST(ImageGame, SpeechSaysEachRevealedNameInOrder) {
  MapDrive c;
  const std::vector<std::string> args = {"EGA", "--no-mouse"};
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard" : "easy");
    const std::string mode = hard ? kHardKeys : kEasyKeys;
    std::string probe = kToModes + mode;
    for (std::size_t i = 0; i < kNames.size(); ++i) probe += "key Enter\nkey Enter\n";
    const auto first = Play(c, probe + "key Enter\nkey Esc\n" + kLeave, args);
    const std::vector<Question> questions = QuestionsOf(first.trace, kNames);
    ASSERT_EQ(questions.size(), kNames.size());

    const std::string pattern = "wrwrr";
    std::string script = kToModes + mode;
    std::vector<std::string> expected, missed;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      script += Answer(hard, questions[i], kNames, pattern[i] == 'r');
      expected.push_back(questions[i].asked);
      if (pattern[i] == 'w') missed.push_back(questions[i].asked);
    }
    std::sort(missed.begin(), missed.end(), [](auto& a, auto& b) { return IndexOf(kNames, a) < IndexOf(kNames, b); });
    expected.insert(expected.end(), missed.begin(), missed.end());
    // The note of the score, both missed countries looked at, the list left.
    script += "key Enter\nkey Enter\nkey Enter\nkey Down\nkey Enter\nkey Enter\nkey Esc\n" + kLeave;

    std::vector<std::string> speaking = args;
    speaking.push_back("--speak");
    const auto spoken = Play(c, script, speaking);
    const auto silent = Play(c, script, args);
    ASSERT_EQ(spoken.status, 0) << spoken.err;
    EXPECT_EQ(spoken.err, "");
    EXPECT_EQ(SpokenTexts(spoken.trace), expected);
    EXPECT_TRUE(SpokenNames(silent.trace).empty());
    EXPECT_EQ(testing::WithoutSpeech(spoken.trace), silent.trace);

    // Each verdict's name after the verdict's text, before the next text.
    const auto names = SpokenNames(spoken.trace);
    std::size_t verdict = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const std::string shown = pattern[i] == 'r' ? kRight : kWrong + questions[i].asked;
      verdict = spoken.trace.find(platform::JsonString(shown), i == 0 ? 0 : verdict + 1);
      ASSERT_NE(verdict, std::string::npos) << shown;
      EXPECT_GT(names[i].at, verdict) << i;
      EXPECT_LT(names[i].at, spoken.trace.find("\"ev\":\"text\"", verdict)) << i;
    }
  }
  // The training: Гамма and Альфа chosen.
  const auto r = Play(c, kToModes + kTrainingKeys + "key Down\nkey Down\nkey Enter\nkey Enter\nkey Up\nkey Up\n"
                             "key Enter\nkey Enter\nkey Esc\n" + kLeave, {"EGA", "--no-mouse", "--speak"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(SpokenTexts(r.trace), (std::vector<std::string>{"Гамма", "Альфа"}));
}

// What sox measures of a sound file.
struct SoundFigures {
  double seconds = 0, rms = 0;
  int rate = 0;
};
SoundFigures Measure(const std::string& file) {
  SoundFigures f;
  const std::string command = "sox '" + file + "' -n stat 2>&1; soxi -r '" + file + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return f;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::sscanf(line, "Length (seconds): %lf", &f.seconds);
    std::sscanf(line, "RMS amplitude: %lf", &f.rms);
    if (std::isdigit(static_cast<unsigned char>(line[0]))) f.rate = std::atoi(line);
  }
  ::pclose(pipe);
  return f;
}

// --speak-wav writes what would be heard, one WAV file for each name in
// the order said: Russian speech of a plausible length, never silent.
TEST(ImageGame, SpeechToWavFilesHoldsEachNameSaid) {
  MapDrive c;
  testing::TempDir out;
  const std::string folder = out / "said";
  const auto r = Play(c, kToModes + kTrainingKeys + "key Down\nkey Down\nkey Enter\nkey Enter\nkey Down\nkey Down\n"
                             "key Enter\nkey Enter\nkey Esc\n" + kLeave,
                      {"EGA", "--no-mouse", "--speak-wav=" + folder});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(SpokenTexts(r.trace), (std::vector<std::string>{"Гамма", "Эпсилон"}));
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files, (std::vector<std::string>{"001.wav", "002.wav"}));
  for (const std::string& file : files) {
    const SoundFigures f = Measure(folder + "/" + file);
    SCOPED_TRACE(file);
    std::printf("%s: %.2f s, RMS %.3f, %d Hz\n", file.c_str(), f.seconds, f.rms, f.rate);
    // A name of two or three syllables; a voice of another language would
    // spell the Cyrillic letters one by one, several seconds long.
    EXPECT_GT(f.seconds, 0.25);
    EXPECT_LT(f.seconds, 1.5);
    EXPECT_GT(f.rms, 0.02) << "not silent";
    EXPECT_EQ(f.rate, 22050);
  }
}

// Leaving at the first question: with a mouse Esc ends the game at once;
// without one the quit question comes first, and " Нет " goes on with the
// same question. Nothing is scored and nothing reviewed.
TEST(ImageGame, LeavingAtTheFirstQuestion) {
  MapDrive c;
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string keys;
    int quitQuestions;  // the main menu's included
  } cases[] = {
      // With a mouse a key shows the marker of a menu before Enter chooses.
      {"mouse, easy", {"EGA"}, "key Right\nkey Left\n" + kEasyKeys + "key Esc\n", 1},
      {"mouse, hard", {"EGA"}, kHardKeys + "key Esc\n", 1},
      {"keys, easy", {"EGA", "--no-mouse"}, kEasyKeys + "key Esc\nkey n\nkey Esc\nkey j\n", 3},
      {"keys, hard", {"CGA", "--no-mouse"}, kHardKeys + "key Esc\nkey n\nkey Esc\nkey j\n", 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const auto r = Play(c, kToModes + k.keys + kLeave, k.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.trace, "Ты хочешь закончить?"), k.quitQuestions);
    EXPECT_EQ(Count(r.trace, "Дай ответ"), 1) << "the answer window is built once, with its whole title";
    EXPECT_EQ(Count(r.trace, "ответ!") + Count(r.trace, "Ошибочный"), 0);
    EXPECT_EQ(Count(r.trace, "Веpно") + Count(r.trace, "Ты был"), 0);
    EXPECT_EQ(Count(r.trace, "Тестовая карта"), 3);
  }
}

// A scripted wait while a question's country blinks, or the training shows
// one, passes at once however long it is, and the game goes on from the
// moment the wait ends: the answer after it is taken then.
TEST(ImageGame, ALongWaitWhileACountryBlinksPassesAtOnce) {
  MapDrive c;
  const std::string wait = "wait 999999999999\n";
  const struct {
    const char* what;
    std::string keys;
    const char* after;  // a text drawn after the wait
  } cases[] = {
      {"a question", kEasyKeys + wait + "key Esc\nkey j\n", "Ты хочешь закончить?"},
      {"the training", kTrainingKeys + "key Enter\n" + wait + "key Enter\nkey Esc\n", "Тестовая карта"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const auto r = Play(c, kToModes + k.keys + kLeave, {"EGA", "--no-mouse"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto after = TextsWith(r.trace, k.after);
    ASSERT_FALSE(after.empty());
    EXPECT_GE(after.back().t, 999999999999L);
    EXPECT_LT(after.back().t, 999999999999L + 1000);
  }
}

// A task the game refuses: the warning, and the map set list again.
TEST(ImageGame, RefusedTasksComeBackToTheMapSetList) {
  MapDrive c;
  const struct {
    const char* what;
    std::string keys;
    std::string warning;
  } cases[] = {
      {"too few countries for wrong answers", "key Enter\nkey Enter\nkey Down\nkey Enter\nkey Down\nkey Enter\n",
       "Ошибка в файле каpт"},
      {"a broken coordinate file", "key Enter\nkey Enter\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Enter\n",
       "Ошибка в кооpдинатном файле, (x)"},
      {"a missing map picture", "key Enter\nkey Enter\nkey Enter\n", "Не найден EGAAFR"},
      {"a map window smaller than its picture",
       "key Enter\nkey Enter\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n",
       "Невозможно загpузить изобpажение"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const auto r = Play(c, k.keys + "key Enter\n" + kLeave, {"EGA", "--no-mouse"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.trace, k.warning), 1);
    EXPECT_EQ(Count(r.trace, "Вид игpы"), 0) << "no game";
    EXPECT_EQ(Count(r.trace, "Без картинки"), 2) << "the map set list again";
  }
}

// The training: every country listed; a chosen one is marked on the map
// until a key, in the highlight colour of the screen, and afterwards the
// map is as it was. Without the pointer pictures the dot of Эпсилон is a
// square of 5 × 5 pixels in the highlight colour, and no arrow is drawn.
TEST(ImageGame, TrainingShowsAChosenCountryUntilAKey) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::uint32_t highlight;  // as shown
    bool pointerPictures;
  } cases[] = {
      {"EGA", {"EGA", "--no-mouse"}, 0xFF5555, true},
      {"EGA, MONO", {"EGA", "MONO", "--no-mouse"}, 0x0000AA, true},
      {"CGA", {"CGA", "--no-mouse"}, 0xFFFFFF, true},
      {"CGA, mouse", {"CGA"}, 0xFFFFFF, true},
      {"EGA without pointer pictures", {"EGA", "--no-mouse"}, 0xFF5555, false},
      {"CGA without pointer pictures", {"CGA", "--no-mouse"}, 0xFFFFFF, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    MapDrive c(k.pointerPictures);
    testing::TempDir snaps;
    std::vector<std::string> args = k.args;
    args.push_back("--snapshots=" + snaps.path());

    // Дельта, then Бета: each shown a while, then a key.
    const std::string script = kToModes + kTrainingKeys + "wait 100\nsnap before\n" +
                               "key Down\nkey Down\nkey Down\nkey Enter\nwait 1000\nsnap delta\nkey Enter\n" +
                               "key PgUp\nkey Down\nkey Enter\nwait 300\nsnap beta\nkey Enter\n" +
                               "key PgDn\nkey Enter\nwait 300\nsnap epsilon\nkey Enter\nkey PgUp\nwait 100\nsnap after\nkey Esc\n" +
                               kLeave;
    const auto r = Play(c, script, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NamesListedAfter(r.trace, "Все", kNames), kNames);
    EXPECT_GE(Count(r.trace, "Нажми ◄─┘"), 2);
    const auto before = testing::ReadSnapshot(snaps / "before.png");
    const auto delta = testing::ReadSnapshot(snaps / "delta.png");
    const auto beta = testing::ReadSnapshot(snaps / "beta.png");
    const auto epsilon = testing::ReadSnapshot(snaps / "epsilon.png");
    const auto after = testing::ReadSnapshot(snaps / "after.png");
    ASSERT_TRUE(before && delta && beta && epsilon && after);
    if (const char* dir = std::getenv("VELTA_IMAGE_SNAPSHOTS"))
      for (const char* snap : {"before", "delta", "beta", "epsilon", "after"})
        std::filesystem::copy_file(snaps / (std::string(snap) + ".png"),
                                   std::string(dir) + "/training-" + k.what + "-" + snap + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    // The map window and the bar below it, left of the help line's text.
    auto highlighted = [&](const testing::Snapshot& s) {
      int n = 0;
      for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 130; ++x) n += s.At(x, y) == k.highlight;
      return n;
    };
    auto sameMap = [](const testing::Snapshot& a, const testing::Snapshot& b) {
      for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 130; ++x)
          if (a.At(x, y) != b.At(x, y)) return false;
      return true;
    };
    // Дельта's mainland and island, Бета's area.
    EXPECT_GE(highlighted(*delta) - highlighted(*before), 30 * 23 + 9 * 9);
    EXPECT_GE(highlighted(*beta) - highlighted(*before), 20 * 22 - 9 * 9) << "less what the arrow covers";
    if (!k.pointerPictures) {
      EXPECT_GE(highlighted(*beta) - highlighted(*before), 20 * 22) << "no arrow over Бета";
      EXPECT_EQ(highlighted(*epsilon) - highlighted(*before), 5 * 5) << "Эпсилон's square";
    }
    EXPECT_FALSE(sameMap(*before, *epsilon));
    EXPECT_TRUE(sameMap(*before, *after)) << "the map is as before";
  }
}

// After any way through a game, PlayImageGame leaves no window open and
// gives back to the heap all it took: the map window and picture, the marks'
// boxes, the answer windows and lists, the review list and the points.
TEST(ImageGame, LeavesNoWindowAndNothingOnTheHeap) {
  MapDrive c;
  const std::string test = "key Down\nkey Enter\nkey Enter\n";  // Тестовая карта, its first task
  std::string fiveAnswers;
  for (int i = 0; i < 5; ++i) fiveAnswers += "key Enter\nkey Enter\n";
  const struct {
    const char* what;
    const char* screen;
    std::string keys;  // from the map set list; the score's note and the review, if any, are left
  } cases[] = {
      {"easy, left at the second question", "EGA", test + "key Enter\nkey Enter\nkey Enter\nkey Esc\nkey j\n"},
      {"hard, whole, on 640x200", "CGA", test + "key Right\nkey Enter\n" + fiveAnswers},
      {"training, a look", "CGA", test + "key Right\nkey Right\nkey Enter\nkey Enter\nwait 500\nkey Enter\nkey Esc\n"},
      {"a refused task, then a game left at once", "EGA",
       "key Down\nkey Enter\nkey Down\nkey Enter\nkey Enter\n" + test + "key Enter\nkey Esc\nkey j\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::size_t heapBefore = 0, heapAfter = 0;
    int windows = -1;
    // The first call is left at once: the map set list, which lives as long
    // as the program, is built then.
    const auto r = testing::RunGamePiece({k.screen, "--no-mouse", "--data-dir=" + c.path()},
                                         "key Esc\n" + k.keys + "key Enter\nkey Esc\nkey Esc\n", [&] {
                                           PlayImageGame();
                                           heapBefore = platform::TheHost().heap.Used();
                                           PlayImageGame();
                                           heapAfter = platform::TheHost().heap.Used();
                                           windows = testing::OpenWindowsBesidesHelpLine();
                                         });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(heapAfter, heapBefore);
    EXPECT_EQ(windows, 0);
  }
}

// Without memory for the hard answer window the warning comes, and the
// game is over as if the player had left it; nothing is left on the heap.
TEST(ImageGame, WithoutMemoryForTheHardWindowTheGameEnds) {
  bool right = true, over = false, stale = false;
  std::size_t heapBefore = 0, heapAfter = 0;
  // Азия, all its countries (the shipped data); the warning's key.
  const auto r = testing::RunGamePiece({"EGA", "--no-mouse"}, "key Enter\nkey Enter\nkey Enter\n", [&] {
    BeginImageGame();
    ASSERT_TRUE(ChooseMapSet() && ChooseTask() && LoadMap());
    ImageGameState& g = ImageGame();
    g.mode = kHardMode;
    ASSERT_TRUE(PickMapCountry());
    MarkCountry(g.currentCountry, 0);
    auto& heap = platform::TheHost().heap;
    heapBefore = heap.Used();
    // Room for the list's lines, not for the window's record; the warning's
    // box has the room of the lines when they are given back.
    heap.SetCapacity(heap.Used() + g.map.count * kListItemSize + 16);
    right = AskHard();
    over = g.gameOver;
    stale = g.hardWindowStale;
    heapAfter = heap.Used();
    heap.SetCapacity(16 * 1024 * 1024);
    UnmarkCountry(g.currentCountry, 0);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.trace, "Для этого действия не хватает памяти"), 1);
  EXPECT_FALSE(right);
  EXPECT_TRUE(over);
  EXPECT_TRUE(stale);
  EXPECT_EQ(heapAfter, heapBefore);
}

// A map set whose task list was left, while another map was on the screen,
// is loaded when it is chosen again: its own map window comes, titled with
// its title, rather than the other map.
TEST(ImageGame, AMapSetLeftAtItsTasksIsLoadedWhenChosenAgain) {
  MapDrive c;
  c.WriteCp866("EGAAFR.KAR", "Без картинки\r\nEGA\r\n\r\nTEST{Пять стран}\r\nTEST{Ещё раз}\r\n");
  c.Write("EGAAFR.PCX", MapPicture(false));
  const auto r = Play(c,
                      "key Enter\nkey Enter\n"
                      "key Down\nkey Enter\nkey Enter\nkey Esc\n"  // Тестовая карта's map, the modes left
                      "key PgUp\nkey Enter\nkey Esc\n"             // Без картинки's tasks left
                      "key PgUp\nkey Enter\nkey Enter\nkey Esc\n" +  // Без картинки's map, the modes left
                          kLeave,
                      {"EGA", "--no-mouse"});
  ASSERT_EQ(r.status, 0) << r.err;
  int titles = 0;
  for (const TracedText& t : testing::TracedTexts(r.trace)) titles += t.s == "Без картинки";
  EXPECT_EQ(titles, 1) << "the map window of Без картинки";
}

// Choosing the same map set again shows its map without reading the
// picture: the second game is played with the picture file gone.
TEST(ImageGame, TheSameMapSetAgainReusesTheMap) {
  MapDrive c;
  bool first = false, second = false, third = false;
  const auto r = testing::RunGamePiece({"EGA", "--no-mouse", "--data-dir=" + c.path()},
                                       "key Down\nkey Enter\nkey Enter\n"
                                       "key Enter\nkey Enter\n"
                                       "key Enter\nkey Enter\nkey Enter\n",
                                       [&] {
                                         BeginImageGame();
                                         first = ChooseMapSet() && ChooseTask() && LoadMap();
                                         std::filesystem::remove(c / "EGAEUR.PCX");
                                         second = ChooseMapSet() && !MapSetChanged() && ChooseTask() && LoadMap();
                                         // Another map set, and then this one again, reads it.
                                         third = ChooseMapSet() && MapSetChanged() && ChooseTask() && LoadMap();
                                       });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(third) << "Без картинки has no picture";
}

}  // namespace
}  // namespace velta
