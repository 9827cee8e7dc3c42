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

// The attribute that a "de" form names on a class instance of the
// controls' control class (24) or of the database's record class (5); 0
// for any other type.
uint32_t nNamingFormAttribute(CCodeGenerator& generator, const CCompiledType& type) noexcept;
