#pragma once
// CKnownCompanion: the base of the companions this library hands to the
// virtual machine. Every live one is on a list, so that the gate can tell
// whether a handle the machine holds is one of them (the machine counts
// its own variables and these companions through the same handles).
#include "common/component/LanguageCompanion.h"

class CKnownCompanion : public ILanguageCompanion {
 public:
  CKnownCompanion(const CKnownCompanion&) = delete;
  CKnownCompanion& operator=(const CKnownCompanion&) = delete;

 protected:
  CKnownCompanion() noexcept;
  ~CKnownCompanion();

 private:
  friend bool bIsKnownCompanion(const void* handle) noexcept;
  CKnownCompanion* previous_ = nullptr;
  CKnownCompanion* next_ = nullptr;
};

// True while the handle is a live companion of this library.
bool bIsKnownCompanion(const void* handle) noexcept;
