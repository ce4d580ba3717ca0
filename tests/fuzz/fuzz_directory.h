// A directory of the fuzz run's own for the files it writes, shared by the
// fuzz targets; it needs nothing of the program.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velta::fuzz {

// A directory of its own, in memory where the machine has /dev/shm (the
// input is written there at every run); removed when the process ends.
inline const std::string& FuzzDirectory() {
  static const std::string dir = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string path = (base / "velta-fuzz-XXXXXX").string();
    if (!::mkdtemp(path.data())) std::abort();
    return path;
  }();
  static const bool removal = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(FuzzDirectory(), ec);
  }) == 0;
  (void)removal;
  return dir;
}

}  // namespace velta::fuzz
