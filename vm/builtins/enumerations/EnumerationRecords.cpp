/*
 * Turns enumeration descriptions into code-stream data and back, framing fields in sized blocks so
 * that the reader can check for room before it reads them. Reading runs from the header through
 * the count to the records, where the kind picks the layout. The writers put out one piece per
 * call, so a caller writes the header first and then as many records as the count it gave there.
 */
#include "vm/builtins/enumerations/EnumerationRecords.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/declarations/StoredForms.h"

namespace {

bool bReadDefinition(CBinaryStream& stream, uint32_t nCodePage, SEnumMemberDef* pDefinition) {
  CSizedBlockReader outer(stream);
  CSizedBlockReader inner(stream);
  // An inner block that ends past the outer one is damaged, and is refused before a field is read.
  if (!outer.bOpen() || !inner.bOpen() || inner.nEnd() > outer.nEnd())
    return false;
  // The name has no fixed length, so room for the two 32-bit values, 8 bytes, is checked after it.
  if (!bReadStoredText(stream, kStringAnsiZ, nCodePage, &pDefinition->name) || !inner.bInside(8))
    return false;
  pDefinition->nValueA = int32_t(stream.ReadInt32());
  pDefinition->nValueB = int32_t(stream.ReadInt32());
  inner.End();
  if (pDefinition->associated.ReadTaggedFromStream(stream) != 0 || !outer.bInside(8))
    return false;
  pDefinition->nBaseEnumeration = int32_t(stream.ReadInt32());
  pDefinition->nBaseMember = int32_t(stream.ReadInt32());
  outer.End();
  return true;
}

bool bReadReference(CBinaryStream& stream, int32_t* pValue) {
  CSizedBlockReader block(stream);
  if (!block.bOpen() || !block.bInside(4))
    return false;
  *pValue = int32_t(stream.ReadInt32());
  block.End();
  return true;
}

bool bReadRecord(CBinaryStream& stream, uint32_t nCodePage, SEnumRecord* pRecord) {
  if (!bReadStoredInt32(stream, &pRecord->nKind))
    return false;
  if (pRecord->nKind == kEnumRecordReference)
    return bReadReference(stream, &pRecord->nReference);
  if (pRecord->nKind != kEnumRecordDefinition)
    return false;
  // Held on the heap, so the definition's address, which serves as member identity, stays the same
  // while the vector of records grows.
  pRecord->pDefinition = std::make_unique<SEnumMemberDef>();
  return bReadDefinition(stream, nCodePage, pRecord->pDefinition.get());
}

}  // namespace

bool bReadEnumDescription(SEnumDescription* pDescription, CBinaryStream& stream, uint32_t nCodePage) noexcept {
  CSizedBlockReader header(stream);
  if (!header.bOpen() || !header.bInside(4))
    return false;
  pDescription->nIdentity = int32_t(stream.ReadInt32());
  header.End();
  int32_t count = 0;
  // A negative count fails; zero succeeds and adds no records.
  if (!bReadStoredInt32(stream, &count) || count < 0)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t start = stream.nPosition();
    SEnumRecord record;
    if (!bReadRecord(stream, nCodePage, &record)) {
      // Takes back the kind and whatever else of this record was already consumed.
      stream.bSetPosition(start);
      return false;
    }
    pDescription->records.push_back(std::move(record));
  }
  return true;
}

bool WriteEnumDescriptionHeader(CBinaryStream& stream, int32_t nIdentity, int32_t nCount) noexcept {
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = stream.WriteInt32(uint32_t(nIdentity));
  // The block is ended even after a failed write; the count then goes outside it, where the reader
  // looks for it.
  stream.nEndSizedBlock(block);
  return written && stream.WriteInt32(uint32_t(nCount));
}

bool WriteEnumMemberDef(CBinaryStream& stream, const SEnumMemberDef& definition) noexcept {
  if (!stream.WriteInt32(kEnumRecordDefinition))
    return false;
  const uint32_t outer = stream.nBeginSizedBlock();
  const uint32_t inner = stream.nBeginSizedBlock();
  bool written = stream.WriteUtf8Z(definition.name) && stream.WriteInt32(uint32_t(definition.nValueA)) &&
                 stream.WriteInt32(uint32_t(definition.nValueB));
  stream.nEndSizedBlock(inner);
  // After a failure these writes are skipped, but both blocks are still ended.
  written = written && definition.associated.WriteToStream(stream) &&
            stream.WriteInt32(uint32_t(definition.nBaseEnumeration)) &&
            stream.WriteInt32(uint32_t(definition.nBaseMember));
  stream.nEndSizedBlock(outer);
  return written;
}

bool WriteEnumMemberRef(CBinaryStream& stream, int32_t nValue) noexcept {
  if (!stream.WriteInt32(kEnumRecordReference))
    return false;
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = stream.WriteInt32(uint32_t(nValue));
  stream.nEndSizedBlock(block);
  return written;
}

bool WriteEnumName(CBinaryStream& stream, std::u16string_view name) noexcept {
  return stream.WriteAnsiZ(name);
}
