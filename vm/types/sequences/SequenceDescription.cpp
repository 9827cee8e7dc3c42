/*
 * Reads, writes and compares the description behind a container value type. The reader and the
 * writer walk the same parts in the same order, so a change to one needs its match in the other.
 */
#include "vm/types/sequences/SequenceDescription.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/sequences/SequenceContainer.h"

namespace {

// The version written; later versions carry a further list this reader
// does not know, and are refused.
constexpr uint32_t kStoredVersion = 1;

}  // namespace

CSequenceDescription::CSequenceDescription(uint32_t nKind, const CValueType& element) noexcept : m_nKind(nKind) {
  m_element.Assign(element);
}

CSequenceDescription* CSequenceDescription::pRead(CBinaryStream& stream, uint32_t nOptions,
                                                  IValueTypeContext* pContext) noexcept {
  uint32_t nKind = 0;
  if (!bReadStreamWord(stream, &nKind) || nKind < uint32_t(kSequenceList) || nKind > uint32_t(kSequenceQueue))
    return nullptr;
  // Starts with an empty element type, which the stream fills in below; the kind was already
  // checked to be 1 to 3.
  auto* pMade = new (std::nothrow) CSequenceDescription(nKind, CValueType());
  if (!pMade) return nullptr;
  uint32_t nVersion = 0, nReserved = 0;
  // Version 0 passes as well as 1, while 2 is refused before the element type is read. The
  // reserved word must be present, but its value is ignored.
  if (bReadStreamWord(stream, &nVersion) && nVersion <= kStoredVersion &&
      pMade->m_element.bRead(stream, nOptions, pContext, nullptr) && bReadStreamWord(stream, &nReserved))
    return pMade;
  // Drops the only reference, so a half-read description never reaches the caller.
  pMade->Release();
  return nullptr;
}

bool CSequenceDescription::WriteSized(uint16_t, CBinaryStream& stream, uint32_t nOptions,
                                      IValueTypeContext* pContext) noexcept {
  return stream.WriteInt32(m_nKind) && stream.WriteInt32(kStoredVersion) &&
         m_element.Write(stream, nOptions, pContext) && stream.WriteInt32(0);
}

bool CSequenceDescription::bEqual(IValueTypeDescription* pOther) noexcept {
  return pOther && pOther->nKind() == m_nKind && pOther->pElementType() && pOther->pElementType()->bEqual(m_element);
}
