// The country coordinate file (".KOR") of a task and the country table it
// fills: four header numbers (where the map picture lies in the map window
// and the window's size), then comment lines ("{" first) and one line per
// country: group code, marker, name and points. Plain reading, without the
// screen; the country lines are ordered through the sorted text list.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/textfile.h"
#include "platform/types.h"

namespace velta {

inline constexpr int kMaxMapCountries = 50;
// Heap bytes of a point after a country's first one: x, y and the link.
inline constexpr std::size_t kMapPointSize = 2 + 2 + 4;

// Pixels inside the map window, origin at its lower-left corner, y upward.
struct MapPoint {
  Int16 x = 0;
  Int16 y = 0;
  std::unique_ptr<MapPoint> next;  // a further part of the country; counted on the heap
};

struct MapLayout {
  Int16 pictureX = 0;  // lower-left corner of the map picture in the map window, pixels
  Int16 pictureY = 0;
  Int16 windowWidth = 0;  // size of the map window, pixels
  Int16 windowHeight = 0;
};

struct MapCountry {
  std::string name;          // at most 25 characters
  bool fillMark = false;     // fill the country when it is marked
  bool dotMark = false;      // a dot at the first point
  bool arrowMark = false;    // the arrow beside the first point
  bool asked = true;         // asked in the current game; true for an unused entry
  bool answeredRight = false;
  Byte groups = 0;           // one bit per group of countries
  MapPoint points;           // the first point (the dot and the arrow) and the chain of the others
};

// What a coordinate file fills; country n is countries[n − 1].
struct MapCountryTable {
  MapLayout layout;
  std::array<MapCountry, kMaxMapCountries> countries;
  Word count = 0;  // MapCountryCount: the country lines read
};

// Gives every chained point back to the heap, zeroes the layout and the
// count, and resets all entries (empty name, no marks, asked, groups 0,
// first point (0, 0) without a chain).
void ClearCountryTable(MapCountryTable& table);

enum class CoordinateFault {
  None,
  Io,  // a header number could not be read
  X,   // a bad x field, a line without "x:", or a 51st country line
  Y,   // a bad y field, or no "y:" after an x
};

struct CoordinateReading {
  CoordinateFault fault = CoordinateFault::None;
  int ioResult = 0;  // for CoordinateFault::Io
};

// Reads an open coordinate file from its start into a cleared table: the
// header, then every line not beginning with "{" (empty lines are comments)
// in code page 866 byte order of its text from position 4, as countries 1,
// 2, …. A body without country lines reads as one line without points, so it
// fails with X. The sorted text list is empty and compares from position 1
// again afterwards, whatever the outcome; the file stays open.
CoordinateReading ReadCountryTable(platform::TextFile& file, MapCountryTable& table);

// One country line into a cleared entry: groups from positions 1–2, marks
// and name from position 3 up to the first "x:", then the points, each "x:"
// and 3 characters, anything, "y:" and 3 characters, and one separator.
CoordinateFault ReadCountryLine(std::string text, MapCountry& country);

}  // namespace velta
