/*
 * Checks the sorted text list, which the tests share as one global list: InsertSorted puts texts
 * in and TakeFirst removes them in key order. InitSortedList must come first, after a GraphicsHost
 * exists, as the heap checked is the host's.
 */
#include <gtest/gtest.h>

#include "lib/data/sortedlist.h"
#include "platform/codepage.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;

std::vector<std::string> InsertAndTakeAll(std::initializer_list<std::string_view> texts) {
  for (auto t : texts) InsertSorted(t);
  std::vector<std::string> out;
  while (!SortedListEmpty()) out.push_back(TakeFirst());
  return out;
}

TEST(SortedList, TakesTextsInKeyOrder) {
  testing::GraphicsHost g;
  InitSortedList();
  const auto heapBefore = g.host().heap.Used();
  EXPECT_EQ(InsertAndTakeAll({"Б"_cp866, "А"_cp866, "В"_cp866}),
            (std::vector<std::string>{"А"_cp866.data(), "Б"_cp866.data(), "В"_cp866.data()}));
  // An empty list answers with the text NIL.
  EXPECT_EQ(TakeFirst(), "NIL");
  EXPECT_EQ(g.host().heap.Used(), heapBefore);
  // Prefix first; Latin before Cyrillic.
  EXPECT_EQ(InsertAndTakeAll({"Аба"_cp866, "Аб"_cp866, "Zulu", "Ёж"_cp866}),
            (std::vector<std::string>{"Zulu", std::string("Аб"_cp866), std::string("Аба"_cp866),
                                      std::string("Ёж"_cp866)}));
}

// A new text goes before those with an equal key, so "2 x", put in after "1 x", is taken first.
TEST(SortedList, EqualKeysComeOutLaterFirst) {
  testing::GraphicsHost g;
  InitSortedList();
  SetSortKeyStart(3);
  // Keys from position 3: "x" twice, then "a".
  EXPECT_EQ(InsertAndTakeAll({"1 x", "2 x", "3 a"}), (std::vector<std::string>{"3 a", "2 x", "1 x"}));
}

}  // namespace
}  // namespace velta
