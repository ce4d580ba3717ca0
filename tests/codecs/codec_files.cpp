/*
 * Gives the codec tests their file access: paths under the fixture and data directories, whole
 * files read and written as bytes, netpbm images decoded to RGB, and a look for a program on PATH.
 * For an image, ReadPnm checks the kind and the header, then hands the same PnmReader to
 * ReadSamples, which goes on from where the header ended. Failures come back as an empty optional
 * or false.
 */
#include "tests/codecs/codec_files.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velta::test {

std::string FixturePath(const std::string& name) { return std::string(VELTA_FIXTURES_DIR) + "/" + name; }
std::string DataPath(const std::string& name) { return std::string(VELTA_SOURCE_DATA_DIR) + "/" + name; }

// An empty file gives an empty vector; only a file that cannot be opened gives nullopt.
std::optional<std::vector<Byte>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<Byte>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

namespace {

// Reads the header numbers and text samples of a netpbm file.
class PnmReader {
 public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit PnmReader(const std::vector<Byte>& file) : f_(file) {}

  // Stops at the first byte that is not a digit and leaves it unread, which is why raw formats
  // need SkipOneBlank afterwards.
  std::optional<int> Number() {
    SkipBlanksAndComments();
    if (at_ >= f_.size() || !std::isdigit(f_[at_])) return std::nullopt;
    int value = 0;
    while (at_ < f_.size() && std::isdigit(f_[at_])) value = value * 10 + (f_[at_++] - '0');
    return value;
  }
  // P1 samples may be written without blanks between them.
  std::optional<int> Bit() {
    SkipBlanksAndComments();
    if (at_ >= f_.size() || (f_[at_] != '0' && f_[at_] != '1')) return std::nullopt;
    return f_[at_++] - '0';
  }
  std::optional<Byte> RawByte() {
    if (at_ >= f_.size()) return std::nullopt;
    return f_[at_++];
  }
  // Exactly one blank parts the header from raw samples. Skipping more would swallow samples that
  // happen to equal a space or a line feed. A step past the end is caught by RawByte.
  void SkipOneBlank() { ++at_; }

 private:
  void SkipBlanksAndComments() {
    while (at_ < f_.size()) {
      if (f_[at_] == '#') {
        while (at_ < f_.size() && f_[at_] != '\n') ++at_;
      } else if (std::isspace(f_[at_])) {
        ++at_;
      } else {
        break;
      }
    }
  }
  const std::vector<Byte>& f_;
  std::size_t at_ = 2;
};

std::uint32_t Grey(int bit) { return bit ? 0x000000 : 0xFFFFFF; }  // in PBM 1 is black

// Appends to image.pixels, whose width and height must be set before. After a failure the pixels
// are incomplete, and ReadPnm drops the image.
bool ReadSamples(char kind, PnmReader& r, RgbImage& image) {
  const std::size_t n = std::size_t(image.width) * image.height;
  if (kind == '1') {
    for (std::size_t i = 0; i < n; ++i) {
      auto b = r.Bit();
      if (!b) return false;
      image.pixels.push_back(Grey(*b));
    }
    return true;
  }
  if (kind == '4') {
    for (int y = 0; y < image.height; ++y) {
      Byte bits = 0;
      for (int x = 0; x < image.width; ++x) {
        // Each row starts on a new byte: at width 10 a row takes two bytes and the last six bits
        // are ignored. The highest bit is the leftmost pixel, so x = 9 reads bit 6 of the second
        // byte.
        if (x % 8 == 0) {
          auto b = r.RawByte();
          if (!b) return false;
          bits = *b;
        }
        image.pixels.push_back(Grey((bits >> (7 - x % 8)) & 1));
      }
    }
    return true;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
      std::optional<int> v;
      if (kind == '3') v = r.Number();
      else if (auto b = r.RawByte()) v = *b;
      if (!v) return false;
      rgb = (rgb << 8) | static_cast<std::uint32_t>(*v);
    }
    image.pixels.push_back(rgb);
  }
  return true;
}

}  // namespace

std::optional<RgbImage> ReadPnm(const std::vector<Byte>& file) {
  if (file.size() < 2 || file[0] != 'P') return std::nullopt;
  const char kind = static_cast<char>(file[1]);
  if (kind != '1' && kind != '3' && kind != '4' && kind != '6') return std::nullopt;
  PnmReader r(file);
  RgbImage image;
  auto w = r.Number(), h = r.Number();
  if (!w || !h) return std::nullopt;
  image.width = *w;
  image.height = *h;
  if (kind == '3' || kind == '6') {
    auto maxval = r.Number();
    // A missing number also compares unequal to 255 and is refused here.
    if (maxval != 255) return std::nullopt;
  }
  if (kind == '4' || kind == '6') r.SkipOneBlank();
  if (!ReadSamples(kind, r, image)) return std::nullopt;
  return image;
}

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace velta::test
