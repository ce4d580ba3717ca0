// A directory of its own for a test, removed with everything in it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace velta::testing {

// Owns its directory from construction to destruction, so paths taken from it must not be used
// once it has gone out of scope.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "velta-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, under the other's feet.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Returns a string, and / binds tighter than +, so "--trace=" + dir / "t" needs no parentheses.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `bytes` to the file `name` below the directory, making its folders.
  void Write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path p = *this / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void MakeDir(std::string_view name) const { std::filesystem::create_directories(*this / name); }
  std::string Read(std::string_view name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(std::string_view name) const {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link exists too.
    return std::filesystem::exists(std::filesystem::symlink_status(*this / name, ec));
  }

 private:
  std::string path_;
};

}  // namespace velta::testing
