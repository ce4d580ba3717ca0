// The map pictures with the driver: every country's fill stays inside that
// country, the pictures keep the border and sea colours of their screen, and
// the pointer pictures and arrows fit.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "driver/picture.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "tests/maps/map_data.h"
#include "tests/support/graphics_host.h"

namespace velta::maps {
namespace {

using testing::GraphicsHost;
using testing::HostSetup;

bool Ega(const std::string& mapSet) { return mapSet.rfind("EGA", 0) == 0; }

// A picture file as the screen shows it: colour indices, top row first.
struct Screened {
  int width = 0;
  int height = 0;
  std::vector<Byte> pixels;
  Byte At(int x, int row) const { return pixels[static_cast<std::size_t>(row) * width + x]; }
};

std::optional<Screened> Show(const std::string& file, bool ega) {
  auto bytes = ReadFile(DataPath(file));
  if (!bytes) return std::nullopt;
  auto image = driver::ReadPcx(std::span(reinterpret_cast<const Byte*>(bytes->data()), bytes->size()));
  if (!image) return std::nullopt;
  return Screened{image->width, image->height,
                  driver::MapToScreen(*image, ega ? 16 : 2, ega ? driver::kEgaPalette : driver::kTwoColourPalette)};
}

// The 4-connected pixels of the raster's country at (x, row).
std::set<int> PartAt(const IdRaster& r, int x, int row) {
  std::set<int> part;
  const int id = r.At(x, row);
  std::vector<int> stack{row * r.width + x};
  while (!stack.empty()) {
    const int p = stack.back();
    stack.pop_back();
    if (r.ids[p] != id || !part.insert(p).second) continue;
    const int px = p % r.width;
    if (px > 0) stack.push_back(p - 1);
    if (px + 1 < r.width) stack.push_back(p + 1);
    if (p >= r.width) stack.push_back(p - r.width);
    if (p + r.width < static_cast<int>(r.ids.size())) stack.push_back(p + r.width);
  }
  return part;
}

// The countries of all tasks of a map set that ask countries, each once.
std::map<std::string, MapCountry> CountriesOf(const std::string& mapSet, CoordinateFile* anyFile = nullptr) {
  std::map<std::string, MapCountry> all;
  auto set = ReadMapSet(mapSet);
  if (!set) return all;
  for (const Task& task : set->tasks) {
    if (KindOf(task.name) == TaskKind::Capitals) continue;
    CoordinateFile f = ReadCoordinateFile(task.name);
    if (anyFile) *anyFile = f;
    for (const MapCountry& c : f.countries) all.emplace(c.name, c);
  }
  return all;
}

class MapPictures : public ::testing::TestWithParam<std::string> {};

// The game fills a marked country from each of its points up to the border
// colour. Each fill must cover exactly the part of the country that holds the
// point: no other country, no sea, nothing beyond the picture.
TEST_P(MapPictures, EveryFillCoversExactlyItsPartOfItsCountry) {
  const std::string name = GetParam();
  const bool ega = Ega(name);
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(raster);
  CoordinateFile layout;
  const auto countries = CountriesOf(name, &layout);
  ASSERT_FALSE(countries.empty());
  std::map<std::string, int> idOf;
  for (const auto& [id, entry] : raster->legend)
    if (!entry.name.empty()) idOf[entry.name] = id;

  GraphicsHost g(OnScreen(name.substr(0, 3)));
  g.StartGraphics();
  const Word border = ega ? 0 : 1, highlight = ega ? 12 : 1;
  // An output window where the map window's interior lies.
  const Int16 left = 8, bottom = ega ? 25 : 13;
  Handle window = 0;
  bool ok = false;
  NewWind(window, left, bottom, static_cast<Int16>(raster->width), static_cast<Int16>(raster->height), ok);
  ASSERT_TRUE(ok);
  SetWind(window);
  Handle map = 0;
  Int16 result = -1;
  LoadPicture(map, name + ".PCX", result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(PictureWidth(map), raster->width);
  ASSERT_EQ(PictureHeight(map), raster->height);
  SetColorMask(MaxColor());
  SetPaintMode(PaintMode::Replace);

  const platform::FrameSource* screen = g.host().frameSource();
  const int screenHeight = screen->Frame().height;
  for (const auto& [countryName, c] : countries) {
    SCOPED_TRACE(ToUtf8(countryName));
    ASSERT_TRUE(idOf.count(countryName)) << "not in the raster's legend";
    if (!c.fillMark) continue;
    for (const MapPoint& p : c.points) {
      const int x = p.x - layout.pictureX, row = raster->height - 1 - (p.y - layout.pictureY);
      SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y);
      ASSERT_EQ(raster->At(x, row), idOf[countryName]) << "point outside its country";
      PutPicture(map, static_cast<Int16>(layout.pictureX), static_cast<Int16>(layout.pictureY));
      const Word before = GetPixel(static_cast<Int16>(p.x), static_cast<Int16>(p.y));
      EXPECT_NE(before, border);
      if (ega) {
        EXPECT_NE(before, highlight) << "a marked country would not change";
      }
      const std::vector<Byte> unfilled(screen->Frame().pixels,
                                       screen->Frame().pixels + screen->Frame().width * screenHeight);
      SetColorIndex(highlight);
      FillArea(kSolidPattern, static_cast<Int16>(p.x), static_cast<Int16>(p.y), border);
      ASSERT_EQ(PaintResult(), 0);
      const platform::FrameView after = screen->Frame();
      const std::set<int> part = PartAt(*raster, x, row);
      std::size_t changed = 0;
      bool leaked = false;
      for (int sy = 0; sy < screenHeight && !leaked; ++sy)
        for (int sx = 0; sx < after.width; ++sx) {
          const std::size_t at = static_cast<std::size_t>(sy) * after.width + sx;
          if (after.pixels[at] == unfilled[at]) continue;
          const int px = sx - left - layout.pictureX;
          const int prow = raster->height - 1 - (screenHeight - 1 - sy - bottom - layout.pictureY);
          const bool inside = px >= 0 && px < raster->width && prow >= 0 && prow < raster->height;
          if (!inside || !part.count(prow * raster->width + px)) {
            leaked = true;
            ADD_FAILURE() << "the fill reached " << px << "," << prow << " (id "
                          << (inside ? raster->At(px, prow) : -1) << ")";
            break;
          }
          ++changed;
        }
      if (!leaked) {
        EXPECT_EQ(changed, part.size()) << "the fill left part of the country";
      }
    }
  }
  DisposePicture(map);
}

// Borders and coasts in the border colour and nowhere else; on 16 colours
// the countries never in the highlight colour; on two colours the sea's
// stipple never touching a coast.
TEST_P(MapPictures, PictureKeepsTheColoursOfItsScreen) {
  const std::string name = GetParam();
  const bool ega = Ega(name);
  auto raster = ReadIdRaster(name);
  auto picture = Show(name + ".PCX", ega);
  ASSERT_TRUE(raster && picture);
  ASSERT_EQ(picture->width, raster->width);
  ASSERT_EQ(picture->height, raster->height);
  auto fault = [&]() -> std::string {
    for (int row = 0; row < raster->height; ++row)
      for (int x = 0; x < raster->width; ++x) {
        const int id = raster->At(x, row);
        const Byte colour = picture->At(x, row);
        const std::string at = std::to_string(x) + "," + std::to_string(row) + ": ";
        if (id == 255) {
          if (colour != (ega ? 0 : 1)) return at + "a border not in the border colour";
        } else if (ega) {
          if (colour == 0) return at + "the border colour inside an area";
          if (id != 0 && colour == 12) return at + "land in the highlight colour";
        } else if (id != 0) {
          if (colour != 0) return at + "land not black";
        } else if (colour == 1) {
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (raster->At(x + dx, row + dy) != 0) return at + "the sea's stipple touches a coast";
        }
      }
    return "";
  };
  EXPECT_EQ(fault(), "");
}

// Marking a filled country fills all of it: every part of it that the
// picture shows holds one of its points.
TEST_P(MapPictures, EveryPartOfAFilledCountryHasAPoint) {
  const std::string name = GetParam();
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(raster);
  std::map<std::string, int> idOf;
  for (const auto& [id, entry] : raster->legend)
    if (!entry.name.empty()) idOf[entry.name] = id;
  CoordinateFile layout;
  for (const auto& [countryName, c] : CountriesOf(name, &layout)) {
    if (!c.fillMark) continue;
    SCOPED_TRACE(ToUtf8(countryName));
    std::set<int> filled;
    for (const MapPoint& p : c.points) {
      const std::set<int> part = PartAt(*raster, p.x - layout.pictureX, raster->height - 1 - (p.y - layout.pictureY));
      filled.insert(part.begin(), part.end());
    }
    std::size_t pixels = 0;
    for (std::uint8_t id : raster->ids) pixels += id == idOf[countryName];
    EXPECT_EQ(filled.size(), pixels) << "pixels of the country that its points do not fill";
  }
}

// Every pixel of the border colour inside the picture's frame lies on a
// border or a coast, within two pixels of land of some area (a pixel
// between two borders may have only border pixels around it): none is a
// piece of land
// drawn in the border colour (an island whose country's line had no room
// for its point), which marking would leave unfilled.
TEST_P(MapPictures, NoLandIsDrawnInTheBorderColour) {
  const std::string name = GetParam();
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(raster);
  std::vector<std::string> blobs;
  for (int row = 2; row + 2 < raster->height; ++row)
    for (int x = 2; x + 2 < raster->width; ++x) {
      if (raster->At(x, row) != 255) continue;
      bool besideLand = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int id = raster->At(x + dx, row + dy);
          besideLand = besideLand || (id != 0 && id != 255);
        }
      if (!besideLand) blobs.push_back(std::to_string(x) + "," + std::to_string(row));
    }
  std::string list;
  for (const std::string& b : blobs) list += " " + b;
  EXPECT_TRUE(blobs.empty()) << blobs.size() << " border pixels beside no land:" << list;
}

// A member state whose shape covers a few pixels more than a filled country
// needs keeps at least half of them in its own colour: a strip narrower than
// a pixel (the Negev) still shows, and borders with smaller neighbours do not
// eat a country away (Israel between Lebanon, the West Bank and Gaza; the
// Gambia inside Senegal).
TEST_P(MapPictures, EveryCountryKeepsHalfOfItsArea) {
  const std::string name = GetParam();
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(raster);
  std::map<int, std::size_t> drawn;
  for (std::uint8_t id : raster->ids) ++drawn[id];
  const double fill = Ega(name) ? 5 : 4;
  for (const auto& [id, entry] : raster->legend) {
    if (entry.name.empty() || entry.shapePixels < 1.5 * fill) continue;
    EXPECT_GE(static_cast<double>(drawn[id]), entry.shapePixels / 2)
        << entry.iso3 << " keeps " << drawn[id] << " of " << entry.shapePixels << " pixels";
  }
}

// Gaza, a territory outside the region beside Israel, is land of its own on
// the Asia maps: marking Israel does not fill it.
TEST(MapPicturesOfAsia, ShowGazaApartFromIsrael) {
  for (const char* name : {"EGAASI", "CGAASI"}) {
    SCOPED_TRACE(name);
    auto raster = ReadIdRaster(name);
    ASSERT_TRUE(raster);
    int palestine = -1;
    for (const auto& [id, entry] : raster->legend)
      if (entry.iso3 == "PSE") palestine = id;
    ASSERT_NE(palestine, -1);
    // The West Bank and Gaza: two parts of Palestine.
    std::set<int> seen;
    int parts = 0;
    for (int row = 0; row < raster->height; ++row)
      for (int x = 0; x < raster->width; ++x)
        if (raster->At(x, row) == palestine && !seen.count(row * raster->width + x)) {
          const std::set<int> part = PartAt(*raster, x, row);
          seen.insert(part.begin(), part.end());
          ++parts;
        }
    EXPECT_EQ(parts, 2);
  }
}

// The arrow is put up and to the right of a country's first point, the dot
// at the point itself: both stay inside the map.
TEST_P(MapPictures, ArrowsAndDotsStayInsideTheMap) {
  const std::string name = GetParam();
  auto arrow = Show("Pil.Pcc", Ega(name));
  auto dot = Show("Punkt.Pcc", Ega(name));
  auto raster = ReadIdRaster(name);
  ASSERT_TRUE(arrow && dot && raster);
  CoordinateFile layout;
  for (const auto& [countryName, c] : CountriesOf(name, &layout)) {
    SCOPED_TRACE(ToUtf8(countryName));
    ASSERT_FALSE(c.points.empty());
    const MapPoint p{c.points[0].x - layout.pictureX, c.points[0].y - layout.pictureY};
    if (c.arrowMark) {
      EXPECT_LE(p.x + 2 + arrow->width, raster->width);
      EXPECT_LE(p.y + 2 + arrow->height, raster->height);
    }
    if (c.dotMark) {
      EXPECT_GE(p.x, 0);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.x + dot->width, raster->width);
      EXPECT_LE(p.y + dot->height, raster->height);
    }
  }
}

// On the 640×200 screen the dot's white ring stands on a map of white
// borders, coasts and sea stipple: every dot's box and the pixels beside it
// (not at its corners) show none of them, so that the ring does not merge
// with a line.
TEST(MapPicturesOfTwoColours, DotsStandClearOfWhite) {
  for (const std::string& name : MapSetNames()) {
    if (Ega(name)) continue;
    SCOPED_TRACE(name);
    auto dot = Show("Punkt.Pcc", false);
    auto picture = Show(name + ".PCX", false);
    ASSERT_TRUE(dot && picture);
    CoordinateFile layout;
    for (const auto& [countryName, c] : CountriesOf(name, &layout)) {
      if (!c.dotMark) continue;
      SCOPED_TRACE(ToUtf8(countryName));
      const int left = c.points[0].x - layout.pictureX;
      const int top = picture->height - 1 - (c.points[0].y - layout.pictureY) - (dot->height - 1);
      std::string white;
      for (int row = top - 1; row <= top + dot->height; ++row)
        for (int x = left - 1; x <= left + dot->width; ++x) {
          const bool corner =
              (row == top - 1 || row == top + dot->height) && (x == left - 1 || x == left + dot->width);
          if (corner) continue;
          const bool outside = row < 0 || x < 0 || row >= picture->height || x >= picture->width;
          if (outside || picture->At(x, row) == 1) white += " " + std::to_string(x) + "," + std::to_string(row);
        }
      EXPECT_EQ(white, "") << "white under or beside the dot";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapPictures, ::testing::ValuesIn(MapSetNames()),
                         [](const auto& info) { return info.param; });

// Both pointer pictures load with colour 0 as their mask, and keep a solid
// white body on the two-colour screen, where other colours are dithered.
TEST(PointerPictures, LoadWithTheirMaskAndStayVisibleOnBothScreens) {
  for (const char* file : {"Pil.Pcc", "Punkt.Pcc"}) {
    SCOPED_TRACE(file);
    for (bool ega : {true, false}) {
      auto shown = Show(file, ega);
      ASSERT_TRUE(shown);
      std::size_t set = 0, clear = 0;
      for (Byte v : shown->pixels) (v ? set : clear) += 1;
      EXPECT_GT(clear, 0u) << "nothing transparent";
      EXPECT_GE(set * 3, shown->pixels.size() / 4) << "too little remains visible";
    }
    GraphicsHost g(OnScreen("CGA"));
    g.StartGraphics();
    Handle picture = 0;
    Int16 result = -1;
    PaintErrorsOff();
    LoadPicture(picture, file, result);
    ASSERT_EQ(result, 0);
    ComputePictureMask(picture, 0);
    EXPECT_EQ(PaintResult(), 0);
    PaintErrorsOn();
    DisposePicture(picture);
  }
  auto arrow = Show("Pil.Pcc", true);
  auto dot = Show("Punkt.Pcc", true);
  EXPECT_EQ(arrow->width, 16);
  EXPECT_EQ(arrow->height, 16);
  EXPECT_EQ(dot->width, 5);
  EXPECT_EQ(dot->height, 5);
}

}  // namespace
}  // namespace velta::maps
