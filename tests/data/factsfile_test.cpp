/*
 * Checks how a facts file becomes a country table, at two levels. The first fixture writes bytes
 * to a folder of its own, reads them with ReadFactsInto and compares the outcome, the table and
 * the heap. The second calls LoadFactsFile inside a running graphics host and searches the host's
 * trace for the boxes it shows. Small builders put the files together line by line, and Summary
 * turns a loaded table into one string that a case can state whole. Tables and heaps live on from
 * one read to the next within a test, so the later reads also check that the earlier countries
 * were released.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "lib/data/countrytable.h"
#include "lib/data/factsfile.h"
#include "lib/data/messages.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/textfile.h"
#include "platform/trace.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/graphics_host.h"

namespace velta {
namespace {

using namespace velta::literals;
using testing::GraphicsHost;
using testing::HaltCode;
using testing::HostSetup;
using testing::TempDir;

// The lines of a file, each ended by CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `n` one-line facts priced 1 … n.
std::string Facts(int n) {
  // Each fact begins with its own "*" and ends after its text line, with no closing separator.
  // Facts(2) is the ten lines * L1 1 <> v * L2 2 <> v, so the caller appends more facts, a "**",
  // or nothing to let the file end there.
  std::string lines;
  for (int k = 1; k <= n; ++k) lines += Lines({"*", "L" + std::to_string(k), std::to_string(k), "<>", "v"});
  return lines;
}

// With 0 facts the name is followed directly by "**".
std::string Country(const std::string& name, int facts) { return Lines({name}) + Facts(facts) + Lines({"**"}); }

// A fact priced 1 whose second line is `line2`.
std::string TwoLineFact(const std::string& line2) { return Lines({"*", "D", "1", "<>", "v", line2}); }
// Each of these facts takes one slot but two rows on the screens, so the slot limit and the row
// limit can be tested apart: TwoLineFacts(4) + Facts(12) is 16 slots but 4 * 2 + 12 = 20 rows.
std::string TwoLineFacts(int n) {
  std::string lines;
  for (int k = 1; k <= n; ++k) lines += TwoLineFact("w");
  return lines;
}

// The second line must be the "*": a sentence there makes the reader refuse the file.
std::string Header() { return Lines({"Title", "*"}); }

// The countries as "name(label=price[picture]:line1/line2, …)" joined by
// " | ", a text fact without "[picture]", a one-line fact without "/line2".
// Also checks what every load leaves: the present facts fill the first
// slots, nothing is used or withdrawn.
std::string Summary(const CountryTable& table) {
  std::string text;
  for (Word n = 1; n <= kMaxCountries; ++n) {
    const CountryRecord* c = table.entries[n - 1].get();
    // Checks both directions: the first countryCount entries are filled and all later ones are
    // null.
    EXPECT_EQ(c != nullptr, n <= table.countryCount) << "entry " << n;
    if (!c) continue;
    EXPECT_FALSE(c->used);
    if (n > 1) text += " | ";
    text += c->name + "(";
    // Set at the first empty slot; a present fact found after that is a hole in the list and fails
    // the test.
    bool gap = false;
    for (Word k = 1; k <= kFactSlots; ++k) {
      const FactRecord& f = c->facts[k - 1];
      if (!f.present) {
        gap = true;
        continue;
      }
      EXPECT_FALSE(gap) << c->name << ": slot " << k << " after an empty slot";
      EXPECT_FALSE(f.withdrawn);
      // Slot 1 is filled whenever a later one is, so k > 1 means that a fact has already been
      // written.
      if (k > 1) text += ", ";
      text += f.label + "=" + std::to_string(f.price);
      if (f.picture != "<>") text += "[" + f.picture + "]";
      text += ":" + f.line1;
      // An empty line2 can't serve as the test: a one-line fact keeps its separator there, and a
      // two-line fact may have an empty second line, which shows as "v/".
      if (HasTwoLines(f)) text += "/" + f.line2;
    }
    text += ")";
  }
  EXPECT_EQ(table.countriesInPlay, table.countryCount);
  return text;
}

// The reading on its own, over a file in a folder of its own.
class FactsReading : public ::testing::Test {
 protected:
  // The type is written velta::FactsReading because the fixture has the same name and hides it
  // here. Every call rewrites the same file but keeps table_ and heap_, so a second call in one
  // test reads into a table that may still hold countries.
  FactsReadResult Read(const std::string& bytes, const velta::FactsReading& reading = kGameReading) {
    dir_.Write("F.FAK", bytes);
    platform::TextFile file(dos_);
    file.Assign("F.FAK");
    file.Reset();
    EXPECT_EQ(file.IOResult(), 0);
    return ReadFactsInto(file, table_, heap_, reading);
  }

  // Nothing but the table draws on heap_, so 0 bytes used means that every record was given back.
  void ExpectEmpty() {
    for (const auto& entry : table_.entries) EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(table_.countryCount, 0);
    EXPECT_EQ(table_.countriesInPlay, 0);
    EXPECT_EQ(heap_.Used(), 0u);
  }

  // The order of these members matters: dos_ is built from dir_.path(), so dir_ must come first.
  // Destruction runs the other way, so table_ goes before heap_, and the folder goes last.
  TempDir dir_;
  platform::Dos dos_{dir_.path()};
  platform::Heap heap_;
  CountryTable table_;
};

TEST_F(FactsReading, FillsTheTableInFileOrder) {
  struct Case {
    const char* what;
    std::string file;
    std::string countries;
  };
  // Each is longer than its field: the name is cut from 30 to 25 characters, the label from 25 to
  // 20 and the text lines from 60 to 56. The picture name in that case goes from 11 to 8.
  const std::string label25(25, 'l'), name30(30, 'n'), line60(60, 't');
  // The line after a fact's first text line decides what the fact is: a separator makes it a
  // one-line fact, anything else is its second line, even when empty. In the first case b is
  // dropped for its price of -1, so c moves up into slot 2. A price is the first number found:
  // blanks and an empty line before it are skipped and words after it ignored, so " \t12 roubles"
  // gives 12, and an empty line followed by "+3" gives 3.
  const Case cases[] = {
      {"a fact priced -1 between two others leaves no gap",
       Header() + Lines({"A", "*", "a", "5", "<>", "one", "*", "b", "-1", "<>", "two", "*", "c", "7", "<>", "three",
                         "**"}),
       "A(a=5:one, c=7:three)"},
      {"a one-line fact ended by ** ends the country; one ended by * is followed by another fact",
       Header() + Lines({"A", "*", "a", "5", "<>", "one", "**", "B", "*", "b", "6", "<>", "one", "*", "c", "7", "<>",
                         "x", "y", "**"}),
       "A(a=5:one) | B(b=6:one, c=7:x/y)"},
      {"a country with no facts", Header() + Lines({"A", "**", "B", "*", "b", "1", "<>", "v", "**"}), "A() | B(b=1:v)"},
      {"a file without the final ** loads completely",
       Header() + Lines({"A", "*", "a", "5", "<>", "x", "y"}), "A(a=5:x/y)"},
      {"a Ctrl-Z ends the file; line 2 read there is empty",
       Header() + Lines({"A", "*", "a", "5", "<>", "v"}) + "\x1a" + Lines({"B", "**"}), "A(a=5:v/)"},
      {"a dropped last fact, and a separator line other than *",
       Header() + Lines({"A", "* next", "a", "5", "<>", "v", "*", "b", "-20", "<>", "w", "**"}), "A(a=5:v)"},
      {"a price with blanks and words around it, and one on the line after an empty one",
       Header() + Lines({"A", "*", "a", " \t12 roubles", "<>", "v", "*", "b", "", "+3", "<>", "w", "**"}),
       "A(a=12:v, b=3:w)"},
      {"lines are cut to what the records keep",
       Header() + Lines({name30, "*", label25, "1", "LONGPICTURE", line60, line60, "**"}),
       name30.substr(0, 25) + "(" + label25.substr(0, 20) + "=1[LONGPICT]:" + line60.substr(0, 56) + "/" +
           line60.substr(0, 56) + ")"},
      {"an empty line after line 1 is a second line", Header() + Lines({"A", "*", "a", "1", "<>", "v", "", "**"}),
       "A(a=1:v/)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FactsReadResult result = Read(c.file);
    ASSERT_EQ(result.outcome, FactsOutcome::Loaded) << result.errorCode;
    EXPECT_EQ(Summary(table_), c.countries);
    // A country costs one whole record however many facts it has. The sum would be too large if
    // the countries of the previous case were still held.
    EXPECT_EQ(heap_.Used(), table_.countryCount * kCountryRecordSize);
  }
}

TEST_F(FactsReading, KeepsTheSeparatorOfAOneLineFactAsItsSecondLine) {
  ASSERT_EQ(Read(Header() + Lines({"A", "*", "a", "1", "FLAG", " ", "*", "b", "2", "<>", "v", "**"})).outcome,
            FactsOutcome::Loaded);
  const CountryRecord& a = *table_.entries[0];
  EXPECT_EQ(a.facts[0].picture, "FLAG");
  EXPECT_EQ(a.facts[0].line2, "*");
  EXPECT_EQ(a.facts[1].line2, "**");
  EXPECT_FALSE(HasTwoLines(a.facts[1]));
}

TEST_F(FactsReading, FillsTheTableToItsLimits) {
  std::string full = Header();
  // Only the last country gets 16 facts, so a single file reaches the last slot of the last entry.
  for (int n = 1; n <= 50; ++n) full += Country("C" + std::to_string(n), n == 50 ? 16 : 1);
  ASSERT_EQ(Read(full).outcome, FactsOutcome::Loaded);
  EXPECT_EQ(table_.countryCount, 50);
  EXPECT_TRUE(table_.entries[49]->facts[15].present);
  // A 17th fact priced below 0 is dropped before it needs a slot.
  ASSERT_EQ(Read(Header() + Lines({"A"}) + Facts(16) + Lines({"*", "x", "-5", "<>", "v", "**"})).outcome,
            FactsOutcome::Loaded);
  // L16 is still in the last slot, so the dropped fact did not overwrite it.
  EXPECT_EQ(table_.entries[0]->facts[15].label, "L16");
}

TEST_F(FactsReading, KeepsACountryWhoseFactsFitTheRowsOfTheScreens) {
  struct Case {
    const char* what;
    std::string facts;
  };
  // The limit is 16 rows. The first case has 2 * 2 + 12 = 16. In the second, facts 1 to 15 take 15
  // rows and fact 16 two more, but its empty second line is let through because no fact follows.
  // In the last, 4 + 11 rows, none for the dropped fact although it has two lines, and 1 more make
  // 16.
  const Case cases[] = {
      {"two two-line facts and twelve others: 16 rows", TwoLineFacts(2) + Facts(12) + Lines({"**"})},
      {"an empty second line of the last fact on row 17", Facts(15) + TwoLineFact("") + Lines({"**"})},
      {"16 one-line facts, the file ending without **", Facts(16)},
      {"a fact priced below 0 takes no row", TwoLineFacts(2) + Facts(11) + Lines({"*", "x", "-5", "<>", "v", "w"}) +
                                                   Facts(1) + Lines({"**"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both readings must accept the same files. The second read finds the country of the first
    // still in the table, so a count of 1 also shows that it was replaced and not added to.
    for (const velta::FactsReading* reading : {&kGameReading, &kEditorReading}) {
      const FactsReadResult result = Read(Header() + Lines({"A"}) + c.facts, *reading);
      EXPECT_EQ(result.outcome, FactsOutcome::Loaded) << result.country << " " << result.fact;
      EXPECT_EQ(table_.countryCount, 1);
    }
  }
}

TEST_F(FactsReading, StopsAtTheCountryAndFactWhereTheFileFails) {
  struct Case {
    const char* what;
    std::string file;
    FactsOutcome outcome;
    int errorCode;
    // Both count from 1. A fact of 0 means that the country itself could not be entered, as with
    // country 51.
    Word country, fact;
  };
  std::string countries51 = Header();
  // Countries without facts, so that only their number can go over a limit.
  for (int n = 1; n <= 51; ++n) countries51 += Country("C" + std::to_string(n), 0);
  // Where the file simply stops, the failure comes at the first price it can't supply, which is
  // why a bare header is reported as country 1, fact 1. Rows are counted per country: four
  // two-line facts fill rows 1 to 8 and facts 5 to 12 rows 9 to 16, so fact 13 falls on row 17. In
  // the last case 2 + 13 rows put fact 15 on row 16 with its empty line on row 17; that would pass
  // at the end, but fact 16 follows and is the one reported.
  const Case cases[] = {
      {"a price of three letters",
       Header() + Country("A", 1) + Lines({"B", "*", "a", "1", "<>", "v", "*", "b", "abc", "<>", "w", "**"}),
       FactsOutcome::ReadError, platform::IoError::kInvalidNumber, 2, 2},
      {"a price beyond 16 bits", Header() + Lines({"A", "*", "a", "40000", "<>", "v", "**"}), FactsOutcome::ReadError,
       platform::IoError::kInvalidNumber, 1, 1},
      {"a file that ends before a price", Header() + Lines({"A", "*", "a"}), FactsOutcome::ReadError,
       platform::IoError::kReadPastEnd, 1, 1},
      {"a file without countries", Header(), FactsOutcome::ReadError, platform::IoError::kReadPastEnd, 1, 1},
      {"a blank line after the last **", Header() + Country("A", 1) + Lines({""}), FactsOutcome::ReadError,
       platform::IoError::kReadPastEnd, 2, 1},
      {"51 countries", countries51, FactsOutcome::TableFull, 0, 51, 0},
      {"a country with 17 facts", Header() + Country("A", 1) + Country("B", 17), FactsOutcome::TableFull, 0, 2,
       17},
      {"16 facts, four of them two-line: fact 13 on row 17",
       Header() + Country("A", 1) + Lines({"B"}) + TwoLineFacts(4) + Facts(12) + Lines({"**"}),
       FactsOutcome::TooManyRows, 0, 2, 13},
      {"the second line of the last fact on row 17", Header() + Lines({"A"}) + Facts(15) + TwoLineFact("w"),
       FactsOutcome::TooManyRows, 0, 1, 16},
      {"a fact after an empty second line on row 17",
       Header() + Lines({"A"}) + TwoLineFacts(1) + Facts(13) + TwoLineFact("") + Facts(1),
       FactsOutcome::TooManyRows, 0, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FactsReadResult result = Read(c.file);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_EQ(result.country, c.country);
    EXPECT_EQ(result.fact, c.fact);
    // Countries read before the failure go too: with 17 facts in B, the complete A is not kept.
    ExpectEmpty();
  }
}

TEST_F(FactsReading, RefusesAFileWhoseSecondLineIsASentence) {
  const std::string sentence(" Этот файл ещё не готов."_cp866);
  const FactsReadResult result = Read(Lines({"Title", sentence}) + Country("A", 1));
  EXPECT_EQ(result.outcome, FactsOutcome::Refused);
  EXPECT_EQ(result.refusal, sentence);
  ExpectEmpty();
}

TEST_F(FactsReading, TestsTheHeapBeforeEachCountry) {
  const std::string three = Header() + Country("A", 1) + Country("B", 1) + Country("C", 1);
  // Room for exactly three records, then for one byte less. The second read starts with the table
  // still full and gets as far as country 3, so it must have released the old records first;
  // otherwise country 1 would already fail.
  heap_.SetCapacity(3 * kCountryRecordSize);
  ASSERT_EQ(Read(three).outcome, FactsOutcome::Loaded);
  EXPECT_EQ(heap_.MaxAvail(), 0u);
  heap_.SetCapacity(3 * kCountryRecordSize - 1);
  const FactsReadResult result = Read(three);
  EXPECT_EQ(result.outcome, FactsOutcome::NoMemory);
  EXPECT_EQ(result.country, 3);
  ExpectEmpty();
}

// The loader in the game: the facts files on the floppy in drive A:, the
// data drive, and a key for every box it shows.
class FactsLoading : public ::testing::Test {
 protected:
  FactsLoading() {
    g_.StartWindows();
    InitCountryTable();
    g_.host().dos.MapDrive('A', floppy_.path());
    SetDataDrive("A:");
  }

  // Whether a box showed exactly `text`, in the text colour of `kind`.
  bool Shown(const BoxColours& kind, std::string_view text) const {
    // The text must match to its end, since the closing quote and brace belong to the pattern. All
    // bytes are decoded as CP866, also those of the CP437 system messages: their ä (84h) is looked
    // for as Д.
    const std::string event = "\"colour\":" + std::to_string(kind.text) +
                              ",\"s\":" + platform::JsonString(ToUtf8(text, CodePage::Cp866, false)) + "}";
    return g_.Trace().find(event) != std::string::npos;
  }

  TempDir floppy_;
  // Seven keys, one for each box of the test with the most failures; another failing case there
  // needs another key. Declared after floppy_, so the folder outlives the host that maps it.
  GraphicsHost g_{HostSetup{.script = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"}};
};

TEST_F(FactsLoading, LoadsFromTheDataDriveAndFindsTheHeadingPicture) {
  floppy_.Write("EUROPA.FAK", Header() + Country("A", 2) + Country("B", 1));
  // Its content is no picture, which does not matter because the loader only checks that the file
  // can be opened. The name is in lower case to show that case is ignored.
  floppy_.Write("eeuropa.pcx", "only opened");
  floppy_.Write("ASIEN.FAK", Header() + Country("C", 1));
  CountryTable& table = TheCountryTable();
  // The windows already hold memory on this heap, so the table's share is measured as a
  // difference.
  const std::size_t usedBefore = g_.host().heap.Used();

  ASSERT_TRUE(LoadFactsFile(table, "EUROPA"));
  EXPECT_EQ(Summary(table), "A(L1=1:v, L2=2:v) | B(L1=1:v)");
  EXPECT_TRUE(HeadingPictureExists());
  EXPECT_EQ(HeadingPicturePath(), "A:EEUROPA.PCX");
  EXPECT_EQ(g_.host().heap.Used(), usedBefore + 2 * kCountryRecordSize);

  // A table that still holds a file is emptied before the next one.
  ASSERT_TRUE(LoadFactsFile(table, "ASIEN"));
  EXPECT_EQ(Summary(table), "C(L1=1:v)");
  // No heading picture was written for ASIEN, so the answer for EUROPA must not linger.
  EXPECT_FALSE(HeadingPictureExists());
  FreeCountryTable(table);
  EXPECT_EQ(table.countryCount, 0);
  EXPECT_EQ(g_.host().heap.Used(), usedBefore);
  EXPECT_EQ(g_.Trace().find("\"ev\":\"text\""), std::string::npos) << "no box";
}

TEST_F(FactsLoading, ShowsWhyAFileIsNotLoaded) {
  struct Case {
    const char* what;
    std::string file;  // none: no file
    bool note;
    std::string text;
  };
  std::string countries51 = Header();
  for (int n = 1; n <= 51; ++n) countries51 += Country("C" + std::to_string(n), 0);
  const std::string sentence("Файл не для игры."_cp866);
  // After the comma come the country in 4 columns and the fact in 5: country 51 with fact 0 gives
  // "  51    0 :".
  const std::string error("Ошибка в файле данных ,"_cp866);
  const Case cases[] = {
      {"a missing file", "", false, error + "   0    0 :Hittar ingen fil"},
      {"a price of three letters", Header() + Country("A", 1) + Lines({"B", "*", "a", "abc"}), false,
       error + "   2    1 :Ogiltigt numeriskt format"},
      {"a file without countries", Header(), false, error + "   1    1 :" + std::string("Läsfel på enheten"_cp437)},
      {"a refusal line", Lines({"Title", sentence}), true, sentence},
      {"51 countries", countries51, false, error + "  51    0 :" + std::string("Fel på data"_cp437)},
      {"17 facts", Header() + Country("A", 17), false, error + "   1   17 :" + std::string("Fel på data"_cp437)},
      {"16 facts, four of them two-line", Header() + Lines({"A"}) + TwoLineFacts(4) + Facts(12),
       false, error + "   1   13 :" + std::string("Fel på data"_cp437)},
  };
  const std::size_t usedBefore = g_.host().heap.Used();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The missing file has to be the first case, since AFRIKA.FAK stays on the floppy once it is
    // written.
    if (!c.file.empty()) floppy_.Write("AFRIKA.FAK", c.file);
    EXPECT_FALSE(LoadFactsFile(TheCountryTable(), "AFRIKA"));
    EXPECT_EQ(TheCountryTable().countryCount, 0);
    EXPECT_EQ(g_.host().heap.Used(), usedBefore);
    // The trace also keeps the boxes of earlier cases, so each case needs a text of its own to
    // prove anything.
    EXPECT_TRUE(Shown(c.note ? NoteColours() : WarningColours(), c.text)) << g_.Trace();
  }
}

// On a heap with room for three countries and little more, the box after a
// failure needs the memory that the countries held.
TEST_F(FactsLoading, ReleasesTheCountriesBeforeTheBoxOnAShortHeap) {
  floppy_.Write("AFRIKA.FAK", Header() + Country("A", 1) + Country("B", 1) + Lines({"C", "*", "a", "abc"}));
  floppy_.Write("EUROPA.FAK", Header() + Country("A", 1) + Country("B", 1) + Country("C", 1) + Country("D", 1));
  platform::Heap& heap = g_.host().heap;
  // Leaves three records and 100 bytes. AFRIKA fails on the price in its third country, EUROPA
  // when the fourth finds no room, so in both the records take up nearly everything when the box
  // is due.
  heap.Allocate(heap.MaxAvail() - 3 * kCountryRecordSize - 100);
  const std::size_t usedBefore = heap.Used();
  for (const char* base : {"AFRIKA", "EUROPA"}) {
    SCOPED_TRACE(base);
    bool loaded = true;
    // HaltCode gives -1 when the call returns without ending the program. loaded starts as true,
    // so the false below must come from the loader.
    EXPECT_EQ(HaltCode([&] { loaded = LoadFactsFile(TheCountryTable(), base); }), -1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(heap.Used(), usedBefore);
  }
  EXPECT_TRUE(Shown(WarningColours(), "Ошибка в файле данных ,   3    1 :Ogiltigt numeriskt format"_cp866));
  EXPECT_TRUE(Shown(WarningColours(), "Для этого действия не хватает памяти"_cp866)) << g_.Trace();
  // With the three records still held, a box would end the program.
  heap.Allocate(3 * kCountryRecordSize);
  EXPECT_NE(HaltCode([] { ShowWarning("Для этого действия не хватает памяти"_cp866); }), -1);
}

}  // namespace
}  // namespace velta
