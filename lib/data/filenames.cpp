/*
 * Compares directory names with a list of accepted ones and keeps the chain of base names behind a
 * list. The chain's strings are ordinary C++ strings; the model heap is only told their size, so
 * AppendName and ReleaseNames must count the same bytes per name.
 */
#include "lib/data/filenames.h"

#include "lib/windows/textutil.h"
#include "platform/host.h"

namespace velta {

namespace {

// Heap bytes of a chain element: a string of 8 characters and the link.
constexpr std::size_t kNameElementSize = 9 + 4;
constexpr std::size_t kMaxBaseName = 8;

}  // namespace

bool NameIsOneOf(std::string_view entryName, std::initializer_list<std::string_view> accepted) {
  // The entry is normalised but `accepted` is not, so its names must already be in capitals,
  // without blanks or extension.
  const std::string base = RemoveChar(' ', UpCaseText(BaseOf(entryName)));
  for (std::string_view name : accepted)
    if (base == name) return true;
  return false;
}

std::string BaseOf(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

void AppendName(NameChain& chain, std::string_view name) {
  platform::TheHost().heap.Allocate(kNameElementSize);
  chain.names.emplace_back(name.substr(0, kMaxBaseName));
}

std::string NameAt(const NameChain& chain, Word n) {
  return n >= 1 && n <= chain.names.size() ? chain.names[n - 1] : std::string();
}

void ReleaseNames(NameChain& chain) {
  // Gives back the whole chain in one sum, 3 names being 39 bytes; it must precede the clear,
  // which sets the size to 0.
  platform::TheHost().heap.Release(chain.names.size() * kNameElementSize);
  chain.names.clear();
}

}  // namespace velta
