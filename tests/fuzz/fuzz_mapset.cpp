// The map set file readers on any bytes: the title and screen line that the
// scan reads, and the refusal and task lines that the task choice reads.
#include <cstddef>
#include <cstdint>

#include "game/image/mapset_reader.h"
#include "tests/fuzz/fuzz_files.h"

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput("FUZZ.KAR", data, size);
  for (Word screen : {6, 8}) {
    platform::TextFile file = fuzz::OpenForReading("FUZZ.KAR");
    if (auto title = ReadOfferedTitle(file, screen); title && title->size() > 79) __builtin_trap();
  }
  platform::TextFile file = fuzz::OpenForReading("FUZZ.KAR");
  const MapSetTasks read = ReadMapSetTasks(file);
  if (read.refusal && (read.refusal->size() > 78 || !read.tasks.empty())) __builtin_trap();
  for (const MapTask& task : read.tasks) {
    if (task.name.size() > 8 || task.title.size() > 78) __builtin_trap();
    if (task.name.find_first_of(" {\r\n") != std::string::npos) __builtin_trap();
    if (task.title.find_first_of("}\r\n") != std::string::npos) __builtin_trap();
  }
  IsAcceptedMapSetName(std::string_view(reinterpret_cast<const char*>(data), size < 12 ? size : 12));
  return 0;
}
