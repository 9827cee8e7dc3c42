#pragma once
// Variables a component declares by the name of a type: a dynamic array
// whose elements have the type, or one instance of the class of that name.
#include <cstdint>

class CTypedValue;

// What the component declares.
struct SNamedTypeDeclaration {
  const char16_t* pszTypeName = nullptr;  // empty or null: the bare type code
  uint16_t nTypeCode = 0;                 // 37 class, 36 structure, 0 either
  CTypedValue* pDestination = nullptr;    // receives the object reference
  uint32_t nFlags = 0;
};

enum : uint32_t {
  kDeclareArrayOfType = 0x1,  // an empty dynamic array of the type
};

// The parameters the bare numeric type code (kTypeNumeric) is given.
enum : uint32_t { kNumericDeclaredParameters = 6 | (38u << 8) };
