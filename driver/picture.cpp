#include "driver/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "driver/eight_pixels.h"

namespace velta::driver {

const std::array<std::uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

const std::array<std::uint32_t, 16> kTwoColourPalette = {
    0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr Byte kManufacturer = 0x0A;
constexpr Byte kRleEncoding = 1;
constexpr Byte kRawEncoding = 0;
constexpr Byte kPaletteMarker = 0x0C;
constexpr std::size_t kTrailingPaletteSize = 1 + 256 * 3;
constexpr int kMaxSide = 4096;
constexpr int kMaxRun = 63;
constexpr Byte kRunFlag = 0xC0;

// The fields of the 128-byte header that the reader and writer use.
struct PcxHeader {
  Byte version = 5;
  Byte encoding = kRleEncoding;
  Byte bitsPerPixel = 1;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::array<Byte, 48> palette{};
  Byte planes = 1;
  int bytesPerLine = 0;
};

int Word16(std::span<const Byte> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

void PutWord16(std::vector<Byte>& out, std::size_t at, int value) {
  out[at] = static_cast<Byte>(value & 0xFF);
  out[at + 1] = static_cast<Byte>((value >> 8) & 0xFF);
}

std::uint32_t Rgb(const Byte* p) { return (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2]; }

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

PcxHeader ParseHeader(std::span<const Byte> file) {
  PcxHeader h;
  h.version = file[1];
  h.encoding = file[2];
  h.bitsPerPixel = file[3];
  h.xMin = Word16(file, 4);
  h.yMin = Word16(file, 6);
  h.xMax = Word16(file, 8);
  h.yMax = Word16(file, 10);
  std::copy_n(file.begin() + 16, 48, h.palette.begin());
  h.planes = file[65];
  h.bytesPerLine = Word16(file, 66);
  return h;
}

int Width(const PcxHeader& h) { return h.xMax - h.xMin + 1; }
int Height(const PcxHeader& h) { return h.yMax - h.yMin + 1; }
int BitsPerPixel(const PcxHeader& h) { return h.bitsPerPixel * h.planes; }

// Supported layouts: 1 to 4 planes of 1 bit, or one plane of 2, 4 or 8 bits.
bool SupportedLayout(const PcxHeader& h) {
  if (h.bitsPerPixel == 1) return h.planes >= 1 && h.planes <= 4;
  if (h.planes != 1) return false;
  return h.bitsPerPixel == 2 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8;
}

bool CheckHeader(const PcxHeader& h, std::string* why) {
  if (h.version != 0 && h.version != 2 && h.version != 3 && h.version != 4 && h.version != 5)
    return Fail(why, "unknown version");
  if (h.encoding != kRleEncoding && h.encoding != kRawEncoding) return Fail(why, "unknown encoding");
  if (!SupportedLayout(h)) return Fail(why, "unsupported bit depth");
  const int w = Width(h);
  const int ht = Height(h);
  if (w <= 0 || w > kMaxSide || ht <= 0 || ht > kMaxSide) return Fail(why, "impossible size");
  if (h.bytesPerLine * 8 < w * h.bitsPerPixel) return Fail(why, "bytes per line too small");
  return true;
}

// Decodes exactly `size` bytes of scan-line data from `data`. A run may
// continue over the end of a plane or a line; what a run carries past the
// last line is dropped. nullopt when the data ends first.
std::optional<std::vector<Byte>> DecodeRle(std::span<const Byte> data, std::size_t size) {
  std::vector<Byte> out;
  std::size_t i = 0;
  while (out.size() < size) {
    if (i >= data.size()) return std::nullopt;
    const Byte b = data[i++];
    if ((b & kRunFlag) != kRunFlag) {
      out.push_back(b);
      continue;
    }
    if (i >= data.size()) return std::nullopt;
    const Byte value = data[i++];
    const std::size_t count = std::min<std::size_t>(b & 0x3F, size - out.size());
    out.insert(out.end(), count, value);
  }
  return out;
}

std::optional<std::vector<Byte>> DecodeRaw(std::span<const Byte> data, std::size_t size) {
  if (data.size() < size) return std::nullopt;
  return std::vector<Byte>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
}

// Pixel x of one scan line: the bits of each plane, plane 0 the lowest bit.
Byte PixelOf(const PcxHeader& h, const Byte* line, int x) {
  if (h.bitsPerPixel == 8) return line[x];
  if (h.bitsPerPixel == 1) {
    Byte value = 0;
    for (int p = 0; p < h.planes; ++p) {
      const Byte bit = (line[p * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
      value = static_cast<Byte>(value | (bit << p));
    }
    return value;
  }
  const int perByte = 8 / h.bitsPerPixel;
  const int shift = 8 - h.bitsPerPixel * (x % perByte + 1);
  return static_cast<Byte>((line[x / perByte] >> shift) & ((1 << h.bitsPerPixel) - 1));
}

// The pixels of one scan line of one bit a plane, eight at a time: each
// plane's byte spread over eight bytes gives its bit of each of them.
void PlanarLine(const PcxHeader& h, const Byte* line, int width, Byte* out) {
  for (int x = 0; x < width; x += 8) {
    std::uint64_t eight = 0;
    for (int p = 0; p < h.planes; ++p) eight |= SpreadBits(line[p * h.bytesPerLine + x / 8]) << p;
    std::memcpy(out + x, &eight, static_cast<std::size_t>(std::min(8, width - x)));
  }
}

bool AllZero(std::span<const Byte> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == 0; });
}

// The palette of a file of up to 16 colours. Version 3 files carry none, and
// a header palette of all zeros is taken as none: such files show in the
// default colours (black and white for one bit, the EGA colours otherwise).
void HeaderPalette(const PcxHeader& h, Image& image) {
  const bool none = h.version == 3 || AllZero(std::span(h.palette).first(image.colours == 2 ? 6 : 48));
  for (int i = 0; i < 16; ++i) {
    if (!none) image.palette[i] = Rgb(&h.palette[i * 3]);
    else image.palette[i] = image.colours == 2 ? kTwoColourPalette[i] : kEgaPalette[i];
  }
}

void TrailingPalette(std::span<const Byte> block, Image& image) {
  for (int i = 0; i < 256; ++i) image.palette[i] = Rgb(&block[1 + i * 3]);
}

}  // namespace

std::optional<Image> ReadPcx(std::span<const Byte> file, std::string* why) {
  if (file.size() < kHeaderSize || file[0] != kManufacturer) {
    Fail(why, "not a PCX file");
    return std::nullopt;
  }
  const PcxHeader h = ParseHeader(file);
  if (!CheckHeader(h, why)) return std::nullopt;

  Image image;
  image.width = Width(h);
  image.height = Height(h);
  const int bits = BitsPerPixel(h);
  image.colours = bits == 1 ? 2 : bits == 8 ? 256 : 16;

  std::span<const Byte> data = file.subspan(kHeaderSize);
  if (bits == 8) {
    if (file.size() < kHeaderSize + kTrailingPaletteSize ||
        file[file.size() - kTrailingPaletteSize] != kPaletteMarker) {
      Fail(why, "256-colour palette missing");
      return std::nullopt;
    }
    TrailingPalette(file.last(kTrailingPaletteSize), image);
    data = data.first(data.size() - kTrailingPaletteSize);
  } else {
    HeaderPalette(h, image);
  }

  const std::size_t lineBytes = static_cast<std::size_t>(h.planes) * h.bytesPerLine;
  const std::size_t size = lineBytes * image.height;
  auto lines = h.encoding == kRleEncoding ? DecodeRle(data, size) : DecodeRaw(data, size);
  if (!lines) {
    Fail(why, "truncated image data");
    return std::nullopt;
  }
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const Byte* line = lines->data() + y * lineBytes;
    Byte* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    if (h.bitsPerPixel == 1) {
      PlanarLine(h, line, image.width, out);
      continue;
    }
    for (int x = 0; x < image.width; ++x) out[x] = PixelOf(h, line, x);
  }
  return image;
}

namespace {

std::vector<Byte> HeaderBytes(const PcxHeader& h) {
  std::vector<Byte> out(kHeaderSize, 0);
  out[0] = kManufacturer;
  out[1] = h.version;
  out[2] = h.encoding;
  out[3] = h.bitsPerPixel;
  PutWord16(out, 4, h.xMin);
  PutWord16(out, 6, h.yMin);
  PutWord16(out, 8, h.xMax);
  PutWord16(out, 10, h.yMax);
  PutWord16(out, 12, 640);
  PutWord16(out, 14, 350);
  std::copy(h.palette.begin(), h.palette.end(), out.begin() + 16);
  out[65] = h.planes;
  PutWord16(out, 66, h.bytesPerLine);
  PutWord16(out, 68, 1);  // palette information: colour
  return out;
}

// Appends one plane of one scan line, run-length encoded. Runs stay inside
// the plane, which every reader accepts.
void EncodeRle(std::span<const Byte> plane, std::vector<Byte>& out) {
  std::size_t i = 0;
  while (i < plane.size()) {
    const Byte value = plane[i];
    std::size_t run = 1;
    while (i + run < plane.size() && run < kMaxRun && plane[i + run] == value) ++run;
    if (run > 1 || (value & kRunFlag) == kRunFlag) out.push_back(static_cast<Byte>(kRunFlag | run));
    out.push_back(value);
    i += run;
  }
}

int EvenBytesPerLine(int width) { return ((width + 15) / 16) * 2; }

// Pre: width and height in 1..65535. Pixels missing from `pixels` count as 0.
std::vector<Byte> WritePlanar(int width, int height, std::span<const Byte> pixels, int planes,
                              const std::array<std::uint32_t, 16>& palette) {
  PcxHeader h;
  h.xMax = width - 1;
  h.yMax = height - 1;
  h.planes = static_cast<Byte>(planes);
  h.bytesPerLine = EvenBytesPerLine(width);
  for (int i = 0; i < 16; ++i) {
    h.palette[i * 3] = static_cast<Byte>(palette[i] >> 16);
    h.palette[i * 3 + 1] = static_cast<Byte>(palette[i] >> 8);
    h.palette[i * 3 + 2] = static_cast<Byte>(palette[i]);
  }
  std::vector<Byte> out = HeaderBytes(h);
  std::vector<Byte> plane(h.bytesPerLine);
  for (int y = 0; y < height; ++y) {
    for (int p = 0; p < planes; ++p) {
      std::fill(plane.begin(), plane.end(), 0);
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        const Byte value = at < pixels.size() ? pixels[at] : 0;
        const bool set = planes == 1 ? value != 0 : ((value >> p) & 1) != 0;
        if (set) plane[x / 8] = static_cast<Byte>(plane[x / 8] | (0x80 >> (x % 8)));
      }
      EncodeRle(plane, out);
    }
  }
  return out;
}

}  // namespace

std::vector<Byte> WritePcx16(int width, int height, std::span<const Byte> pixels,
                             const std::array<std::uint32_t, 16>& palette) {
  return WritePlanar(width, height, pixels, 4, palette);
}

std::vector<Byte> WritePcx2(int width, int height, std::span<const Byte> pixels) {
  std::array<std::uint32_t, 16> blackWhite{};
  blackWhite[1] = 0xFFFFFF;
  return WritePlanar(width, height, pixels, 1, blackWhite);
}

namespace {

int Red(std::uint32_t c) { return (c >> 16) & 0xFF; }
int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(std::uint32_t c) { return c & 0xFF; }

// Perceived brightness, 0..255 × 1000.
int Brightness(std::uint32_t c) { return 299 * Red(c) + 587 * Green(c) + 114 * Blue(c); }

int Distance(std::uint32_t a, std::uint32_t b) {
  const int r = Red(a) - Red(b), g = Green(a) - Green(b), bl = Blue(a) - Blue(b);
  return r * r + g * g + bl * bl;
}

// The screen colour nearest to `colour`; an exact match at `preferred`
// keeps that index, otherwise the lowest of equally near colours wins.
Byte NearestColour(std::uint32_t colour, int preferred, const std::array<std::uint32_t, 16>& screen) {
  if (preferred < 16 && screen[preferred] == colour) return static_cast<Byte>(preferred);
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (Distance(colour, screen[i]) < Distance(colour, screen[best])) best = i;
  return static_cast<Byte>(best);
}

std::vector<Byte> MapToSixteen(const Image& image, const std::array<std::uint32_t, 16>& screen) {
  std::array<Byte, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = NearestColour(image.palette[i], i, screen);
  std::vector<Byte> out(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), out.begin(), [&](Byte p) { return table[p]; });
  return out;
}

// A two-colour image needs no dither: its brighter colour becomes 1, the
// other 0; equally bright colours keep their indices.
std::vector<Byte> MapTwoToTwo(const Image& image) {
  const int dark = Brightness(image.palette[0]), light = Brightness(image.palette[1]);
  const bool swap = dark > light;
  std::vector<Byte> out(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), out.begin(),
                 [&](Byte p) { return static_cast<Byte>(((p & 1) != 0) != swap); });
  return out;
}

constexpr std::array<std::array<int, 4>, 4> kBayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

// Ordered dither: a pixel is set when its brightness exceeds the threshold
// of its place in the 4×4 matrix, (k + 0.5) × 16 for matrix value k.
std::vector<Byte> DitherToTwo(const Image& image) {
  std::vector<Byte> out(image.pixels.size());
  for (std::size_t at = 0; at < image.pixels.size(); ++at) {
    const int x = static_cast<int>(at % image.width), y = static_cast<int>(at / image.width);
    const int threshold = (kBayer[y % 4][x % 4] * 16 + 8) * 1000;
    out[at] = Brightness(image.palette[image.pixels[at]]) > threshold ? 1 : 0;
  }
  return out;
}

}  // namespace

// Any screen colour count other than 2 is taken as 16. On two colours the
// screen palette is taken to be dark at 0 and light at 1.
std::vector<Byte> MapToScreen(const Image& image, int screenColours,
                              const std::array<std::uint32_t, 16>& screenPalette) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return std::vector<Byte>(image.pixels.size(), 0);
  if (screenColours != 2) return MapToSixteen(image, screenPalette);
  if (image.colours == 2) return MapTwoToTwo(image);
  return DitherToTwo(image);
}

}  // namespace velta::driver
