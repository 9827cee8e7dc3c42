#pragma once
// The owner of named blocks of bytes (a record field, a form's stored
// data): it hands out the block kept under two names and stores a new one.
#include <cstdint>

class ITextSourceOwner {
 public:
  // The block kept under the two names (the owner keeps it alive while the
  // caller reads); false when there is none.
  virtual bool bGetNamedBlock(const char16_t* name1, const char16_t* name2, const uint8_t** start,
                              uint32_t* size) noexcept = 0;
  virtual bool bStoreNamedBlock(const char16_t* name1, const char16_t* name2, const void* block,
                                uint32_t length) noexcept = 0;

 protected:
  ~ITextSourceOwner() = default;
};
