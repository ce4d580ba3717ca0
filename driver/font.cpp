#include "driver/font.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velta::driver {

namespace {

constexpr std::string_view kMagic = "VELTAFON";
constexpr Byte kOneFace = 1;    // the format version of a single face
constexpr Byte kManyFaces = 2;  // the format version of a list of faces
constexpr int kMaxHeight = 64;
constexpr int kMaxWidth = 64;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kContentAt = 9;
constexpr std::size_t kBodyHeaderSize = 2 + 256;  // height, base, widths

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::size_t GlyphBytes(int height, int width) { return static_cast<std::size_t>(height) * ((width + 7) / 8); }

// The bits of a row's last byte beyond the character's width.
Byte PaddingMask(int width) { return width % 8 == 0 ? 0 : static_cast<Byte>(0xFF >> (width % 8)); }

// The unread part of a file, consumed from the front.
class Reader {
 public:
  explicit Reader(std::span<const Byte> rest) : rest_(rest) {}

  bool Has(std::size_t n) const { return rest_.size() >= n; }
  bool AtEnd() const { return rest_.empty(); }
  // Pre: Has(n).
  std::span<const Byte> Take(std::size_t n) {
    auto taken = rest_.first(n);
    rest_ = rest_.subspan(n);
    return taken;
  }
  Byte TakeByte() { return Take(1)[0]; }
  int TakeWord() {
    auto w = Take(2);
    return w[0] | w[1] << 8;
  }

 private:
  std::span<const Byte> rest_;
};

bool CheckBodyHeader(std::span<const Byte> header, std::string* why) {
  const Byte height = header[0], base = header[1];
  if (height < 1 || height > kMaxHeight) return Fail(why, "bad cell height");
  if (base >= height) return Fail(why, "bad base");
  for (std::size_t c = 0; c < 256; ++c)
    if (header[2 + c] > kMaxWidth) return Fail(why, "bad character width");
  return true;
}

// Reads one glyph; false when a padding bit is set.
bool ReadGlyph(std::span<const Byte> bytes, int width, std::vector<Byte>& glyph) {
  glyph.assign(bytes.begin(), bytes.end());
  const std::size_t rowBytes = (width + 7) / 8;
  const Byte padding = PaddingMask(width);
  for (std::size_t end = rowBytes; end <= glyph.size() && rowBytes > 0; end += rowBytes)
    if (glyph[end - 1] & padding) return false;
  return true;
}

// The body of one face: height, base, the widths and the glyphs.
bool ReadBody(Reader& in, Font& font, std::string* why) {
  if (!in.Has(kBodyHeaderSize)) return Fail(why, "font file truncated");
  const auto header = in.Take(kBodyHeaderSize);
  if (!CheckBodyHeader(header, why)) return false;
  font.height = header[0];
  font.base = header[1];
  std::copy_n(header.begin() + 2, 256, font.width.begin());
  for (int c = 0; c < 256; ++c) {
    const std::size_t n = GlyphBytes(font.height, font.width[c]);
    if (!in.Has(n)) return Fail(why, "font file truncated");
    if (!ReadGlyph(in.Take(n), font.width[c], font.glyph[c]))
      return Fail(why, "glyph bits beyond the character width");
  }
  return true;
}

// The face count, then each face: its minLines word and its body.
bool ReadFaces(Reader& in, FontFaces& faces, std::string* why) {
  if (!in.Has(1)) return Fail(why, "font file truncated");
  const int count = in.TakeByte();
  if (count < 1 || count > kMaxFontFaces) return Fail(why, "bad number of faces");
  faces.resize(count);
  for (int i = 0; i < count; ++i) {
    if (!in.Has(2)) return Fail(why, "font file truncated");
    faces[i].minLines = in.TakeWord();
    const bool inOrder = i == 0 ? faces[i].minLines == 0 : faces[i].minLines > faces[i - 1].minLines;
    if (!inOrder) return Fail(why, "faces not in increasing screen lines from 0");
    if (!ReadBody(in, faces[i].font, why)) return false;
  }
  return true;
}

void WriteBody(const Font& font, std::vector<Byte>& out) {
  out.push_back(static_cast<Byte>(font.height));
  out.push_back(static_cast<Byte>(font.base));
  out.insert(out.end(), font.width.begin(), font.width.end());
  for (int c = 0; c < 256; ++c) {
    const std::size_t n = GlyphBytes(font.height, font.width[c]);
    std::vector<Byte> glyph = font.glyph[c];
    glyph.resize(n, 0);
    const std::size_t rowBytes = (font.width[c] + 7) / 8;
    for (std::size_t end = rowBytes; end <= n && rowBytes > 0; end += rowBytes)
      glyph[end - 1] = static_cast<Byte>(glyph[end - 1] & ~PaddingMask(font.width[c]));
    out.insert(out.end(), glyph.begin(), glyph.end());
  }
}

std::vector<Byte> Start(Byte version) {
  std::vector<Byte> out(kMagic.begin(), kMagic.end());
  out.push_back(version);
  return out;
}

}  // namespace

std::optional<FontFaces> ReadFon(std::span<const Byte> file, std::string* why) {
  if (file.size() < kContentAt || !std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
    Fail(why, "not a font file");
    return std::nullopt;
  }
  Reader in(file.subspan(kContentAt));
  FontFaces faces;
  bool ok = false;
  if (file[kVersionAt] == kOneFace) {
    faces.resize(1);
    ok = ReadBody(in, faces[0].font, why);
  } else if (file[kVersionAt] == kManyFaces) {
    ok = ReadFaces(in, faces, why);
  } else {
    Fail(why, "unknown font version");
  }
  if (ok && !in.AtEnd()) ok = Fail(why, "font file too long");
  if (!ok) return std::nullopt;
  return faces;
}

const Font& FaceForScreen(const FontFaces& faces, int screenLines) {
  auto it = std::find_if(faces.rbegin(), faces.rend(), [&](const FontFace& f) { return f.minLines <= screenLines; });
  return it != faces.rend() ? it->font : faces.front().font;
}

// Pre: the font is well formed (height 1..64, base below height, widths up
// to 64). A glyph shorter than its size is completed with blank rows, and
// bits beyond a character's width are cleared, so the result always reads.
std::vector<Byte> WriteFon(const Font& font) {
  std::vector<Byte> out = Start(kOneFace);
  WriteBody(font, out);
  return out;
}

std::vector<Byte> WriteFon(std::span<const FontFace> faces) {
  std::vector<Byte> out = Start(kManyFaces);
  out.push_back(static_cast<Byte>(faces.size()));
  for (const FontFace& face : faces) {
    out.push_back(static_cast<Byte>(face.minLines & 0xFF));
    out.push_back(static_cast<Byte>(face.minLines >> 8));
    WriteBody(face.font, out);
  }
  return out;
}

}  // namespace velta::driver
