#pragma once
// What a language element's handler receives from the machine: the record
// of the running call and the argument block (one pointer per parameter of
// the chosen syntax, null for a parameter the call gives no argument for).
#include <cstdint>
#include <cstring>

// The machine's record of the running element call.
struct MachineCallRecord {
  void* context;
  uint32_t component;
  uint32_t element;
  uint32_t syntax;
  uint32_t argumentCount;  // the call's stack slots
  uint32_t lockRequired;
  uint32_t lockHeld;
};
static_assert(sizeof(void*) != 4 || sizeof(MachineCallRecord) == 28);

// A text argument points at the address of a zero-terminated text.
inline const char16_t* pszTextArgument(void** arguments, uint32_t index) noexcept {
  const char16_t* text = nullptr;
  if (arguments && arguments[index]) std::memcpy(&text, arguments[index], sizeof text);
  return text;
}

// An integer or boolean argument points at its 32-bit value.
inline int32_t nIntegerArgument(void** arguments, uint32_t index, int32_t omitted) noexcept {
  int32_t value = omitted;
  if (arguments && arguments[index]) std::memcpy(&value, arguments[index], sizeof value);
  return value;
}
