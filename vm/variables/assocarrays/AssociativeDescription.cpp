// The stream form of an associative array's description, as compiled code
// and the written forms of value types carry it.
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "vm/variables/assocarrays/AssociativeArray.h"

namespace {

constexpr uint32_t kDescriptionVersion = 3;
constexpr uint32_t kOldestDescription = 1;
// The description list is stored from version 2 on.
constexpr uint32_t kListVersion = 2;

}  // namespace

bool CAssociativeArray::WriteDescription(CBinaryStream& stream, uint32_t nOptions,
                                         IValueTypeContext* pContext) const noexcept {
  return stream.WriteChunkHeader(kDescriptionVersion, kOldestDescription) &&
         m_elementType.Write(stream, nOptions, pContext) && stream.WriteInt32(m_nKeyType) &&
         m_defaultValue.WriteToStream(stream) && stream.WriteInt32(m_nOptions) && stream.WriteInt32(0);
}

CAssociativeArray* CAssociativeArray::pReadDescription(CBinaryStream& stream, uint32_t nOptions,
                                                       IValueTypeContext* pContext) noexcept {
  uint32_t nVersion = 0;
  if (stream.nReadChunkHeader(kDescriptionVersion, kOldestDescription, &nVersion) != kChunkAccepted)
    return nullptr;
  CValueType elementType;
  if (!elementType.bRead(stream, nOptions, pContext, nullptr)) {
    // A description the element type adopted before it failed is let go.
    elementType.Release();
    return nullptr;
  }
  const uint32_t nKeyType = stream.ReadInt32();
  CTypedValue defaultValue;
  const bool bDefault = defaultValue.ReadTaggedFromStream(stream) == 0;
  const uint32_t nArrayOptions = stream.ReadInt32();
  bool bRead = bDefault && !stream.bReadPastEnd() && nKeyType <= 0xffff;
  // Each further description is a value type of its own.
  const uint32_t nListed = nVersion >= kListVersion ? stream.ReadInt32() : 0;
  for (uint32_t i = 0; bRead && i < nListed; ++i) {
    CValueType listed;
    bRead = listed.bRead(stream, nOptions, pContext, nullptr);
    listed.Release();
  }
  CAssociativeArray* pDescription =
      bRead && !stream.bReadPastEnd()
          ? new (std::nothrow) CAssociativeArray(elementType, uint16_t(nKeyType), nArrayOptions, 0)
          : nullptr;
  if (pDescription) pDescription->m_defaultValue = defaultValue;
  elementType.Release();
  return pDescription;
}
