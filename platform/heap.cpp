/*
 * Keeps the count of heap bytes; no memory is obtained here.
 */
#include "platform/heap.h"

#include "platform/exitchain.h"

namespace velta::platform {

void Heap::Allocate(std::size_t size) {
  if (!TryAllocate(size)) RunError(kHeapOverflow);
}

bool Heap::TryAllocate(std::size_t size) {
  if (size > MaxAvail()) return false;
  used_ += size;
  return true;
}

void Heap::Release(std::size_t size) {
  // Stops at zero, since the unsigned count would wrap.
  used_ = size > used_ ? 0 : used_ - size;
}

}  // namespace velta::platform
