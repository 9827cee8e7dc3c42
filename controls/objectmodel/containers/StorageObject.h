#pragma once
// A storage buffer of the library's objects: a data buffer with two
// companion buffers, its size and used length, and whether it owns them.
#include <cstdint>

struct StorageObject {
  static constexpr uint32_t kFilledFlag = 0x100;  // bit 8, cleared with the buffers

  uint8_t* data = nullptr;
  uint8_t* second = nullptr;
  uint8_t* third = nullptr;
  uint32_t size = 0;
  uint32_t length = 0;
  uint32_t flags = 0;
  bool owns = false;  // the buffers were allocated with malloc for this object
};

// Frees the buffers of a storage that owns them and empties it: size and
// length 0, the filled flag cleared, no longer owning. A storage that does
// not own its buffers is left as it is.
void FreeStorageObject(StorageObject& storage) noexcept;
