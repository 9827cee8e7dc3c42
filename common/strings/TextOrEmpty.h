#pragma once
// A text that may be missing, handed on as a text: the empty text stands
// for none.
#include "common/strings/CRefString.h"

inline const char16_t* pszOrEmpty(const char16_t* psz) noexcept { return psz ? psz : u""; }
inline const char16_t* pszOrEmpty(const CRefString* text) noexcept { return text ? pszOrEmpty(text->pszGet()) : u""; }
