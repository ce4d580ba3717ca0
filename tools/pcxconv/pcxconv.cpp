// Turns an indexed image into a PCX file with the driver's own writer, so
// that the data generators and the driver share one PCX implementation.
//   pcxconv IN.pgm OUT.PCX [16|2]
// IN is a binary PGM (P5, maxval at most 255) whose grey values are colour
// indices: 0..15 for a 16-colour picture (EGA palette, 4 planes), 0..1 for a
// 2-colour picture (1 bit; any non-zero value is a set bit).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/picture.h"

namespace {

bool ReadPgm(const std::string& path, int& width, int& height, std::vector<velta::Byte>& pixels) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> width >> height >> maxval) || magic != "P5" || width <= 0 || height <= 0 ||
      maxval <= 0 || maxval > 255 || width > 4096 || height > 4096)
    return false;
  in.get();
  pixels.resize(static_cast<std::size_t>(width) * height);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return static_cast<std::size_t>(in.gcount()) == pixels.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: pcxconv IN.pgm OUT.PCX [16|2]\n";
    return 2;
  }
  const std::string colours = argc == 4 ? argv[3] : "16";
  if (colours != "16" && colours != "2") {
    std::cerr << "pcxconv: colours must be 16 or 2\n";
    return 2;
  }
  int width = 0, height = 0;
  std::vector<velta::Byte> pixels;
  if (!ReadPgm(argv[1], width, height, pixels)) {
    std::cerr << "pcxconv: " << argv[1] << " is not a binary PGM of at most 4096×4096\n";
    return 1;
  }
  std::vector<velta::Byte> file = colours == "16"
                                      ? velta::driver::WritePcx16(width, height, pixels, velta::driver::kEgaPalette)
                                      : velta::driver::WritePcx2(width, height, pixels);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::cerr << "pcxconv: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
