// fontconv: makes the driver's fonts from open console and outline fonts.
//
//   fontconv inc OUT.inc LARGE.psf SMALL.psf   the built-in fonts as a C++ include
//   fontconv psf OUT.FON IN.psf                a PSF1 console font as a .FON file
//   fontconv bdf OUT.FON IN.bdf                a BDF font (otf2bdf) as a .FON file
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/font.h"
#include "tools/fontconv/bdf.h"
#include "tools/fontconv/psf.h"

namespace velta::fontconv {
namespace {

std::optional<std::vector<Byte>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::optional<driver::Font> LoadPsf(const std::string& path) {
  auto bytes = ReadAll(path);
  std::string why = "cannot read file";
  std::optional<driver::Font> font;
  if (bytes) font = ReadPsf(*bytes, &why);
  if (!font) std::fprintf(stderr, "fontconv: %s: %s\n", path.c_str(), why.c_str());
  return font;
}

// One constant per font: its rows, 256 glyphs of `height` bytes in byte order.
void EmitFont(std::ostringstream& out, const driver::Font& font, const std::string& name) {
  out << "inline constexpr int k" << name << "Height = " << font.height << ";\n";
  out << "inline constexpr int k" << name << "Base = " << font.base << ";\n";
  out << "inline constexpr Byte k" << name << "Rows[256 * " << font.height << "] = {\n";
  for (int c = 0; c < 256; ++c) {
    out << "   ";
    for (Byte row : font.glyph[c]) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X,", row);
      out << hex;
    }
    char note[16];
    std::snprintf(note, sizeof note, "  // %02Xh\n", c);
    out << note;
  }
  out << "};\n";
}

int MakeInclude(const std::string& outPath, const std::string& largePath, const std::string& smallPath) {
  auto large = LoadPsf(largePath), small = LoadPsf(smallPath);
  if (!large || !small) return 1;
  std::ostringstream out;
  out << "// The built-in fonts, made by tools/fontconv from console-cyrillic's " << BaseName(largePath)
      << " and " << BaseName(smallPath) << "\n// (public domain). Regenerate as data/README.md says; do not edit.\n";
  EmitFont(out, *large, "Font8x" + std::to_string(large->height));
  EmitFont(out, *small, "Font8x" + std::to_string(small->height));
  return WriteAll(outPath, out.str()) ? 0 : 1;
}

int WriteFontFile(const std::string& outPath, const std::optional<driver::Font>& font) {
  if (!font) return 1;
  const std::vector<Byte> bytes = driver::WriteFon(*font);
  return WriteAll(outPath, std::string(bytes.begin(), bytes.end())) ? 0 : 1;
}

int ConvertBdf(const std::string& outPath, const std::string& inPath) {
  auto bytes = ReadAll(inPath);
  std::string why = "cannot read file";
  std::optional<driver::Font> font;
  if (bytes) font = ReadBdf(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!font) std::fprintf(stderr, "fontconv: %s: %s\n", inPath.c_str(), why.c_str());
  return WriteFontFile(outPath, font);
}

int Usage() {
  std::fprintf(stderr,
               "usage: fontconv inc OUT.inc LARGE.psf SMALL.psf\n"
               "       fontconv psf OUT.FON IN.psf\n"
               "       fontconv bdf OUT.FON IN.bdf\n");
  return 2;
}

}  // namespace
}  // namespace velta::fontconv

int main(int argc, char** argv) {
  using namespace velta::fontconv;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "inc") return MakeInclude(args[1], args[2], args[3]);
  if (args.size() == 3 && args[0] == "psf") return WriteFontFile(args[1], LoadPsf(args[2]));
  if (args.size() == 3 && args[0] == "bdf") return ConvertBdf(args[1], args[2]);
  return Usage();
}
