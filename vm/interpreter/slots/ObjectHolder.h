#pragma once
// An object holder: {kind, object, interface, class view}, the form in which
// the context's current object and a code instance's own object are kept.
// The parts of the machine that own each kind of object register how a
// holder of that kind is released.
#include <cstdint>

class CExecContext;

enum : uint32_t {
  kHolderStructure = 11,
  kHolderStructureInstance = 12,
  // A counted structure reference (CStructRef), one count held; kind 12
  // holds a counted structure instance, which is another object.
  kHolderStructureReference = 13,
  kHolderClassInstance = 21,
  kHolderInstanceReference = 31,
  kHolderManagedObject = 41,
};

struct SObjectHolder {
  uint32_t nKind;
  void* pObject;
  void* pInterface;
  void* pClassView;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(SObjectHolder) == 16);
#endif

// Releases what a holder of the kind refers to; answers the release's answer.
using ObjectHolderRelease = int (*)(SObjectHolder& holder, CExecContext* pContext) noexcept;
// Installs (or, with null, removes) the release of a kind.
void RegisterObjectHolderRelease(uint32_t nKind, ObjectHolderRelease pfnRelease) noexcept;
// The release installed for a kind (null when none).
ObjectHolderRelease pfnObjectHolderRelease(uint32_t nKind) noexcept;

// Releases what the holder refers to by its kind and zeroes the holder;
// answers 1, or for a class instance the answer of its release. Kind 11 and
// kinds nobody registered release nothing.
int ReleaseObjectHolder(SObjectHolder& holder, CExecContext* pContext) noexcept;
// Moves the holder's contents out, leaving it zeroed.
inline SObjectHolder TakeObjectHolder(SObjectHolder& holder) noexcept {
  const SObjectHolder taken = holder;
  holder = SObjectHolder{};
  return taken;
}

// A count of its own on a holder's class instance (other kinds: nothing),
// taken and given back by whoever keeps the holder beyond the call.
void TakeObjectReference(SObjectHolder& object) noexcept;
void GiveObjectReference(SObjectHolder& object, CExecContext* pContext) noexcept;
