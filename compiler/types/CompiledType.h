#pragma once
// The value type of a declaration as the compiler builds it: a 16-bit type
// code (bit 0x0100 a flag that comparisons ignore, bit 0x1000 the dynamic
// form), its 32-bit parameter and, for the composite types, the shared
// descriptor that the machine reads back with it.
#include <cstdint>
#include <memory>
#include <string>

class CBinaryStream;
class CCompiledClassDesc;
struct CArrayTypeDesc;
struct CAssocArrayTypeDesc;
struct CContainerTypeDesc;
struct CNod;

// Type codes the declarations build.
enum : uint16_t {
  kTypeCodeBoolean = 1,
  kTypeCodeInteger = 8,
  kTypeCodeReal = 12,
  kTypeCodeWideText = 16,
  kTypeCodeAnsiText = 19,
  kTypeCodeBuffer = 28,
  kTypeCodeAutomation = 32,
  kTypeCodeDynamicAutomation = 4128,
  kTypeCodeFixedArray = 34,
  kTypeCodeComposed = 35,
  kTypeCodeStructure = 36,
  kTypeCodeObject = 37,
  // An object whose class is known only when the code runs.
  kTypeCodeDynamicObject = 0x4000 | kTypeCodeObject,
  kTypeCodeError = 50,
  kTypeCodeAssociative = 62,
  kTypeCodeClassInstance = 111,
  kTypeCodeContainer = 113,
  kTypeCodeDynamicArray = 4130,
};

struct CCompiledType {
  uint16_t code = 0;
  uint32_t parameter = 0;
  std::shared_ptr<CArrayTypeDesc> array;  // codes 34 and 4130
  std::shared_ptr<CContainerTypeDesc> container;  // code 113
  std::shared_ptr<CAssocArrayTypeDesc> associative;  // code 62
  std::shared_ptr<CCompiledClassDesc> composite;  // codes 35 and 36: the members' description
  const CNod* className = nullptr;  // code 32: the expression of the Automation class's name
  std::u16string typeName;  // code 111: the name the machine registered the type under

  // The code without the flag that comparisons ignore.
  uint16_t nMasked() const noexcept { return uint16_t(code & 0xFEFF); }
  void Set(uint16_t newCode, uint32_t newParameter = 0) noexcept {
    code = newCode;
    parameter = newParameter;
    array.reset();
    container.reset();
    associative.reset();
    composite.reset();
    className = nullptr;
    typeName.clear();
  }
};

// Whether a value of the code is plain (a number, a text, a date...): it
// has no reference to share and no content of its own to copy into, so
// "<-" and "<=" store it as "=" does. Code 20, a text that names the data
// source "<=" copies into, is not.
constexpr bool bPlainValueCode(uint16_t code) noexcept {
  const uint16_t masked = uint16_t(code & 0xFEFF);
  return masked != 0 && masked < 31 && masked != 20;
}

// Bytes a variable of the type takes in its frame.
uint32_t nStorageSize(const CCompiledType& type) noexcept;
// Bytes the machine gives a value of the type inside a structure (sized
// texts take their length).
uint32_t nMachineStorageSize(const CCompiledType& type) noexcept;
// The type in its described form: the code, then what the code carries
// (the machine's module reader reads it back).
void WriteDescribedType(CBinaryStream& stream, const CCompiledType& type) noexcept;
// A list, stack or queue type in the sized form the machine reads.
void WriteContainerType(CBinaryStream& stream, const CCompiledType& type) noexcept;
