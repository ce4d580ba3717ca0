// Draws the game's emblem, a globe with meridians and parallels on a framed
// badge, 120 × 46 pixels in the 16 EGA colours, and writes it as a PCX file
// with the driver's writer.
//   emblem OUT.Ega
// The screen's pixels are tall (640 × 350 shown at 4:3), so the globe is an
// ellipse 1.37 times as wide as high to look round.
#include <cmath>
#include <fstream>
#include <iostream>
#include <vector>

#include "driver/picture.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 46;
constexpr double kPixelAspect = 1.37;  // height of a pixel in widths

enum Colour : velta::Byte {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kBrown = 6, kLightBlue = 9, kLightGreen = 10,
  kLightCyan = 11, kYellow = 14, kWhite = 15
};

struct Canvas {
  std::vector<velta::Byte> pixels = std::vector<velta::Byte>(kWidth * kHeight, kBlue);
  void Set(int x, int y, velta::Byte c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = c;
  }
};

// Land masses as a few soft blobs in longitude/latitude (radians).
bool Land(double lon, double lat) {
  struct Blob { double lon, lat, r; };
  const Blob blobs[] = {{-0.2, 0.55, 0.45}, {0.15, -0.1, 0.38}, {0.35, -0.55, 0.25},
                        {1.0, 0.5, 0.5},    {-1.1, 0.6, 0.35},  {-0.9, -0.4, 0.3}};
  double field = 0;
  for (const Blob& b : blobs) {
    const double d2 = (lon - b.lon) * (lon - b.lon) * std::cos(lat) + (lat - b.lat) * (lat - b.lat);
    field += std::exp(-d2 / (b.r * b.r));
  }
  return field > 0.6;
}

void DrawGlobe(Canvas& c) {
  const double cx = kWidth / 2.0 - 0.5, cy = kHeight / 2.0 - 0.5;
  const double ry = 18.5, rx = ry * kPixelAspect;
  const double rotation = 0.35;  // the view turned a little east
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double u = (x - cx) / rx, v = (cy - y) / ry;
      const double r2 = u * u + v * v;
      if (r2 > 1.0) continue;
      const double z = std::sqrt(1.0 - r2);
      const double lat = std::asin(v), lon = std::atan2(u, z) + rotation;
      const bool lit = u * -0.5 + v * 0.5 + z * 0.7 > 0.25;
      velta::Byte colour = Land(lon, lat) ? (lit ? kLightGreen : kGreen) : (lit ? kLightBlue : kBlue);
      // Graticule every 30 degrees.
      const double step = M_PI / 6;
      const double dLon = std::fabs(std::remainder(lon, step)) * std::cos(lat);
      const double dLat = std::fabs(std::remainder(lat, step));
      if (dLon < 0.045 || dLat < 0.05) colour = kLightCyan;
      if (r2 > 0.86) colour = kCyan;  // the rim
      c.Set(x, y, colour);
    }
}

void DrawBadge(Canvas& c) {
  for (int x = 0; x < kWidth; ++x) {
    c.Set(x, 0, kYellow);
    c.Set(x, kHeight - 1, kYellow);
    c.Set(x, 2, kBrown);
    c.Set(x, kHeight - 3, kBrown);
  }
  for (int y = 0; y < kHeight; ++y) {
    c.Set(0, y, kYellow);
    c.Set(kWidth - 1, y, kYellow);
    c.Set(2, y, kBrown);
    c.Set(kWidth - 3, y, kBrown);
  }
  // An orbit around the globe, broken where the globe stands in front of it.
  const double cx = kWidth / 2.0 - 0.5, cy = kHeight / 2.0 - 0.5;
  for (int i = 0; i < 720; ++i) {
    const double t = i * M_PI / 360;
    const double x = cx + std::cos(t) * 52, y = cy + std::sin(t) * 8 - std::cos(t) * 4;
    const bool behind = std::sin(t) < 0 && std::fabs(x - cx) < 28;
    if (!behind) c.Set(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kYellow);
  }
  // Stars in the corners.
  const int stars[][2] = {{9, 8}, {16, 35}, {104, 10}, {110, 33}, {22, 19}, {97, 23}};
  for (const auto& s : stars) c.Set(s[0], s[1], kWhite);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: emblem OUT.Ega\n";
    return 2;
  }
  Canvas canvas;
  DrawGlobe(canvas);
  DrawBadge(canvas);
  const auto file = velta::driver::WritePcx16(kWidth, kHeight, canvas.pixels, velta::driver::kEgaPalette);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
