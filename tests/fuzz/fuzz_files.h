// What the fuzz targets of the game's text files share: a host of their own
// (its heap and its DOS over a directory of its own, no screen), and the
// input written there as a file that a text file variable reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/host.h"
#include "tests/fuzz/fuzz_directory.h"
#include "platform/textfile.h"

namespace velta::fuzz {

inline platform::Host& FuzzHost() {
  static platform::Host* host = [] {
    const std::string& dir = FuzzDirectory();
    platform::Options o;
    o.headless = true;
    o.dataDir = dir;
    auto* h = new platform::Host(o, platform::MakeHeadlessBackend(), std::string());
    platform::SetCurrentHost(h);
    return h;
  }();
  return *host;
}

// Writes the input as the file `name` of drive C:.
inline void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(FuzzHost().options.dataDir + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The file `name` of drive C:, opened for reading.
inline platform::TextFile OpenForReading(const char* name) {
  platform::TextFile file(FuzzHost().dos);
  file.Assign(name);
  file.Reset();
  if (file.IOResult() != 0) std::abort();
  return file;
}

}  // namespace velta::fuzz
