// Readers for the shipped map sets, for the tests: map set files, coordinate
// files read by the game's rules, and the country-number rasters that the
// generator keeps beside its pictures.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/graphics_host.h"

namespace velta::maps {

// The ten map sets the game accepts.
const std::vector<std::string>& MapSetNames();

// A headless host on the screen type of "EGA" or "CGA".
testing::HostSetup OnScreen(const std::string& screen);

std::string DataPath(const std::string& file);
std::string TestDataPath(const std::string& file);
std::optional<std::string> ReadFile(const std::string& path);

// The lines of a CR LF text file, without their ends. `wellFormed` is false
// when a line ends otherwise or the file does not end with CR LF.
struct TextLines {
  std::vector<std::string> lines;
  bool wellFormed = true;
};
TextLines SplitCrLf(const std::string& bytes);

struct Task {
  std::string name;   // base name of the coordinate file
  std::string title;
};

// What a task asks, by its base name: screen letter, region, then "K" and a
// sub-region for its capitals, "T" and a code for a topic; a region's own
// tasks have neither.
enum class TaskKind { Region, Capitals, Topic };
TaskKind KindOf(const std::string& task);

struct MapSet {
  std::string title;
  std::string screen;  // line 2 without blanks, in capitals
  std::string line3;
  std::vector<Task> tasks;
};
// A map set file as the game reads it; nullopt when it cannot be read.
std::optional<MapSet> ReadMapSet(const std::string& name);

struct MapPoint {
  int x = 0;
  int y = 0;
};

struct MapCountry {
  std::string name;  // code page 866
  bool fillMark = false;
  bool dotMark = false;
  bool arrowMark = false;
  unsigned groups = 0;
  std::vector<MapPoint> points;
  std::size_t lineLength = 0;
};

struct CoordinateFile {
  int pictureX = 0;
  int pictureY = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<MapCountry> countries;  // in the game's order (sorted from position 4)
  std::string error;                  // why the game would refuse the file; empty when it reads it
};
// A coordinate file by the game's rules: header numbers, comment lines,
// country lines sorted by their text from position 4, group code, marker,
// name and 3-character point fields.
CoordinateFile ReadCoordinateFile(const std::string& task);

// The countries that a picture shows, by number: 0 the sea, 255 the border
// colour, 1..254 the legend's entries.
struct IdRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ids;  // top row first
  struct Entry {
    std::string iso3;
    double shapePixels = 0;  // pixels that its projected shape covers
    std::string name;        // code page 866; empty for land outside the region
  };
  std::map<int, Entry> legend;
  int At(int x, int row) const { return ids[static_cast<std::size_t>(row) * width + x]; }
};
std::optional<IdRaster> ReadIdRaster(const std::string& mapSet);

// The UN member states of the names table, with their names in code page 866.
struct Member {
  std::string iso3;
  std::string region;
  std::string subregion;
  std::string name;
  std::string capital;  // code page 866
};
std::vector<Member> ReadNamesTable();

}  // namespace velta::maps
