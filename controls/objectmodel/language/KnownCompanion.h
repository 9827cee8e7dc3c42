#pragma once
// CKnownCompanion: the base of the companions this library hands to the
// virtual machine. Every live one is registered, so that the gate can tell
// whether a handle the machine holds is one of them (the machine counts
// its own variables and these companions through the same handles). The
// base holds no data: a companion stays the two words the machine knows.
#include <new>
#include <utility>

#include "common/component/LanguageCompanion.h"

class CKnownCompanion : public ILanguageCompanion {
 public:
  // The object's own find-by-name operation.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  CKnownCompanion(const CKnownCompanion&) = delete;
  CKnownCompanion& operator=(const CKnownCompanion&) = delete;

 protected:
  CKnownCompanion() noexcept = default;
  ~CKnownCompanion();
};

// Registers a new companion; false when no memory is left for it.
bool bRegisterCompanion(const CKnownCompanion* companion) noexcept;

// A new registered companion, or null when no memory is left for it or
// for its registration.
template <class TCompanion, class... TArgs>
TCompanion* pNewKnownCompanion(TArgs&&... args) noexcept {
  TCompanion* companion = new (std::nothrow) TCompanion(std::forward<TArgs>(args)...);
  if (companion && !bRegisterCompanion(companion)) {
    companion->Destroy();
    return nullptr;
  }
  return companion;
}

// True while the handle is a live companion of this library.
bool bIsKnownCompanion(const void* handle) noexcept;
