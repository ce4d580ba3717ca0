// The pronunciation table, the WAV files of --speak-wav, the shipped table
// and where the WAV files may go.
#include "platform/speech.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/codepage.h"
#include "platform/options.h"
#include "tests/platform/temp_dir.h"

namespace velta::platform {
namespace {

// Binary mode keeps the CR LF pairs and the code page 866 bytes as they are. A file that cannot be
// opened reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PronunciationTable, LinesAndTheirFaults) {
  const struct {
    const char* what;
    std::string utf8;
    std::map<std::string, std::string> said;  // UTF-8
    std::string err;
  } cases[] = {
      {"entries, CR LF or LF, blanks around", "ЦАР = цэ а эр\r\n  ОАЭ=о а э\n", {{"ЦАР", "цэ а эр"}, {"ОАЭ", "о а э"}}, ""},
      {"comments and blank lines", "; a comment\r\n\r\n   \r\nТого=[[t'ogV]]", {{"Того", "[[t'ogV]]"}}, ""},
      {"no text", "ЦАР=\r\nОАЭ=о а э\r\n", {{"ОАЭ", "о а э"}}, "VELTA: T line 1: expected NAME=TEXT; the line is left out\n"},
      {"no name, no sign", "=цэ\r\nЦАР цэ а эр\r\n", {},
       "VELTA: T line 1: expected NAME=TEXT; the line is left out\nVELTA: T line 2: expected NAME=TEXT; the line is "
       "left out\n"},
      {"a name twice: the first holds", "ЦАР=цэ\r\nЦАР=цар\r\n", {{"ЦАР", "цэ"}},
       "VELTA: T line 2: the name is already in the table; the line is left out\n"},
      {"Ctrl-Z ends the file", "ЦАР=цэ\r\n\x1A" "garbage\r\n", {{"ЦАР", "цэ"}}, ""},
  };
  // The cases are written in UTF-8, but the parser works on code page 866, so the text is
  // converted on the way in and the entries on the way back. "T" is merely the name that the
  // messages give the table. A faulty line costs that line alone: the entries after it are still
  // read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream err;
    const PronunciationTable t = ParsePronunciationTable(FromUtf8(c.utf8), "T", err);
    std::map<std::string, std::string> said;
    for (const auto& [name, text] : t.said) said[ToUtf8(name)] = ToUtf8(text);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(err.str(), c.err);
  }
  std::ostringstream err;
  const PronunciationTable t = ParsePronunciationTable(FromUtf8("ЦАР=цэ а эр\r\n"), "T", err);
  // A name in the table gives its text; one that is not there is spoken as it is written.
  EXPECT_EQ(ToUtf8(t.For(FromUtf8("ЦАР"))), "цэ а эр");
  EXPECT_EQ(ToUtf8(t.For(FromUtf8("Чад"))), "Чад");
}

TEST(Speech, WavFileHeader) {
  // Five samples of two bytes follow a header of 44 bytes. The last two samples are the limits of
  // the 16-bit range, where a wrong conversion would show.
  const std::string wav = WavFile({22050, {0, 1, -1, 32767, -32768}});
  ASSERT_EQ(wav.size(), 44u + 10u);
  auto word = [&](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Numbers are stored lowest byte first, so this goes from the last byte back: 22050 is stored
    // as 22 56 in hex and builds up as 0x56, then 0x5622. The cast keeps bytes from 0x80 up from
    // turning negative.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(wav[at + i]);
    return v;
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The size leaves out the "RIFF" mark and the size field itself: 54 - 8 = 46.
  EXPECT_EQ(word(4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(word(20, 2), 1u);      // PCM
  EXPECT_EQ(word(22, 2), 1u);      // mono
  EXPECT_EQ(word(24, 4), 22050u);  // samples a second
  EXPECT_EQ(word(28, 4), 44100u);  // bytes a second
  EXPECT_EQ(word(34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(word(40, 4), 10u);
  // Sample 3 starts 6 bytes into the data and sample 4 at 8; -32768 is 0x8000 in two's complement.
  EXPECT_EQ(word(44 + 6, 2), 0x7FFFu);
  EXPECT_EQ(word(44 + 8, 2), 0x8000u);
}

// The shipped table reads without a fault, and each name in it is one the
// shipped map sets or facts files show.
TEST(PronunciationTable, TheShippedTableNamesShippedCountries) {
  const std::filesystem::path data = VELTA_SOURCE_DATA_DIR;
  std::ostringstream err;
  const PronunciationTable t = ParsePronunciationTable(ReadFile(data / "SPEECH.TXT"), "SPEECH.TXT", err);
  EXPECT_EQ(err.str(), "");
  // An empty table would pass the check for faults above and the loop below, so its size is tested
  // too.
  EXPECT_GE(t.said.size(), 6u);
  std::string shown;
  // All the files go into one string, as it does not matter which of them shows a name.
  for (const auto& e : std::filesystem::directory_iterator(data)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".KOR" || ext == ".FAK") shown += ReadFile(e.path());
  }
  for (const auto& [name, text] : t.said) {
    // With line ends on both sides the name must fill a whole line, so being part of a longer name
    // does not count. Table and files are both in code page 866 and are compared byte by byte.
    const bool found = shown.find("\r\n" + name + "\r\n") != std::string::npos ||  // a facts file's country
                       shown.find(name + " x:") != std::string::npos;               // a coordinate file's
    EXPECT_TRUE(found) << ToUtf8(name);
  }
  for (const char* abbreviation : {"ДР Конго", "ЦАР", "ЮАР", "ОАЭ", "КНДР", "США"})
    EXPECT_TRUE(t.said.count(FromUtf8(abbreviation))) << abbreviation;
}

// The folder of the WAV files is an output: never one the program reads.
TEST(Options, TheSpeechFolderStaysOutOfTheFoldersRead) {
  velta::testing::TempDir dir;
  dir.Write("data/KvEga.Com", "x");
  dir.MakeDir("elsewhere");
  Options o;
  o.dataDir = dir / "data";
  // The second folder does not exist yet, nor does its parent, so the check has to work from the
  // part of the path that does. An empty error means that the place will do.
  const struct {
    std::string folder;
    std::string error;
  } cases[] = {
      {dir / "data", "the speech folder " + dir / "data" + " is inside the data folder " + o.dataDir},
      {dir / "data/new/deeper", "the speech folder " + dir / "data/new/deeper" + " is inside the data folder " + o.dataDir},
      {dir / "elsewhere/said", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    o.speechWavDir = c.folder;
    EXPECT_EQ(OutputPlaceError(o, {}), c.error);
  }
}

}  // namespace
}  // namespace velta::platform
