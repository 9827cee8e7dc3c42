#pragma once
// Types written as names: the key read from the type node (the name, its
// qualifier and a bracket list written after it), and its lookup among
// the classes and the built-in and family type names.
#include <cstdint>
#include <string>

class CCodeGenerator;
struct CCompiledType;
struct CLeaf;
struct CNod;

struct CTypeNameKey {
  std::u16string name;
  std::u16string qualifier;
  const CLeaf* namePosition = nullptr;
  const CLeaf* qualifierPosition = nullptr;
  const CNod* bracketList = nullptr;
};

// 1 found, 2 not found (reported when report is set; the type is then 50).
int32_t LookupTypeByName(CCodeGenerator& generator, const CTypeNameKey& key, CCompiledType* output,
                         bool report) noexcept;
// The key of the type node's designation: 1 read (or no designation, the
// key untouched), 0 after message 1.
int32_t BuildTypeNameKey(CCodeGenerator& generator, const CNod* typeNode, CTypeNameKey& key) noexcept;
// The qualifiers after the name (member dots, a scope colon, a bracket
// list last): 1 read, 0 after message 1.
int32_t AppendTypeNameQualifiers(CCodeGenerator& generator, const CNod* chain, CTypeNameKey& key) noexcept;
