#pragma once
// The built-in type names of the language in its three language columns,
// and the names of the element families and of the containers, each
// giving a value type.
#include <cstdint>

class CCodeGenerator;
struct CCompiledType;
struct CNameKey;

// Type code of a family name; its sub-kind is in the parameter's first byte.
inline constexpr uint16_t kTypeCodeNameFamily = 52;

// True with the type of the name (case and accents ignored); with
// ansiForms the text, date and time codes take their 8-bit forms.
bool bTypeByFamilyName(CCodeGenerator& generator, const CNameKey& key, CCompiledType* type, uint32_t unused,
                       bool ansiForms) noexcept;
