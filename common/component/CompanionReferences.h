#pragma once
// References on an element: the companion the control library hands the
// machine for one of its language objects.
#include "common/component/LanguageCompanion.h"

inline void HoldControlElement(void* pElement) noexcept {
  if (pElement) static_cast<ILanguageCompanion*>(pElement)->nAddReference();
}

inline void ReleaseControlElement(void* pElement) noexcept {
  if (pElement) static_cast<ILanguageCompanion*>(pElement)->nReleaseReference();
}
