#pragma once
// The type loading context: what the reader of a code module asks while it
// reads typed declarations: new declaration records, types found by name
// in the module or in the machine's type registry, reports of type codes
// this engine does not know, and the entries of the reading library's
// type-reference table.
#include <cstdint>
#include <memory>
#include <string>

#include "vm/builtins/declarations/DeclarationRecords.h"
#include "vm/builtins/declarations/TypeRefTable.h"

class CBinaryStream;
class CKVUnknown;
class CValueType;
class CXError;
class IValueTypeDescription;

// The module being read and its library: its types by name, and the
// descriptions and services it keeps. What a module does not keep it
// answers as absent (null, 0).
class ITypeLoadModule {
 public:
  virtual const CValueType* pFindType(const std::u16string& name) noexcept = 0;
  // A new class description of the mode (one reference, the caller's).
  virtual IValueTypeDescription* pNewClassDescription(uint32_t) noexcept { return nullptr; }
  // A new structure description made from the module's description base
  // (one reference, the caller's).
  virtual IValueTypeDescription* pNewStructureDescription() noexcept { return nullptr; }
  // The service the element registry of the reading library gives
  // (borrowed).
  virtual CKVUnknown* pElementRegistryService() noexcept { return nullptr; }
  // The library's answer to the operation passed on with 0.
  virtual int32_t nPassOn(int32_t) noexcept { return 0; }

 protected:
  ~ITypeLoadModule() = default;
};

// The language element version a report of an unknown type code carries.
constexpr uint32_t kUnknownTypeUel = 8;
// The kind of the code-too-recent report that names a new type.
constexpr uint32_t kTooRecentNewType = 2;

class CTypeLoadContext {
 public:
  // pTable: the reading library's type-reference table (null without one).
  CTypeLoadContext(ITypeLoadModule& module, CTypeRefTable* pTable) noexcept : m_module(module), m_pTable(pTable) {}

  // The mode a class description is asked with.
  static constexpr uint32_t kClassModeAsked = 2;
  // A new class description of the module (mode 2 when asked, else 0), or
  // null when the module makes none.
  IValueTypeDescription* pNewClassDescription(bool bAsked) noexcept {
    return m_module.pNewClassDescription(bAsked ? kClassModeAsked : 0);
  }
  const CValueType* pFindType(const std::u16string& name) noexcept { return m_module.pFindType(name); }
  // A new structure description of the module's description base, or null.
  IValueTypeDescription* pNewStructureDescription() noexcept { return m_module.pNewStructureDescription(); }
  // The second form: a zero-terminated name (null finds nothing).
  const CValueType* pFindType(const char16_t* pszName) noexcept;
  std::unique_ptr<CDeclarationRecord> pNewDeclarationRecord() const;
  // The type registered under the name in the running machine's type
  // registry; null when no machine runs or the name is not registered.
  static const CValueType* pFindRegisteredType(const std::u16string& name) noexcept;
  // The element registry's service, null when the library has none.
  CKVUnknown* pElementRegistryService() noexcept { return m_module.pElementRegistryService(); }
  // Passes the operation on to the library with 0.
  int32_t nPassOnOperation() noexcept { return m_module.nPassOn(0); }
  // Reports the code as a type newer than this engine; answers 0.
  int32_t nReportUnknownTypeCode(uint16_t nCode, CXError* pError) const noexcept;
  // Reads a type name (32-bit byte length, then the text in code page 1252)
  // and finds it; null when it cannot be read or is not found.
  const CValueType* pReadTypeName(CBinaryStream& stream, std::u16string* pName) noexcept;
  // The table's entry of that index (the table read first), or null.
  const STypeRefEntry* pEntry(int32_t nIndex) noexcept;
  // The entry's name and library name in a sized block.
  bool WriteEntryNames(CBinaryStream& stream, int32_t nIndex) noexcept;
  // The entry's name; an empty text when there is none.
  std::u16string EntryName(int32_t nIndex) noexcept;

 private:
  ITypeLoadModule& m_module;
  CTypeRefTable* m_pTable;
};
