#pragma once
// The name a value type is shown by in messages and value texts.
#include <cstdint>
#include <string>

#include "vm/types/valuetypes/ValueType.h"

// Writes the display name of the type into the heap string *ppOut: the
// name of its structure, class or named type when it has one, else the
// type code in decimal (the Null bit masked off).
void GetTypeDisplayName(char16_t** ppOut, const CValueType& type) noexcept;
// Writes the display name of a bare type code: the code in decimal, the
// Null bit masked off.
void GetTypeCodeDisplayName(char16_t** ppOut, uint16_t nTypeCode) noexcept;
// The same name as a text (empty when no memory is left for it).
std::u16string TypeDisplayText(const CValueType& type);
