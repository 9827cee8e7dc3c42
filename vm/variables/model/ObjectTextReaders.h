#pragma once
// The texts that the value conversions read from objects this layer holds:
// the own text of objects of codes 69 and 70 (ITextObject) and the content
// of a shared data reference (code 30, a CStringObject).
#include <string>

class CRefString;

// 0 with the text; 104 when the object gives none.
int nHeldObjectText(const void* pObject, std::u16string* pOut) noexcept;
// 0 with the text (*pbText) or bytes; 104 for an empty reference, 114 for
// an object that holds no content.
int nSharedDataText(const void* pObject, CRefString* pContent, bool* pbText) noexcept;

// Installs both at library start.
void InstallObjectTextReaders() noexcept;
