// Reads back the PNG snapshots that scripted runs write.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velta::testing {

struct Snapshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, top row first
  // The pixel at (x, y), origin lower left as on the screen.
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(height - 1 - y) * width + x]; }
};

// nullopt when the file is missing or not a PNG.
std::optional<Snapshot> ReadSnapshot(const std::string& path);

}  // namespace velta::testing
