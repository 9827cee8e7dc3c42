#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Synchronization.h"

// A named shared-memory block and its view, on the platform's shared memory:
// blocks belong to the current user, and the name goes away when the process
// that created it closes the block.
class CSharedMemory {
 public:
  CSharedMemory() noexcept = default;
  CSharedMemory(const CSharedMemory&) = delete;
  CSharedMemory& operator=(const CSharedMemory&) = delete;
  virtual ~CSharedMemory() { Close(); }

  // Creates (or opens) a block of `size` bytes and maps it read/write.
  bool bCreate(const std::u16string& name, size_t size) noexcept;
  // Maps a block that already exists; false when there is none.
  bool bOpenExisting(const std::u16string& name) noexcept;
  // Unmaps the view (cleared when that succeeds), then closes the mapping.
  void Close() noexcept;

  uint8_t* view() const noexcept { return view_; }
  size_t size() const noexcept { return size_; }

 private:
  bool Map(platform::ObjectHandle mapping) noexcept;

  platform::ObjectHandle mapping_ = platform::kNoObject;
  uint8_t* view_ = nullptr;
  size_t size_ = 0;
};
