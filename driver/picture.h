// Pictures and the PCX file format: 4-plane 16-colour, 1-bit and 8-bit
// paletted files are read; 16-colour (4 planes) and 2-colour (1 bit) files
// are written. Every reader survives any content.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace velta::driver {

// An image as read from a file: colour indices into its own palette.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Byte> pixels;                 // width × height indices, top row first
  std::array<std::uint32_t, 256> palette{}; // 0xRRGGBB
  int colours = 16;                         // 2, 16 or 256: entries of the palette in use
};

// Reads a PCX file. nullopt for anything that is not a readable PCX of the
// supported kinds (truncated data, impossible sizes, other bit depths);
// `why` gets a short reason.
std::optional<Image> ReadPcx(std::span<const Byte> file, std::string* why = nullptr);

// Writes a 16-colour PCX (1 bit per plane, 4 planes, the 16-entry header
// palette from `palette`). Pixel values above 15 are taken modulo 16.
std::vector<Byte> WritePcx16(int width, int height, std::span<const Byte> pixels,
                             const std::array<std::uint32_t, 16>& palette);
// Writes a 2-colour PCX (1 bit, 1 plane); non-zero pixels are set bits.
std::vector<Byte> WritePcx2(int width, int height, std::span<const Byte> pixels);

// The default palettes of the two screen kinds.
extern const std::array<std::uint32_t, 16> kEgaPalette;   // the usual sixteen colours
extern const std::array<std::uint32_t, 16> kTwoColourPalette;  // 0 black, 1 white, rest white

// Maps an image onto a screen of `screenColours` colours with the screen's
// palette: on a 16-colour screen each palette entry goes to the nearest
// screen colour (a file with the screen's own palette keeps its indices);
// on a two-colour screen colours go to 0 or 1 by brightness with an ordered
// (Bayer 4×4) dither, so coloured pictures stay recognisable.
std::vector<Byte> MapToScreen(const Image& image, int screenColours,
                              const std::array<std::uint32_t, 16>& screenPalette);

}  // namespace velta::driver
