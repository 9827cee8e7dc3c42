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
class CValueType;
class CXError;

// The module being read: its types by name.
class ITypeLoadModule {
 public:
  virtual const CValueType* pFindType(const std::u16string& name) noexcept = 0;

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

  std::unique_ptr<CDeclarationRecord> pNewDeclarationRecord() const;
  const CValueType* pFindType(const std::u16string& name) noexcept { return m_module.pFindType(name); }
  // The type registered under the name in the running machine's type
  // registry; null when no machine runs or the name is not registered.
  static const CValueType* pFindRegisteredType(const std::u16string& name) noexcept;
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
