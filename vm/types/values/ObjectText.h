#pragma once
// The texts that only an object can give: objects of codes 69 and 70 (their
// own text), enumeration values (135, their name; target 148), combination
// values (136, the names of their options joined with "+"; target 149), and
// the content of a shared data reference (30). The part that owns each kind
// of object installs its reader at library start; without one the object
// does not convert (104), and a shared data reference cannot be read (114).
#include <cstdint>
#include <string>

class CRefString;

// The object's text: 0, or a conversion result of 100 or more.
using ObjectTextFn = int (*)(const void* pObject, std::u16string* pOut) noexcept;
// The content of a shared data reference: either a text (*pbText set) or
// bytes in *pContent; 0, 104 when it is empty and holds no value, 114 when
// it cannot be read.
using SharedDataFn = int (*)(const void* pObject, CRefString* pContent, bool* pbText) noexcept;

// Installs (null: removes) the reader of a code (69, 70, 135 or 136).
void SetObjectTextReader(uint16_t nCode, ObjectTextFn pfnRead) noexcept;
void SetSharedDataReader(SharedDataFn pfnRead) noexcept;

// Through the installed readers; 104 (114 for code 30) without one.
int nObjectText(uint16_t nCode, const void* pObject, std::u16string* pOut) noexcept;
int nSharedDataContent(const void* pObject, CRefString* pContent, bool* pbText) noexcept;
