// Files for the codec tests: fixtures, shipped data, netpbm images.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace velta::test {

std::string FixturePath(const std::string& name);  // under tests/fixtures
std::string DataPath(const std::string& name);     // under data
std::optional<std::vector<Byte>> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<Byte>& bytes);

// A netpbm image (P1, P3, P4 or P6) as 0xRRGGBB per pixel, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
std::optional<RgbImage> ReadPnm(const std::vector<Byte>& file);

// True when `program` can be started from PATH.
bool OnPath(const std::string& program);

}  // namespace velta::test
