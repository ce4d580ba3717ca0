// The drawing of the easy mode's wrong answers and order, the refusal of
// maps that cannot offer two wrong answers, and the lookup of a country by
// a list's text.
#include "game/image/answers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "game/image/review.h"
#include "game/image/state.h"

namespace velta {
namespace {

MapCountryTable TableOf(const std::vector<Byte>& groups) {
  MapCountryTable table;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    table.countries[i].groups = groups[i];
    table.countries[i].name = "C" + std::to_string(i + 1);
    table.countries[i].asked = false;
  }
  table.count = static_cast<Word>(groups.size());
  return table;
}

TEST(WrongAnswers, AMapIsPlayableWhenEveryCountryHasTwoToDrawFrom) {
  const struct {
    const char* what;
    std::vector<Byte> groups;
    bool possible;
  } cases[] = {
      {"one country", {0x01}, false},
      {"two countries", {0x01, 0x01}, false},
      {"three, all groups 0", {0x00, 0x00, 0x00}, false},
      {"three sharing a group", {0x01, 0x01, 0x01}, true},
      {"three, each its own group", {0x01, 0x02, 0x04}, true},
      // Country 1 shares its group with country 2 only, so it draws from
      // every country with a group, which is country 2 alone.
      {"a country without a group leaves one too few", {0x01, 0x01, 0x00}, false},
      {"a country without a group draws from the others", {0x01, 0x01, 0x00, 0x02}, true},
  };
  for (const auto& k : cases) EXPECT_EQ(WrongAnswersPossible(TableOf(k.groups)), k.possible) << k.what;
}

// Over many draws for every country: the wrong answers are two other
// countries, distinct, from the asked country's groups when at least two
// others share one, and otherwise from every country with a group; every
// country that may be drawn is drawn.
TEST(WrongAnswers, ComeFromTheSharedGroupsOrFromAnyGroup) {
  // 1–3 share group 1; 4 and 5 share group 2 (too few: any group); 6 has
  // groups 1 and 4; 7 has no group and is never a wrong answer.
  const MapCountryTable table = TableOf({0x01, 0x01, 0x01, 0x02, 0x02, 0x05, 0x00});
  const std::vector<std::set<Word>> allowed = {
      {2, 3, 6}, {1, 3, 6}, {1, 2, 6}, {1, 2, 3, 5, 6}, {1, 2, 3, 4, 6}, {1, 2, 3}, {1, 2, 3, 4, 5, 6}};
  ASSERT_TRUE(WrongAnswersPossible(table));
  platform::Random random;
  random.Seed(12345);
  for (Word asked = 1; asked <= table.count; ++asked) {
    SCOPED_TRACE(asked);
    std::set<Word> drawn;
    for (int i = 0; i < 2000; ++i) {
      const EasyAnswers a = DrawEasyAnswers(table, asked, random);
      ASSERT_EQ(a.order[a.rightPosition - 1], asked);
      const std::set<Word> three(a.order.begin(), a.order.end());
      ASSERT_EQ(three.size(), 3u);
      for (Word n : a.order)
        if (n != asked) {
          ASSERT_TRUE(allowed[asked - 1].count(n)) << n;
          drawn.insert(n);
        }
    }
    EXPECT_EQ(drawn, allowed[asked - 1]);
  }
}

// The right name stands in each of the three places about equally often:
// Pearson's chi-square of the counts, with two degrees of freedom, exceeds
// 27.6 by chance with a probability of exp(−27.6 / 2) < 10⁻⁶.
TEST(WrongAnswers, TheRightNameStandsInEachPlaceAboutEquallyOften) {
  const MapCountryTable table = TableOf({0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02});
  platform::Random random;
  random.Seed(0x5EED);
  constexpr int kDraws = 30000;
  std::array<int, 3> count{};
  for (int i = 0; i < kDraws; ++i) {
    const EasyAnswers a = DrawEasyAnswers(table, static_cast<Word>(i % table.count + 1), random);
    ASSERT_GE(a.rightPosition, 1);
    ASSERT_LE(a.rightPosition, 3);
    ++count[a.rightPosition - 1];
  }
  const double expected = kDraws / 3.0;
  double chi2 = 0;
  for (int c : count) chi2 += (c - expected) * (c - expected) / expected;
  EXPECT_LT(chi2, 27.6) << count[0] << " " << count[1] << " " << count[2];
}

TEST(FindCountry, ComparesWithoutBlanksAndLatinCase) {
  ImageGameState& g = ImageGame();
  ClearCountryTable(g.map);
  const char* names[] = {"Sri Lanka", "Bosnia", "ab\x80"};  // \x80 is А in code page 866
  for (int i = 0; i < 3; ++i) {
    g.map.countries[i].name = names[i];
    g.map.countries[i].asked = false;
  }
  g.map.count = 3;
  const struct {
    const char* text;
    Word found;
  } cases[] = {
      {"Sri Lanka", 1},  {"srilanka  ", 1}, {" S R I L A N K A", 1}, {"BOSNIA", 2},
      {"AB\x80", 3},     {"ab\xA0", 0},     {"Bosni", 0},           {"", 0},
  };
  for (const auto& k : cases) EXPECT_EQ(FindCountry(k.text), k.found) << k.text;
  ClearCountryTable(g.map);
}

}  // namespace
}  // namespace velta
