/*
 * Decodes a PNG file through libpng's simplified interface into a Snapshot, one packed colour for
 * each pixel.
 */
#include "tests/support/png_reader.h"

#include <png.h>

namespace velta::testing {

std::optional<Snapshot> ReadSnapshot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after the header is read and before the size is computed: PNG_IMAGE_SIZE depends on it,
  // and libpng converts the file's pixels to these three bytes each.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Snapshot s;
  s.width = static_cast<int>(image.width);
  s.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    s.rgb.push_back(static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  return s;
}

}  // namespace velta::testing
