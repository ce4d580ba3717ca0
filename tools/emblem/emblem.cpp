// Draws the game's emblem, a globe with meridians and parallels on a framed
// badge, 120 × 46 pixels in the 16 EGA colours, and writes it as a PCX file
// with the driver's writer; and the desktop icons drawn from it, the same
// globe in its orbit on a square, as PNG of a size or as SVG.
//   emblem OUT.Ega
//   emblem --icon SIZE OUT.png
//   emblem --svg OUT.svg
// The screen's pixels are tall (640 × 350 shown at 4:3), so the emblem's
// globe is an ellipse 1.37 times as wide as high to look round.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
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

// Land masses as a few soft blobs in longitude/latitude (radians): how
// much land a point holds; land where it exceeds kLandLevel.
double LandField(double lon, double lat) {
  struct Blob { double lon, lat, r; };
  const Blob blobs[] = {{-0.2, 0.55, 0.45}, {0.15, -0.1, 0.38}, {0.35, -0.55, 0.25},
                        {1.0, 0.5, 0.5},    {-1.1, 0.6, 0.35},  {-0.9, -0.4, 0.3}};
  double field = 0;
  for (const Blob& b : blobs) {
    const double d2 = (lon - b.lon) * (lon - b.lon) * std::cos(lat) + (lat - b.lat) * (lat - b.lat);
    field += std::exp(-d2 / (b.r * b.r));
  }
  return field;
}
constexpr double kLandLevel = 0.6;

bool Land(double lon, double lat) { return LandField(lon, lat) > kLandLevel; }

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


// The icon: the globe of unit radius at the centre, v upward.

constexpr double kIconGlobe = 0.74;   // globe radius in half icon widths
constexpr double kOrbitA = 1.28, kOrbitB = 0.30, kOrbitTilt = 0.26;  // in globe radii; radians
constexpr double kRotation = 0.35;    // the emblem's view, turned a little east


// Longitude and latitude of the point of the globe seen at (u, v); points
// beside the globe take its rim.
void GlobePoint(double u, double v, double& lon, double& lat) {
  double r2 = u * u + v * v;
  if (r2 > 1) {
    const double r = std::sqrt(r2);
    u /= r, v /= r, r2 = 1;
  }
  const double z = std::sqrt(std::max(0.0, 1 - r2));
  lat = std::asin(std::clamp(v, -1.0, 1.0));
  lon = std::atan2(u, z) + kRotation;
}

struct Rgba { double r, g, b, a; };

Rgba Ega(int index, double alpha = 1) {
  const std::uint32_t c = velta::driver::kEgaPalette[index];
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha};
}

Rgba Over(Rgba top, Rgba under) {
  const double a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The light on the globe, as the SVG's radial gradient draws it: white from
// the upper left fading out, black towards the far edge.
Rgba Shade(double u, double v) {
  const double t = std::min(1.0, std::hypot(u + 0.35, v - 0.35) / 1.35);
  if (t < 0.55) return {1, 1, 1, 0.25 * (1 - t / 0.55)};
  return {0, 0, 0, 0.35 * (t - 0.55) / 0.45};
}

// Distance (in globe radii) from (u, v) to the orbit, and whether that part
// of the orbit passes in front of the globe.
double OrbitDistance(double u, double v, bool& front) {
  const double c = std::cos(kOrbitTilt), s = std::sin(kOrbitTilt);
  const double x = u * c + v * s, y = -u * s + v * c;
  front = y < 0;
  const double g = x * x / (kOrbitA * kOrbitA) + y * y / (kOrbitB * kOrbitB) - 1;
  const double grad = 2 * std::hypot(x / (kOrbitA * kOrbitA), y / (kOrbitB * kOrbitB));
  return std::fabs(g) / std::max(grad, 1e-9);
}

// The icon's colour at (u, v); `pixel` is the size of a pixel in globe radii.
Rgba IconColour(double u, double v, double pixel) {
  const double orbitHalfWidth = std::max(0.035, 0.6 * pixel);
  bool front = false;
  const bool onOrbit = OrbitDistance(u, v, front) < orbitHalfWidth;
  if (onOrbit && front) return Ega(kYellow);
  const double r = std::hypot(u, v);
  const double rim = std::max(0.05, pixel);
  if (r <= 1 + rim) {
    if (r > 1) return Ega(kBlue);  // a dark outline against any background
    if (r > 1 - rim) return Ega(kCyan);
    double lon = 0, lat = 0;
    GlobePoint(u, v, lon, lat);
    Rgba colour = Ega(LandField(lon, lat) > kLandLevel ? kLightGreen : kLightBlue);
    const double line = std::max(0.025, 0.5 * pixel);
    const double step = M_PI / 6;
    const double dLon = std::fabs(std::remainder(lon, step)) * std::cos(lat);
    const double dLat = std::fabs(std::remainder(lat, step));
    if (dLon < line || dLat < line) colour = Ega(kLightCyan);
    return Over(Shade(u, v), colour);
  }
  if (onOrbit) return Ega(kYellow);
  return {0, 0, 0, 0};
}

bool WriteIconPng(int size, const char* path) {
  constexpr int kSamples = 4;  // per pixel and axis
  std::vector<png_byte> rgba(static_cast<std::size_t>(size) * size * 4);
  const double pixel = 2.0 / (size * kIconGlobe);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = ((x + (sx + 0.5) / kSamples) / size * 2 - 1) / kIconGlobe;
          const double v = (1 - (y + (sy + 0.5) / kSamples) / size * 2) / kIconGlobe;
          const Rgba c = IconColour(u, v, pixel);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      png_byte* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const double n = kSamples * kSamples;
      auto channel = [&](double sum) { return static_cast<png_byte>(std::lround(255 * (a > 0 ? sum / a : 0))); };
      out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
      out[3] = static_cast<png_byte>(std::lround(255 * a / n));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The same icon as SVG, in a 256 × 256 view box.

constexpr double kView = 256;

struct SvgPoint { double x, y; };

SvgPoint ToView(double u, double v) {
  const double r = kView / 2 * kIconGlobe;
  return {kView / 2 + u * r, kView / 2 - v * r};
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s == "-0" ? "0" : s;
}

std::string PathOf(const std::vector<SvgPoint>& points, bool closed) {
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i) {
    d += i == 0 ? 'M' : 'L';
    d += Number(points[i].x);
    d += ' ';
    d += Number(points[i].y);
  }
  return closed ? d + "Z" : d;
}

// The land as the union of the marching-squares pieces of each grid cell.
std::string LandPath() {
  constexpr int kCells = 48;
  auto level = [](double u, double v) {
    double lon = 0, lat = 0;
    GlobePoint(u, v, lon, lat);
    return LandField(lon, lat) - kLandLevel;
  };
  const double cell = 2.0 / kCells;
  std::vector<double> values((kCells + 1) * (kCells + 1));
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) values[j * (kCells + 1) + i] = level(-1 + i * cell, -1 + j * cell);
  std::string d;
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      std::vector<SvgPoint> piece;
      for (int k = 0; k < 4; ++k) {
        const auto* a = corners[k];
        const auto* b = corners[(k + 1) % 4];
        const double va = values[a[1] * (kCells + 1) + a[0]], vb = values[b[1] * (kCells + 1) + b[0]];
        const double ua = -1 + a[0] * cell, wa = -1 + a[1] * cell, ub = -1 + b[0] * cell, wb = -1 + b[1] * cell;
        if (va > 0) piece.push_back(ToView(ua, wa));
        if ((va > 0) != (vb > 0)) {
          const double t = va / (va - vb);
          piece.push_back(ToView(ua + (ub - ua) * t, wa + (wb - wa) * t));
        }
      }
      if (piece.size() >= 3) d += PathOf(piece, true);
    }
  return d;
}

// The meridians and parallels every 30 degrees, on the near side.
std::string GraticulePath() {
  std::string d;
  auto line = [&](auto point) {
    std::vector<SvgPoint> run;
    for (int k = 0; k <= 72; ++k) {
      double u = 0, v = 0, z = 0;
      point(k / 72.0, u, v, z);
      if (z > 0) {
        run.push_back(ToView(u, v));
      } else if (!run.empty()) {
        if (run.size() > 1) d += PathOf(run, false);
        run.clear();
      }
    }
    if (run.size() > 1) d += PathOf(run, false);
  };
  auto project = [](double lon, double lat, double& u, double& v, double& z) {
    u = std::cos(lat) * std::sin(lon - kRotation);
    v = std::sin(lat);
    z = std::cos(lat) * std::cos(lon - kRotation);
  };
  for (int m = -6; m < 6; ++m)
    line([&](double t, double& u, double& v, double& z) { project(m * M_PI / 6, (t - 0.5) * M_PI, u, v, z); });
  for (int p = -2; p <= 2; ++p)
    line([&](double t, double& u, double& v, double& z) { project((t - 0.5) * 2 * M_PI, p * M_PI / 6, u, v, z); });
  return d;
}

std::string OrbitArc(bool front) {
  std::vector<SvgPoint> points;
  const double c = std::cos(kOrbitTilt), s = std::sin(kOrbitTilt);
  for (int k = 0; k <= 90; ++k) {
    const double t = (front ? M_PI : 0) + k * M_PI / 90;
    const double x = kOrbitA * std::cos(t), y = kOrbitB * std::sin(t);
    points.push_back(ToView(x * c - y * s, x * s + y * c));
  }
  return PathOf(points, false);
}

std::string Hex(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", velta::driver::kEgaPalette[index]);
  return text;
}

bool WriteIconSvg(const char* path) {
  const SvgPoint centre = ToView(0, 0);
  const std::string r = Number(kView / 2 * kIconGlobe);
  const std::string orbitWidth = Number(0.07 * kView / 2 * kIconGlobe);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
      << "<defs><clipPath id=\"globe\"><circle cx=\"" << Number(centre.x) << "\" cy=\"" << Number(centre.y)
      << "\" r=\"" << r << "\"/></clipPath>\n"
      << "<radialGradient id=\"light\" gradientUnits=\"userSpaceOnUse\" cx=\"" << Number(ToView(-0.35, 0.35).x)
      << "\" cy=\"" << Number(ToView(-0.35, 0.35).y) << "\" r=\"" << Number(1.35 * kView / 2 * kIconGlobe)
      << "\"><stop offset=\"0\" stop-color=\"#FFF\" stop-opacity=\"0.25\"/>"
      << "<stop offset=\"0.55\" stop-color=\"#FFF\" stop-opacity=\"0\"/>"
      << "<stop offset=\"0.55\" stop-color=\"#000\" stop-opacity=\"0\"/>"
      << "<stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0.35\"/></radialGradient></defs>\n"
      << "<path d=\"" << OrbitArc(false) << "\" fill=\"none\" stroke=\"" << Hex(kYellow) << "\" stroke-width=\""
      << orbitWidth << "\" stroke-linecap=\"round\"/>\n"
      << "<circle cx=\"" << Number(centre.x) << "\" cy=\"" << Number(centre.y) << "\" r=\"" << r << "\" fill=\""
      << Hex(kLightBlue) << "\" stroke=\"" << Hex(kBlue) << "\" stroke-width=\"5\"/>\n"
      << "<g clip-path=\"url(#globe)\">\n"
      << "<path d=\"" << LandPath() << "\" fill=\"" << Hex(kLightGreen) << "\" stroke=\"" << Hex(kLightGreen)
      << "\" stroke-width=\"0.6\" stroke-linejoin=\"round\"/>\n"
      << "<path d=\"" << GraticulePath() << "\" fill=\"none\" stroke=\"" << Hex(kLightCyan)
      << "\" stroke-width=\"2\"/>\n"
      << "<circle cx=\"" << Number(centre.x) << "\" cy=\"" << Number(centre.y) << "\" r=\"" << r
      << "\" fill=\"url(#light)\" stroke=\"" << Hex(kCyan) << "\" stroke-width=\"8\"/>\n"
      << "</g>\n"
      << "<path d=\"" << OrbitArc(true) << "\" fill=\"none\" stroke=\"" << Hex(kYellow) << "\" stroke-width=\""
      << orbitWidth << "\" stroke-linecap=\"round\"/>\n"
      << "</svg>\n";
  std::ofstream out(path, std::ios::binary);
  out << svg.str();
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--icon" && argc == 4) {
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
      std::cerr << "emblem: an icon is 16 to 1024 pixels wide\n";
      return 2;
    }
    return WriteIconPng(size, argv[3]) ? 0 : 1;
  }
  if (mode == "--svg" && argc == 3) return WriteIconSvg(argv[2]) ? 0 : 1;
  if (argc != 2 || mode.rfind("--", 0) == 0) {
    std::cerr << "usage: emblem OUT.Ega | emblem --icon SIZE OUT.png | emblem --svg OUT.svg\n";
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
