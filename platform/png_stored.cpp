// PNG files without a compressor: the image data go into deflate's stored
// (uncompressed) blocks, which every PNG reader takes. The browser build,
// which has no libpng, writes its snapshots so.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace velta::platform {

namespace {

constexpr std::size_t kStoredBlockMax = 65535;

// The bitwise CRC-32 that PNG chunks carry, lowest bit first. The cast to Byte keeps a negative
// char from spreading its sign over the upper bits.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<Byte>(c);
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // applied only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The checksum that ends a zlib stream. For the single byte 97 both sums become 98, giving
// 0x00620062.
std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  for (char c : bytes) {
    a = (a + static_cast<Byte>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

// The length counts the data alone, while the CRC covers the type and the data, hence the joined
// copy.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  PutBigEndian(out, Crc32(typed));
}

// A zlib stream of `raw` in stored blocks.
std::string StoredZlib(std::string_view raw) {
  // The two zlib header bytes: deflate with a 32 KB window, and check bits that make the pair a
  // multiple of 31.
  std::string z = "\x78\x01";
  std::size_t at = 0;
  // The body runs at least once, so empty input still gets its final block. 70000 bytes make a
  // block of 65535 and a last one of 4465.
  do {
    const std::size_t n = std::min(kStoredBlockMax, raw.size() - at);
    const bool last = at + n == raw.size();
    // Bit 0 marks the last block and the zero type bits mean stored. The length follows, low byte
    // first, then its complement, which readers check.
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw.substr(at, n));
    at += n;
  } while (at < raw.size());
  PutBigEndian(z, Adler32(raw));
  return z;
}

}  // namespace

// Pixels are rows from the top, read as 0xRRGGBB; the highest byte is dropped. Surplus pixels are
// ignored.
bool WriteStoredPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(width * 3 + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw += static_cast<char>(p >> 16);
      raw += static_cast<char>(p >> 8);
      raw += static_cast<char>(p);
    }
  }
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string file = "\x89PNG\r\n\x1A\n";
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(raw));
  PutChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  // Closing first flushes the buffer, so a late write error also shows in the result, as does a
  // failed open.
  out.close();
  return !out.fail();
}

}  // namespace velta::platform
