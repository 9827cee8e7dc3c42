/*
 * Serves a module reader by passing type lookups on to the module and by giving access to the
 * library's type-reference table. The table is read on the first request for an entry, so callers
 * need no separate step to load it. Writing and naming entries both go through pEntry and treat a
 * missing table like a missing entry.
 */
#include "vm/builtins/declarations/TypeLoadContext.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"
#include "vm/builtins/declarations/StoredForms.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/MachineTypes.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"

std::unique_ptr<CDeclarationRecord> CTypeLoadContext::pNewDeclarationRecord() const {
  return std::make_unique<CDeclarationRecord>();
}

const CValueType* CTypeLoadContext::pFindType(const char16_t* pszName) noexcept {
  return pszName ? m_module.pFindType(pszName) : nullptr;
}

const CValueType* CTypeLoadContext::pFindRegisteredType(const std::u16string& name) noexcept {
  IDictionaryTypes* pTypes = pMachineTypes();
  return pTypes ? pTypes->pFindTypeByName(name.c_str(), nullptr) : nullptr;
}

int32_t CTypeLoadContext::nReportUnknownTypeCode(uint16_t nCode, CXError* pError) const noexcept {
  ReportCodeTooRecent(pError, kTooRecentNewType, nCode, kUnknownTypeUel);
  return 0;
}

const CValueType* CTypeLoadContext::pReadTypeName(CBinaryStream& stream, std::u16string* pName) noexcept {
  int32_t length = 0;
  // The length is checked against the bytes left before it sizes the buffer, so a damaged length
  // cannot cause a huge allocation.
  if (!bReadStoredInt32(stream, &length) || length < 0 || uint32_t(length) > stream.nRemaining())
    return nullptr;
  std::vector<char> bytes(static_cast<size_t>(length));
  if (length && !stream.ReadBytes(bytes.data(), uint32_t(length)))
    return nullptr;
  pName->clear();
  // Each byte becomes one character; going through uint8_t keeps bytes from 0x80 up from turning
  // negative.
  for (char byte : bytes)
    pName->push_back(nAnsi1252ToWideChar(uint8_t(byte)));
  return m_module.pFindType(*pName);
}

const STypeRefEntry* CTypeLoadContext::pEntry(int32_t nIndex) noexcept {
  if (!m_pTable)
    return nullptr;
  // The result is not needed: after a damaged form, the entries read before the damage can still
  // be found.
  ReadTypeRefTable(*m_pTable, kDefaultStoredCodePage);
  return pTypeRefEntry(*m_pTable, nIndex, nullptr);
}

bool CTypeLoadContext::WriteEntryNames(CBinaryStream& stream, int32_t nIndex) noexcept {
  const STypeRefEntry* pFound = pEntry(nIndex);
  // The block is opened and ended even when no entry is found, so the stream then holds an empty
  // block and the caller gets false.
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = pFound && stream.WriteStringRecord(pFound->name) && stream.WriteStringRecord(pFound->libraryName);
  stream.nEndSizedBlock(block);
  return written;
}

std::u16string CTypeLoadContext::EntryName(int32_t nIndex) noexcept {
  const STypeRefEntry* pFound = pEntry(nIndex);
  return pFound ? pFound->name : std::u16string();
}
