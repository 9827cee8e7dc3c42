#pragma once
// Small routines the built-in functions share: pushing a text result, the
// names of the machine's own elements, call lists and the deleting
// destructor of the classes without their own.
#include <cstdint>

class CExecContext;
class CRefString;

// Pushes the text as a 16-bit text; false when the stack or memory refuses.
bool PushText(CExecContext* context, const CRefString& text) noexcept;
// The name of the machine's element number 0-342 in the run's language
// column; the empty string above 342 or without a name.
void ElementNameOfNumber(CRefString* out, int32_t number) noexcept;
constexpr int32_t kLastVmElementNumber = 342;

// A member of a call list: its operation is called with the list and the
// member's argument and answers 1 or 2 to go on.
struct SCallListMember {
  uint32_t (*pfnCall)(const struct SCallList* list, uintptr_t argument) noexcept;
  uintptr_t argument;
};
struct SCallList {
  const SCallListMember* members;
  uint32_t count;
};
// Calls the members in order; false at the first answer other than 1 or 2.
bool bRunCallList(const SCallList& list) noexcept;

// Frees the object when bit 0 of the flag is set; answers the object.
template <class T>
T* DeleteIfAsked(T* object, uint32_t flags) noexcept {
  if (flags & 1) {
    delete object;
    return nullptr;
  }
  return object;
}
