#pragma once
// Checks on class descriptions and array types that declarations ask for.
#include <cstdint>

class CCodeGenerator;
class CCompiledClassDesc;
struct CArrayTypeDesc;
struct CLeaf;

// Attribute ids that forbid making an instance of a class.
inline constexpr uint32_t kAttributeAbstract = 28;
inline constexpr uint32_t kAttributeNotInstantiable = 29;

// Reports 1083 at the position when the class is abstract, else 1084 when
// it carries the other attribute that forbids instances.
void CheckInstantiable(CCodeGenerator& generator, const CCompiledClassDesc& desc, const CLeaf* position) noexcept;

// How many indexes the array takes through its nested arrays: its own
// dimensions, plus those of a nested array element (0 when that element
// takes none or has no descriptor); an associative element takes none.
uint32_t nMaxIndexCount(const CArrayTypeDesc& array) noexcept;
