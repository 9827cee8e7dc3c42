// The image of a running code instance: identity, place and variables in
// sized blocks. Addresses are written sign-extended to 64 bits; the reader
// of the image uses them as identities.
#include "common/binarystream/BinaryStream.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"

namespace {
void WriteAddress(CBinaryStream& stream, const void* p) noexcept {
  stream.WriteInt64(uint64_t(int64_t(intptr_t(p))));
}
}  // namespace

uint32_t CCodeInstance::nWriteImage(CBinaryStream& stream) noexcept {
  LoadNames();
  IValueTypeContext* pTypes = pTypeContext();
  const uint32_t nOuter = stream.nBeginSizedBlock();
  const uint32_t nInner = stream.nBeginSizedBlock();
  stream.WriteInt64(m_nObjectId);
  stream.WriteInt32(nCodeId());
  stream.WriteStringRecord(m_pModule->ElementName());
  stream.WriteStringRecord(OwnerName());
  stream.WriteStringRecord(m_pModule->FullName());
  stream.WriteInt32(nElementKind());
  const CCodeEntry* pEntry = m_pModule->pOwnerEntry();
  const CCodeSource* pSource = pEntry ? pEntry->source.get() : nullptr;
  const bool bOwnerText = pSource && !pSource->ownerText.empty();
  stream.WriteInt32(bOwnerText ? pSource->nLibraryWord : 0);
  stream.WriteStringRecord(bOwnerText ? pSource->ownerText : std::u16string());
  stream.WriteInt32(nCurrentLine(false));
  WriteAddress(stream, m_pHost->pContext());
  WriteAddress(stream, pOwner(false));
  WriteAddress(stream, pTypes);
  stream.nEndSizedBlock(nInner);
  WriteAddress(stream, pTypes);
  const uint32_t nResult = m_frame.nWriteImage(stream, pTypes, m_pHost->pError());
  stream.nEndSizedBlock(nOuter);
  return nResult;
}
