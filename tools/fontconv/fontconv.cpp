// fontconv: makes the driver's fonts from open console and outline fonts.
//
//   fontconv inc OUT.inc LARGE.psf SMALL.psf   the built-in fonts as a C++ include
//   fontconv psf OUT.FON FACE...               PSF1 console fonts as a .FON file
//   fontconv bdf OUT.FON FACE...               BDF fonts (otf2bdf) as a .FON file
//
// A FACE is IN or IN@LINES: the font file and the least number of screen
// lines it is for (decimal, default 0). One face makes a version 1 file;
// several make a version 2 file, given in increasing LINES from 0.
#include <charconv>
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

using Parser = std::optional<driver::Font> (*)(std::span<const Byte> file, std::string* why);

std::optional<driver::Font> ParseBdf(std::span<const Byte> file, std::string* why) {
  return ReadBdf(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), why);
}

std::optional<driver::Font> Load(const std::string& path, Parser parse) {
  auto bytes = ReadAll(path);
  std::string why = "cannot read file";
  std::optional<driver::Font> font;
  if (bytes) font = parse(*bytes, &why);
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
  auto large = Load(largePath, ReadPsf), small = Load(smallPath, ReadPsf);
  if (!large || !small) return 1;
  std::ostringstream out;
  out << "// The built-in fonts, made by tools/fontconv from console-cyrillic's " << BaseName(largePath)
      << " and " << BaseName(smallPath) << "\n// (public domain). Regenerate as data/README.md says; do not edit.\n";
  EmitFont(out, *large, "Font8x" + std::to_string(large->height));
  EmitFont(out, *small, "Font8x" + std::to_string(small->height));
  return WriteAll(outPath, out.str()) ? 0 : 1;
}

struct FaceArgument {
  std::string path;
  int minLines = 0;
};

// IN or IN@LINES; nullopt when LINES is not a number 0..65535.
std::optional<FaceArgument> ParseFace(const std::string& arg) {
  const std::size_t at = arg.rfind('@');
  if (at == std::string::npos) return FaceArgument{arg, 0};
  const std::string lines = arg.substr(at + 1);
  int value = -1;
  auto [ptr, ec] = std::from_chars(lines.data(), lines.data() + lines.size(), value);
  if (lines.empty() || ec != std::errc() || ptr != lines.data() + lines.size() || value > 0xFFFF) return std::nullopt;
  return FaceArgument{arg.substr(0, at), value};
}

// The faces in order, each for more lines than the one before, the first
// for 0 lines; at most kMaxFontFaces of them.
std::optional<std::vector<FaceArgument>> ParseFaces(const std::vector<std::string>& args) {
  std::vector<FaceArgument> faces;
  for (const std::string& arg : args) {
    auto face = ParseFace(arg);
    if (!face) {
      std::fprintf(stderr, "fontconv: %s: LINES must be a decimal number 0..65535\n", arg.c_str());
      return std::nullopt;
    }
    if (faces.empty() ? face->minLines != 0 : face->minLines <= faces.back().minLines) {
      std::fprintf(stderr, "fontconv: %s: faces must be for increasing lines, from 0\n", arg.c_str());
      return std::nullopt;
    }
    faces.push_back(*face);
  }
  if (faces.empty() || faces.size() > std::size_t{driver::kMaxFontFaces}) {
    std::fprintf(stderr, "fontconv: 1 to %d faces\n", driver::kMaxFontFaces);
    return std::nullopt;
  }
  return faces;
}

int WriteFontFile(const std::string& outPath, const std::vector<std::string>& faceArgs, Parser parse) {
  auto args = ParseFaces(faceArgs);
  if (!args) return 2;
  driver::FontFaces faces;
  for (const FaceArgument& arg : *args) {
    auto font = Load(arg.path, parse);
    if (!font) return 1;
    faces.push_back({arg.minLines, std::move(*font)});
  }
  const std::vector<Byte> bytes = faces.size() == 1 ? driver::WriteFon(faces[0].font) : driver::WriteFon(faces);
  return WriteAll(outPath, std::string(bytes.begin(), bytes.end())) ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: fontconv inc OUT.inc LARGE.psf SMALL.psf\n"
               "       fontconv psf OUT.FON IN.psf[@LINES]...\n"
               "       fontconv bdf OUT.FON IN.bdf[@LINES]...\n");
  return 2;
}

}  // namespace
}  // namespace velta::fontconv

int main(int argc, char** argv) {
  using namespace velta::fontconv;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "inc") return MakeInclude(args[1], args[2], args[3]);
  if (args.size() >= 3 && (args[0] == "psf" || args[0] == "bdf"))
    return WriteFontFile(args[1], {args.begin() + 2, args.end()}, args[0] == "psf" ? ReadPsf : ParseBdf);
  return Usage();
}
