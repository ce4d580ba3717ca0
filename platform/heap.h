// The accounting heap: everything the system allocates "from the heap" is
// counted against a fixed capacity, so that MaxAvail and the out-of-memory
// paths behave as on the original machine.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/types.h"

namespace velta::platform {

class Heap {
 public:
  explicit Heap(std::size_t capacity = 16u * 1024 * 1024) : capacity_(capacity) {}

  std::size_t Capacity() const { return capacity_; }
  std::size_t Used() const { return used_; }
  // Largest free block: capacity minus what is allocated.
  std::size_t MaxAvail() const { return used_ < capacity_ ? capacity_ - used_ : 0; }

  // Counts `size` bytes; past the capacity this is run-time error 203.
  void Allocate(std::size_t size);
  // Counts `size` bytes only if they fit; false otherwise.
  bool TryAllocate(std::size_t size);
  void Release(std::size_t size);

  void SetCapacity(std::size_t capacity) { capacity_ = capacity; }

  // A record of `size` heap bytes (run-time error 203 when they do not
  // fit). The heap owns it: Dispose releases it, and whatever is still
  // allocated goes with the heap when the program ends, however it ends.
  template <class T>
  T* New(std::size_t size) {
    Allocate(size);
    auto record = std::make_unique<Record<T>>();
    T* value = &record->value;
    records_.emplace(value, std::move(record));
    return value;
  }
  // Releases a record that New gave and `size` bytes; nothing for another pointer.
  template <class T>
  void Dispose(T* value, std::size_t size) {
    if (records_.erase(value) != 0) Release(size);
  }

 private:
  struct RecordBase {
    virtual ~RecordBase() = default;
  };
  template <class T>
  struct Record final : RecordBase {
    T value{};
  };

  std::size_t capacity_;
  std::size_t used_ = 0;
  std::unordered_map<const void*, std::unique_ptr<RecordBase>> records_;
};

}  // namespace velta::platform
