#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A named shared-memory block and its view. Blocks are created for the
// current user only (mode 0600), and an existing block is trusted only when
// this user owns it.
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
  // Removes the name, so no later open finds the block.
  static void Remove(const std::u16string& name) noexcept;

  uint8_t* view() const noexcept { return view_; }
  size_t size() const noexcept { return size_; }

 private:
  bool Map(int descriptor) noexcept;

  int mapping_ = -1;
  uint8_t* view_ = nullptr;
  size_t size_ = 0;
};
