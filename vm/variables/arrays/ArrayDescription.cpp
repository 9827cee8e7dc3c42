#include "vm/variables/arrays/ArrayDescription.h"

#include <cstring>
#include <span>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/valuetypes/ArrayBounds.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/variablemodel/VariableErrors.h"

CArrayDescription::~CArrayDescription() {
  delete m_pAttributes;
  m_elementType.Release();
}

void CArrayDescription::SetElementType(const CValueType& type) noexcept {
  m_elementType.Assign(type);
  m_nElementSize = (type.nCode() & 0xfeff) ? type.nStorageSize() : 0;
}

bool CArrayDescription::bSetDimensions(uint32_t nCount, const int32_t* pSizes, CXError* pError) noexcept {
  if (nCount > kArrayMaxDimensions) {
    SetVmError(pError, kErrArrayIndexCount, kArrayMaxDimensions, nCount);
    return false;
  }
  m_nDimensions = nCount;
  std::memset(m_anSizes, 0, sizeof m_anSizes);
  if (nCount) std::memcpy(m_anSizes, pSizes, nCount * sizeof(int32_t));
  return true;
}

uint64_t CArrayDescription::nProductOfSizes() const noexcept {
  uint64_t n = 1;
  for (uint32_t i = 0; i < m_nDimensions; ++i) {
    n *= m_anSizes[i] > 0 ? uint64_t(m_anSizes[i]) : 0;
    if (n > UINT32_MAX) return UINT64_MAX;
  }
  return n;
}

uint64_t CArrayDescription::nByteSize() const noexcept {
  const uint64_t n = nProductOfSizes();
  return n == UINT64_MAX ? UINT64_MAX : n * m_nElementSize;
}

uint32_t CArrayDescription::nElementCount() noexcept {
  const uint64_t n = nProductOfSizes();
  return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

uint32_t CArrayDescription::nStorageSize() noexcept {
  const uint64_t n = nByteSize();
  return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

uint32_t CArrayDescription::nStorageSizeForModel(uint32_t nModel, bool bWide) noexcept {
  const uint64_t n = nProductOfSizes();
  const uint64_t nBytes = n == UINT64_MAX ? UINT64_MAX : n * m_elementType.nStorageSizeForModel(nModel, bWide);
  return nBytes > UINT32_MAX ? UINT32_MAX : uint32_t(nBytes);
}

void CArrayDescription::WriteDescription(CBinaryStream& stream, uint32_t nOptions,
                                         IValueTypeContext* pContext) const noexcept {
  WriteArrayBounds(stream, std::span<const int32_t>(m_anSizes, m_nDimensions), m_elementType, nOptions, pContext);
}

bool CArrayDescription::bReadDescription(CBinaryStream& stream, uint32_t nReadFlags, uint32_t nOptions,
                                         IValueTypeContext* pContext, CXError* pError) noexcept {
  // More dimensions than an array has are refused before the sizes are read.
  const uint32_t nStart = stream.nPosition();
  const uint32_t nCount = stream.ReadByte();
  if (stream.bReadPastEnd()) return false;
  if (nCount > kArrayMaxDimensions) {
    SetVmError(pError, kErrArrayIndexCount, kArrayMaxDimensions, nCount);
    return false;
  }
  stream.bSetPosition(nStart);
  CArrayBounds bounds;
  if (!bReadArrayBounds(bounds, stream, nReadFlags, pError, nOptions, pContext)) return false;
  bSetDimensions(nCount, bounds.dimensions.data(), pError);
  SetElementType(bounds.type);
  return true;
}

bool CArrayDescription::bReadFromStream(CBinaryStream& stream, uint32_t nReadFlags, uint32_t nLength,
                                        uint32_t nOptions, IValueTypeContext* pContext, CXError* pError) noexcept {
  const uint32_t nStart = stream.nPosition();
  if (!bReadDescription(stream, nReadFlags, nOptions, pContext, pError)) return false;
  const uint32_t nFlags = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  m_nArrayFlags = nFlags;
  if (stream.nPosition() - nStart >= nLength) return true;
  CAttributeList* pList = nullptr;
  if (!CAttributeList::bRead(&pList, stream)) return false;
  delete m_pAttributes;
  m_pAttributes = pList;
  return true;
}

bool CArrayDescription::Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  WriteDescription(stream, nOptions, pContext);
  return true;
}

bool CArrayDescription::bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept {
  // A code module declares a parameter of any size with the size -1.
  return bReadDescription(stream, (nOptions & kVtOpenSizes) ? kArrayReadNegativeSizes : 0, nOptions, pContext, nullptr);
}

bool CArrayDescription::bEqual(IValueTypeDescription* pOther) noexcept {
  if (pOther == this) return true;
  if (!pOther || !pOther->pElementType() || !m_elementType.bEqual(*pOther->pElementType())) return false;
  auto* pArray = static_cast<CArrayDescription*>(pOther);
  return pArray->m_nDimensions == m_nDimensions &&
         std::memcmp(pArray->m_anSizes, m_anSizes, m_nDimensions * sizeof(int32_t)) == 0;
}

CArray* CArrayDescription::pInstantiate(CExecContext* pContext, CXError* pError) const noexcept {
  if (m_nDimensions == 0) return nullptr;
  CArray* pArray = pNewArray(kArrayWorkingCopy, m_elementType);
  if (!pArray) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  pArray->SetGrowthMode(m_nArrayFlags);
  if (!pArray->bInitDimensions(m_nDimensions, m_anSizes, kArrayInstantiated, nullptr, pContext, pError)) {
    pArray->Release(pContext);
    return nullptr;
  }
  if ((m_nArrayFlags & kArrayKeepStorage) || bHasAttribute(m_pAttributes, kArrayKeepStorageAttribute))
    pArray->SetKeepStorage();
  return pArray;
}
