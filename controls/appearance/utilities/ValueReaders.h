#pragma once
// Typed values read as strings, integers, booleans and reals, and tested
// for emptiness or zero. A value of another type is converted on a copy
// (through the machine's conversions); a failed conversion gives a neutral
// result (empty text, 0, 0.0, false) and, where asked, ok = 0.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

// Format -1: no conversion options.
std::u16string pszGetValueString(const CTypedValue& value, int32_t format) noexcept;
int32_t nGetValueInt(const CTypedValue& value) noexcept;
int32_t nGetValueInt32Checked(const CTypedValue& value, int32_t* ok) noexcept;
// Booleans and 32-bit integers give their raw content (5 stays 5).
int32_t bGetValueBool(const CTypedValue& value) noexcept;
int32_t nGetValueBoolChecked(const CTypedValue& value, int32_t* ok) noexcept;
double dGetValueReal(const CTypedValue& value) noexcept;
// The value's own wide text, or the text of `work` holding its converted
// copy; never null.
const char16_t* pszGetValueUnicode(CTypedValue& value, CTypedValue& work, int32_t* ok) noexcept;
// 0, or the conversion's result.
int32_t nGetValueStringTo(const CTypedValue& value, uint32_t formatOption, const uint32_t* format,
                          std::u16string* out) noexcept;
// True for a value of a text type whose text is empty; a value of another
// type is never an empty text, whatever its text form.
bool bIsValueEmpty(const CTypedValue& value) noexcept;
bool bIsValueZero(const CTypedValue& value) noexcept;
