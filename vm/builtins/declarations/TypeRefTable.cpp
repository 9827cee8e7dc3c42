/*
 * Parses a library's stored type references into entries that are looked up by index. Reading
 * happens once per table until InitTypeRefTable clears the read mark; the stored form stays, so
 * the table can then be read again. Pointers to entries point into the table's vector and end with
 * that clearing.
 */
#include "vm/builtins/declarations/TypeRefTable.h"

#include "vm/builtins/declarations/StoredForms.h"

namespace {

constexpr int32_t kFirstVersionWithWord = 2;

bool bReadEntry(CTypeRefTable& table, CBinaryStream& stream, uint32_t nCodePage, STypeRefEntry* pEntry) {
  CSizedBlockReader block(stream);
  int32_t kind = 0;
  if (!block.bOpen() || !block.bInside(4) || !bReadStoredInt32(stream, &kind))
    return false;
  STypeRefEntry entry;
  if (!bReadStoredText(stream, kStringRecordOrAnsi, nCodePage, &entry.name) ||
      !bReadStoredText(stream, kStringRecordOrAnsi, nCodePage, &entry.libraryName) ||
      stream.nPosition() > block.nEnd())
    return false;
  // The body is not read here; its position is kept for whoever needs it.
  entry.nBodyOffset = stream.nPosition();
  // For another kind the caller's entry stays empty but is still added, so later entries keep
  // their index.
  if (kind == kTypeRefPlain || kind == kTypeRefWithTable) {
    entry.nKind = kind;
    entry.pTable = kind == kTypeRefWithTable ? &table : nullptr;
    *pEntry = std::move(entry);
  }
  // Skips the body, whatever its length, to reach the next entry.
  block.End();
  return true;
}

}  // namespace

void InitTypeRefTable(CTypeRefTable& table) noexcept {
  table.m_entries.clear();
  table.m_bRead = false;
  table.m_nVersion = 0;
  table.m_nWord = 0;
}

const STypeRefEntry* pTypeRefEntry(const CTypeRefTable& table, int32_t nIndex, const STypeRefContext* pContext) noexcept {
  if (nIndex < 0 || size_t(nIndex) >= table.Entries().size())
    return nullptr;
  const STypeRefEntry& entry = table.Entries()[size_t(nIndex)];
  if (entry.nKind == kTypeRefEmpty)
    return nullptr;
  // An entry of kind 2 is refused when kind 1 is asked for, and accepted for kind 2, kind 0 or no
  // context.
  if (pContext && pContext->nKind != kTypeRefEmpty && pContext->nKind != entry.nKind)
    return nullptr;
  return &entry;
}

bool ReadTypeRefTable(CTypeRefTable& table, uint32_t nCodePage) noexcept {
  if (table.m_bRead)
    return true;
  // Set before reading, so a damaged form is not parsed a second time and its entries are not
  // added twice.
  table.m_bRead = true;
  CBinaryStream& stream = table.m_stored;
  stream.bSetPosition(0);
  int32_t count = 0;
  if (!bReadStoredInt32(stream, &table.m_nVersion))
    return false;
  // In version 1 the entry count follows the version directly, and the word stays 0.
  if (table.m_nVersion >= kFirstVersionWithWord && !bReadStoredInt32(stream, &table.m_nWord))
    return false;
  if (!bReadStoredInt32(stream, &count) || count < 0)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    STypeRefEntry entry;
    if (!bReadEntry(table, stream, nCodePage, &entry))
      return false;
    table.m_entries.push_back(std::move(entry));
  }
  return true;
}

bool WriteTypeRefNames(CBinaryStream& stream, int32_t nKind, const std::u16string& name,
                       const std::u16string& library) noexcept {
  return stream.WriteInt32(uint32_t(nKind)) && stream.WriteStringRecord(name) && stream.WriteStringRecord(library);
}
