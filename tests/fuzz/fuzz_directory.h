// What the fuzz targets share that needs nothing of the program: a
// directory of the run's own for the files it writes, and the check that
// turns a broken expectation into a finding.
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

// A finding when `condition` does not hold.
inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace velta::fuzz
