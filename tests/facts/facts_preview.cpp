// Draws the pictures of the shipped facts files as the data game shows them,
// on the 640×350 and the 640×200 screen, into PNG files to look at:
//   flags_<FILE>.png    every flag: 16 colours, and squeezed and dithered to two
//   heading_<FILE>.png  both heading strips with the title written over them
//   facts_<FILE>.png    the facts of the country with the most rows, all shown
// The images are stretched to the 4:3 shape of the screen, as the window shows it.
//   facts_preview OUTDIR
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/font.h"
#include "driver/picture.h"
#include "facts_screen.h"
#include "lib/data/countrytable.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/textfile.h"

namespace {

namespace fs = std::filesystem;
using velta::Byte;
using velta::CountryRecord;
using velta::FactRecord;
using namespace velta::facts_check;
namespace driver = velta::driver;

// The macro is filled in by the build, so the facts files and the pictures are read from the
// source tree whatever directory the program is started in.
const fs::path kDataDir = VELTA_SOURCE_DATA_DIR;

// An indexed canvas with y growing downward, as pictures are stored.
struct Canvas {
  int width, height;
  std::vector<Byte> px;
  // The cast comes before the multiplication, so the size is worked out in size_t and not in int.
  Canvas(int w, int h, Byte fill) : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}
  void Set(int x, int y, Byte c) {
    // Every drawing method ends up here, so shapes that stick out of the canvas are clipped pixel
    // by pixel and callers need not check their positions.
    if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<std::size_t>(y) * width + x] = c;
  }
  void Fill(int x0, int y0, int w, int h, Byte c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
  }
  // Copies row by row, top row first, and needs at least w × h entries in `pixels`. No colour is
  // transparent, so a picture hides whatever was drawn under it before.
  void Put(const std::vector<Byte>& pixels, int w, int h, int x0, int y0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x0 + x, y0 + y, pixels[static_cast<std::size_t>(y) * w + x]);
  }
  // Text with its cell's top row at y0 (transparent background).
  void Text(const driver::Font& font, const std::string& text, int x0, int y0, Byte colour) {
    // Taking each character as unsigned keeps the codes above 127 from turning into negative
    // indices into the font tables.
    for (unsigned char ch : text) {
      if (!font.glyph[ch].empty())
        for (int row = 0; row < font.height; ++row)
          for (int x = 0; x < font.width[ch]; ++x)
            if (font.Pixel(ch, x, row)) Set(x0 + x, y0 + row, colour);
      // The pen moves on even when the glyph is empty, so a character without a shape leaves a gap
      // of its width.
      x0 += font.width[ch];
    }
  }
};

// Palette indices of a picture ready to be put on a canvas: width × height of them, top row first.
struct Shown {
  std::vector<Byte> pixels;
  int width = 0, height = 0;
};

// A facts file as the game loads it, and its title.
struct FactsFile {
  std::string title;
  velta::platform::Heap heap;
  velta::CountryTable table;
  // Plain pointers to the records that `table` holds. They are good only while this object keeps
  // its table, which is why the loader fills a caller's object and the sheets take it by
  // reference.
  std::vector<const CountryRecord*> countries;
};

// On failure the error goes to cerr and `file` may be partly filled, with the title set but
// `countries` still empty, so the caller must skip it.
bool LoadFacts(const std::string& base, FactsFile& file) {
  velta::platform::Dos dos(kDataDir.string());
  velta::platform::TextFile in(dos);
  in.Assign(base + ".FAK");
  in.Reset();
  file.title = in.ReadLine(79);
  in.Close();
  // The title has already been read from the first line. Closing and resetting goes back to the
  // top, because the loader reads the whole file itself, title included.
  in.Reset();
  const velta::FactsReadResult result = velta::ReadFactsInto(in, file.table, file.heap);
  if (result.outcome != velta::FactsOutcome::Loaded) {
    std::cerr << base << ".FAK: not loaded, error " << result.errorCode << " in country " << result.country
              << ", fact " << result.fact << "\n";
    return false;
  }
  // Country numbers start at 1 and the entries at 0, hence n - 1.
  for (velta::Word n = 1; n <= file.table.countryCount; ++n) file.countries.push_back(file.table.entries[n - 1].get());
  return true;
}

std::string ReadBytes(const fs::path& path) {
  // The stream is not tested: a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<driver::Image> Load(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  return driver::ReadPcx({reinterpret_cast<const Byte*>(bytes.data()), bytes.size()});
}

// A picture as the screen shows it: mapped to the screen's colours, and on
// the 200-line screen with the rows that the squeeze keeps.
Shown OnScreen(const driver::Image& image, const ScreenKind& screen) {
  const bool two = screen.squeezesPictures;
  // Colours are mapped on the full picture and rows are dropped afterwards, so the two-colour
  // pattern is laid over the original height before the squeeze thins it.
  const std::vector<Byte> mapped =
      driver::MapToScreen(image, two ? 2 : 16, two ? driver::kTwoColourPalette : driver::kEgaPalette);
  Shown out;
  out.width = image.width;
  // On the 200-line screen a picture of 6 rows keeps rows 1, 2 and 4 counted from the bottom, so
  // the result is 3 rows high.
  const std::vector<int> rows = SqueezedRows(image.height, screen.height);
  out.height = static_cast<int>(rows.size());
  // Rows are counted from the bottom; kept rows stack up from the bottom.
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int d = 0; d < out.height; ++d) {
    // Both indices turn bottom-based rows into top-based ones. With 6 rows squeezed to 3, d = 0
    // copies stored row 5 - 1 = 4 to output row 2, the lowest one.
    const int src = image.height - 1 - rows[d];
    const int dst = out.height - 1 - d;
    std::copy_n(mapped.begin() + static_cast<std::ptrdiff_t>(src) * image.width, image.width,
                out.pixels.begin() + static_cast<std::ptrdiff_t>(dst) * image.width);
  }
  return out;
}

std::uint32_t Rgb(Byte index, bool two) {
  // The top byte makes the pixel opaque, and the masks keep any index inside the palette of 2 or
  // 16 entries.
  return 0xff000000u | (two ? driver::kTwoColourPalette[index & 1] : driver::kEgaPalette[index & 15]);
}

// Appends a canvas of the given screen kind, stretched to the 4:3 shape and
// doubled, below what `sheet` holds.
void Append(std::vector<std::uint32_t>& sheet, int& sheetHeight, int sheetWidth, const Canvas& c, bool two,
            int screenHeight) {
  const int scale = 2;
  const int outW = c.width * scale;
  // A full screen of either kind becomes 960 rows, which with 1280 columns is 4:3. An EGA heading
  // strip of 43 rows gives 43 × 960 / 350 = 117.
  const int outH = c.height * 480 * scale / screenHeight;
  // Growing the vector keeps the earlier rows in place only because `sheetWidth` is the same in
  // each call for one sheet. The 8 extra rows stay grey as a gap below the canvas.
  sheet.resize(static_cast<std::size_t>(sheetWidth) * (sheetHeight + outH + 8), 0xff404040u);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW && x < sheetWidth; ++x) {
      // Inverse of the stretch, rounded down, so sy stays below c.height: for the 43-row strip the
      // last output row 116 reads row 42.
      const int sx = x / scale, sy = y * screenHeight / (480 * scale);
      sheet[static_cast<std::size_t>(sheetHeight + y) * sheetWidth + x] =
          Rgb(c.px[static_cast<std::size_t>(sy) * c.width + sx], two);
    }
  sheetHeight += outH + 8;
}

bool Write(const fs::path& file, int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (!velta::platform::WritePng(file.string(), width, height, pixels)) {
    std::cerr << "cannot write " << file << "\n";
    return false;
  }
  std::cout << file.string() << "\n";
  return true;
}

// Draws the flags in a grid, six to a row, once per screen kind, and stacks both grids in one
// image. Names are written on the 16-colour grid only.
bool FlagSheet(const fs::path& out, const std::string& base, const FactsFile& file) {
  const auto& font = driver::BuiltInFont8x8();
  const int cols = 6, cellW = 150, cellH = 80;
  // Rounds up, so a last row that is not full still gets space: 13 countries take 3 rows.
  const int rows = (static_cast<int>(file.countries.size()) + cols - 1) / cols;
  Canvas ega(cols * cellW, rows * cellH, 8), cga(cols * cellW, rows * cellH * 200 / 350 + 1, 0);
  for (std::size_t i = 0; i < file.countries.size(); ++i) {
    const CountryRecord& c = *file.countries[i];
    // Country index 7 falls in column 1 of row 1, so its flag starts at x = 160, y = 84, with a
    // margin of 10 and 4 pixels inside the cell.
    const int x = static_cast<int>(i % cols) * cellW + 10, y = static_cast<int>(i / cols) * cellH + 4;
    for (const FactRecord& f : c.facts) {
      // Facts without a picture carry "<>". If a country has several picture facts, they land on
      // the same spot and the last one stays on top.
      if (!f.present || f.picture == "<>") continue;
      const auto image = Load(kDataDir / (f.picture + ".PCX"));
      if (!image) continue;
      const Shown e = OnScreen(*image, EgaScreen());
      ega.Put(e.pixels, e.width, e.height, x, y);
      ega.Text(font, c.name, x, y + e.height + 4, 15);
      const Shown g = OnScreen(*image, CgaScreen());
      // The row is scaled by the same ratio as the canvas height, so 84 becomes 48 and both grids
      // line up once they are stretched.
      const int gy = y * 200 / 350;
      cga.Put(g.pixels, g.width, g.height, x, gy);
    }
  }
  std::vector<std::uint32_t> sheet;
  int height = 0;
  const int width = ega.width * 2;
  Append(sheet, height, width, ega, false, 350);
  Append(sheet, height, width, cga, true, 200);
  return Write(out / ("flags_" + base + ".png"), width, height, sheet);
}

// Builds the whole strip including its 1-pixel frame. The order matters: the title is drawn last,
// with a transparent background, so that the picture shows between its letters.
Canvas Heading(const std::string& base, const std::string& title, const ScreenKind& screen, bool two) {
  const Rect outer = HeadingStripOuter(screen), inner = HeadingStripInner(screen);
  Canvas strip(outer.Width(), outer.Height(), two ? 0 : 1);
  const Byte frame = two ? 1 : 9, text = two ? 1 : 14;
  strip.Fill(0, 0, strip.width, 1, frame);
  strip.Fill(0, strip.height - 1, strip.width, 1, frame);
  strip.Fill(0, 0, 1, strip.height, frame);
  strip.Fill(strip.width - 1, 0, 1, strip.height, frame);
  // Each screen kind has its own heading picture, told apart by the first letter, so this one is
  // mapped to the colours but not squeezed as `OnScreen` would do.
  const auto image = Load(kDataDir / ((two ? "C" : "E") + base + ".PCX"));
  if (image) {
    const Shown shown{driver::MapToScreen(*image, two ? 2 : 16, two ? driver::kTwoColourPalette : driver::kEgaPalette),
                      image->width, image->height};
    // The rectangle is relative to the interior, so the frame pixel has to be added on both axes
    // when it is moved to the canvas.
    const Rect at = HeadingPictureRect(screen, image->width, image->height);
    // Interior coordinates grow upward; the canvas grows downward.
    strip.Put(shown.pixels, shown.width, shown.height, 1 + at.x1, strip.height - 1 - (at.y1 + image->height));
  }
  const auto& font = two ? driver::BuiltInFont8x8() : driver::BuiltInFont8x14();
  const std::string written = " " + title + " ";
  // Counts 8 pixels per character, blanks at both ends included: a title of 6 characters is 64
  // pixels wide and, on the 640-pixel strip, starts at 1 + 319 - 32 = 288.
  const int width = static_cast<int>(written.size()) * 8;
  const int cx = VirtualToPixel(0, inner.Width()), cy = VirtualToPixel(0, inner.Height());
  // The cell is centred on the middle: its bottom row lies CharHeight div 2 below.
  const int cellBottom = cy - font.height / 2;
  strip.Text(font, written, 1 + cx - width / 2, strip.height - 1 - (cellBottom + font.height), text);
  return strip;
}

bool HeadingSheet(const fs::path& out, const std::string& base, const FactsFile& file) {
  std::vector<std::uint32_t> sheet;
  int height = 0;
  const int width = 640 * 2;
  Append(sheet, height, width, Heading(base, file.title, EgaScreen(), false), false, 350);
  Append(sheet, height, width, Heading(base, file.title, CgaScreen(), true), true, 200);
  return Write(out / ("heading_" + base + ".png"), width, height, sheet);
}

// Draws the interior of the facts window alone, without border or title. Facts are drawn in order,
// so a picture covers text written before it, and later text is written over the picture.
Canvas FactsArea(const CountryRecord& c, const ScreenKind& screen, bool two) {
  const Rect inner = FactsWindowInner(screen);
  Canvas area(inner.Width(), inner.Height(), two ? 0 : 7);
  const auto& font = two ? driver::BuiltInFont8x8() : driver::BuiltInFont8x14();
  const Byte ink = two ? 1 : 0;
  const std::vector<int> rows = FactRows(c);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // `FactRows` stops at the first absent fact, so its entry k always belongs to fact k.
    const FactRecord& f = c.facts[k];
    if (f.picture != "<>") {
      const auto image = Load(kDataDir / (f.picture + ".PCX"));
      if (!image) continue;
      const Shown s = OnScreen(*image, screen);
      const Rect at = FactPictureRect(screen, s.width, s.height);
      area.Put(s.pixels, s.width, s.height, at.x1, area.height - 1 - at.y2);
      // A picture fact shows no text, yet its row stays reserved, because the rows were counted
      // before.
      continue;
    }
    const Rect cell = TextCell(screen, rows[k], f.line1.size());
    // The cell's upper edge y2 becomes the canvas row where the text starts: row 1 on the 350-line
    // screen has y2 = 234 in an area 238 high, so it starts at 3.
    area.Text(font, f.line1, 0, area.height - 1 - cell.y2, ink);
    if (velta::HasTwoLines(f)) area.Text(font, f.line2, 0, area.height - 1 - cell.y2 + screen.charHeight, ink);
  }
  return area;
}

bool FactsSheet(const fs::path& out, const std::string& base, const FactsFile& file) {
  // Needs at least one country, which main checks first. The strict comparison below keeps the
  // first country when several use equally many rows.
  const CountryRecord* most = file.countries.front();
  for (const CountryRecord* c : file.countries)
    if (RowsUsed(*c) > RowsUsed(*most)) most = c;
  std::vector<std::uint32_t> sheet;
  int height = 0;
  // 448 is the interior width of the facts window on both screens: 464 pixels outside less a
  // margin of 8 on each side.
  const int width = 448 * 2;
  Append(sheet, height, width, FactsArea(*most, EgaScreen(), false), false, 350);
  Append(sheet, height, width, FactsArea(*most, CgaScreen(), true), true, 200);
  return Write(out / ("facts_" + base + ".png"), width, height, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: facts_preview OUTDIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  bool ok = true;
  for (const std::string base : {"AFRIKA", "AMERIKA", "ASIEN", "EUROPA"}) {
    // A fresh object for each file, so no countries or title carry over from the one before.
    FactsFile file;
    if (!LoadFacts(base, file) || file.countries.empty()) {
      ok = false;
      continue;
    }
    // `ok` stands last so that an earlier failure does not keep this file's sheets from being
    // drawn. Within one file, the first sheet that fails skips the rest.
    ok = FlagSheet(out, base, file) && HeadingSheet(out, base, file) && FactsSheet(out, base, file) && ok;
  }
  return ok ? 0 : 1;
}
