#pragma once
// The built-in type names of the language in its three language columns,
// and the names of the element families and of the containers, each
// giving a value type.
#include <cstdint>
#include <string>

class CCodeGenerator;
struct CCompiledType;
struct CNameKey;

// The name a value type is shown by in messages: the name of its
// structure or class when it has one, else its code in decimal (the flag
// comparisons ignore masked off).
std::u16string FormatValueTypeName(uint16_t code, const std::u16string& name);

// Type code of a family name; its sub-kind is in the parameter's first byte.
inline constexpr uint16_t kTypeCodeNameFamily = 52;

// True with the type of the name (case and accents ignored); with
// ansiForms the text, date and time codes take their 8-bit forms.
bool bTypeByFamilyName(CCodeGenerator& generator, const CNameKey& key, CCompiledType* type, uint32_t unused,
                       bool ansiForms) noexcept;
