/*
 * Turns an indexed frame into opaque 0xFFRRGGBB pixels, paints the mouse arrow over them and saves
 * such pixels as a PNG. ComposeFrame sizes the output and hands a frame that has both pixels and
 * palette to ComposeRows, which can also refresh a band of rows in an existing picture. The arrow
 * exists only in the output, so composing its rows again from the frame erases it.
 */
#include "platform/display.h"

#ifdef VELTA_HAVE_LIBPNG
#include <png.h>
#endif

#include <array>
#include <string_view>

#include "platform/devices.h"

namespace velta::platform {

namespace {

// The pointer arrow, tip at the top left: '#' outline (black), 'o' fill
// (white), blank transparent.
constexpr std::array<std::string_view, 16> kArrow = {
    "#          ",
    "##         ",
    "#o#        ",
    "#oo#       ",
    "#ooo#      ",
    "#oooo#     ",
    "#ooooo#    ",
    "#oooooo#   ",
    "#ooooooo#  ",
    "#oooooooo# ",
    "#ooooo#####",
    "#oo#oo#    ",
    "#o# #oo#   ",
    "##  #oo#   ",
    "#    #oo#  ",
    "      ##   ",
};

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The arrow is local to this file and callers know its height only from the header's constant, so
// the two have to change together.
static_assert(kArrow.size() == kPointerRows);

// The arrow with its tip at (tipX, tipY), on rows first … last only.
void DrawArrow(int tipX, int tipY, int width, int first, int last, std::uint32_t* out) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    int y = tipY + row;
    // Rows outside the band stay untouched: with the tip at y 195 and last 199, only the arrow's
    // rows 0 to 4 are drawn.
    if (y < first || y > last) continue;
    for (int col = 0; col < static_cast<int>(kArrow[row].size()); ++col) {
      int x = tipX + col;
      char c = kArrow[row][col];
      if (x < 0 || x >= width || c == ' ') continue;
      // The index counts from the top of the whole frame, not from row `first`.
      out[static_cast<std::size_t>(y) * width + x] = c == '#' ? kOpaque : kOpaque | 0xFFFFFF;
    }
  }
}

}  // namespace

void ComposeFrame(const FrameView& frame, const MouseDevice& mouse, std::vector<std::uint32_t>& out) {
  int width = frame.width > 0 ? frame.width : 0;
  int height = frame.height > 0 ? frame.height : 0;
  std::size_t count = static_cast<std::size_t>(width) * height;
  if (frame.pixels && frame.palette && height > 0) {
    out.resize(count);
    ComposeRows(frame, mouse, 0, height - 1, out.data());
    return;
  }
  out.assign(count, kOpaque);
  if (frame.pixels) {
    // Without a palette the index itself serves as a grey level, repeated in all three channels: 7
    // becomes 0xFF070707.
    for (std::size_t i = 0; i < count; ++i) out[i] = kOpaque | (frame.pixels[i] * 0x010101u);
  }
  if (mouse.PointerVisible() && height > 0) DrawArrow(mouse.X(), mouse.Y(), width, 0, height - 1, out.data());
}

void ComposeRows(const FrameView& frame, const MouseDevice& mouse, int first, int last, std::uint32_t* out) {
  const std::size_t begin = static_cast<std::size_t>(first) * frame.width;
  // One past the band's last pixel: rows 2 to 3 of a frame 640 wide run from 1280 up to, but not
  // including, 2560.
  const std::size_t end = static_cast<std::size_t>(last + 1) * frame.width;
  std::array<std::uint32_t, 256> colours;
  // Preparing the colours first leaves one lookup per pixel. It reads all 256 palette entries,
  // even those no pixel uses.
  for (std::size_t c = 0; c < colours.size(); ++c) colours[c] = kOpaque | (frame.palette[c] & 0xFFFFFF);
  const Byte* pixels = frame.pixels;
  for (std::size_t i = begin; i < end; ++i) out[i] = colours[pixels[i]];
  if (mouse.PointerVisible()) DrawArrow(mouse.X(), mouse.Y(), frame.width, first, last, out);
}

#ifdef VELTA_HAVE_LIBPNG
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  // The loop below reads width × height pixels, so a shorter buffer is refused; extra pixels in a
  // longer one are ignored.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgb.push_back(static_cast<png_byte>(pixels[i] >> 16));
    rgb.push_back(static_cast<png_byte>(pixels[i] >> 8));
    rgb.push_back(static_cast<png_byte>(pixels[i]));
  }
  // libpng's simplified API needs the structure zeroed and its version set before the call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first 0 asks for no conversion to 8 bits, the second is the row stride, meaning rows
  // packed without padding as built above; nullptr because RGB has no colour map.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

#else

// Has the same signature as the libpng variant, so callers need no conditional code of their own.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  return WriteStoredPng(path, width, height, pixels);
}

#endif

}  // namespace velta::platform
