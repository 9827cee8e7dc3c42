#pragma once
// What a compilation is compiling: the element's names and identity, lent
// to the compiler for exactly the duration of one compilation and read by
// message creation as the current element. Packed, as the host reads it.
#include <cstdint>

#pragma pack(push, 1)
struct CompileOrigin {
  const char16_t* elementName;
  const char16_t* elementNameCopy;
  const char16_t* displayName;
  int32_t identifier1;
  int32_t identifier2;
  int32_t identifier3;
  int32_t locationWord1;
  int32_t locationWord2;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(CompileOrigin) == 32);
