// Reading variables into stack entries and the byte accessors.
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The entry read from storage. An object the storage holds without giving a
// count (an object slot) gets one for the entry, whose release drops it.
void SetReadEntry(CStackEntry* pOut, uint16_t nCode, const SValueData& data, bool bOwned) noexcept {
  pOut->SetRaw(nCode, data.bytes, sizeof data.bytes, bOwned ? 1 : 0);
  const SStackObjectKind* pKind = bOwned ? nullptr : pStackObjectKind(nCode);
  if (pKind && pKind->AddRef) {
    pKind->AddRef(pOut);
    pOut->m_nOwns = 1;
  }
}

}  // namespace

bool CVariable::bReadValue(CStackEntry* pOut, CXError* pError) noexcept {
  if (bIsReferenceComposite(nBaseCode())) return bReadComposite(pOut);
  switch (nBaseCode()) {
    case kTypeVariant:
      // The entry takes its own copy; the storage keeps its value.
      return pOut->bFromTypedValue(CHeldTypedValue(m_pStorage).Value());
    case kTypeCountedObject:
      return false;  // nothing to read, and no error
    case kTypeFont: {
      auto* pFont = LoadStorage<CFontDesc*>(m_pStorage);
      if (pFont) pFont->AddRef();
      pOut->SetRaw(kTypeFont, &pFont, sizeof pFont, pFont ? 1 : 0);
      return true;
    }
    default: {
      SValueData data;
      uint16_t nCode;
      bool bOwned;
      if (!bReadStorageValue(m_pStorage, m_type, &data, &nCode, &bOwned)) {
        ReportConversionFailure(pError, m_type.nCode(), m_type.nCode());
        return false;
      }
      SetReadEntry(pOut, nCode, data, bOwned);
      return true;
    }
  }
}

bool CVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t) noexcept {
  if (m_nProperty != -1) return bGetProperty(pOut, pContext, pError);
  return bReadValue(pOut, pError);
}

bool CSimpleVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                    uint32_t) noexcept {
  if (m_nProperty != -1) return bGetProperty(pOut, pContext, pError);
  SValueData data;
  uint16_t nCode;
  bool bOwned;
  if (!bReadStorageValue(m_pStorage, m_type, &data, &nCode, &bOwned)) {
    ReportConversionFailure(pError, m_type.nCode(), m_type.nCode());
    return false;
  }
  SetReadEntry(pOut, nCode, data, bOwned);
  return true;
}

bool bReadFromStorage(CStackEntry* pOut, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept {
  alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
  auto* pVariable = new (block) CEmbeddedFullVariable(kVarDefined | kVarNotOwned, type, pStorage, pOwner);
  bool bDone = pVariable->bGetPropriete(pOut, pContext, pError, 0);
  pVariable->DeleteThis(false);
  return bDone;
}

const void* CVariable::pGetRawPointer() noexcept {
  if (bStorageHoldsHandle(m_type)) {
    auto* pText = LoadStorage<const char*>(m_pStorage);
    if (pText) return pText;
    uint16_t nCode = nBaseCode();
    bool bWide = nCode == kTypeString || nCode == 20;
    return bWide ? static_cast<const void*>(kEmptyWide) : static_cast<const void*>(kEmptyAnsi);
  }
  return m_pStorage;
}

bool CVariable::bGetBytes(CRefString* pBuffer) noexcept {
  uint32_t nBytes = 0;
  uint16_t nCode = nBaseCode();
  if (bStorageHoldsHandle(m_type) && (nCode == kTypeString || nCode == kTypeAnsiString || nCode == kTypeBuffer)) {
    const CRefString& held = *static_cast<const CRefString*>(m_pStorage);
    if (nCode == kTypeBuffer) {
      *pBuffer = held;  // the buffer is handed over as it is
      return true;
    }
    nBytes = held.nByteLength() + (nCode == kTypeString ? 2 : 1);
    const void* pText = held.bIsNull() ? pGetRawPointer() : held.pText();
    return !IsFailure(pBuffer->nAssignBytes(pText, int32_t(nBytes)));
  }
  switch (nCode) {
    case kTypeString: nBytes = 2 * nFixedLength(m_type); break;
    case kTypeAnsiString: case kTypeBuffer: nBytes = nFixedLength(m_type); break;
    case 4: case 8: case 11: case 14: nBytes = 4; break;
    case 5: case 9: case 12: case 26: case 27: nBytes = 8; break;
    case 10: case 129: nBytes = 10; break;
    case 3: case 7: case 81: nBytes = 2; break;
    case 1: case 2: case 6: case 17: nBytes = 1; break;
    case 24: nBytes = 18; break;
    case 25: nBytes = 20; break;
    case 128: nBytes = 9; break;
    default: return false;
  }
  return !IsFailure(pBuffer->nAssignBytes(m_pStorage, int32_t(nBytes)));
}

bool CVariable::bSetBuffer(const void* pBytes, uint32_t nLength, const char16_t* pszParameter, CXError* pError,
                           bool bEx) noexcept {
  uint16_t nCode = m_type.nCode();
  bool bAnsi = (nCode & 0xfeff) == kTypeAnsiString;
  if (m_nProperty != -1 || !(bAnsi || nCode == kTypeBuffer)) {
    SetVmError(pError, bEx ? kErrBufferAccessEx : kErrBufferAccess, bEx ? u"" : pszParameter);
    return false;
  }
  if (uint32_t n = nFixedLength(m_type)) {
    uint32_t nKept = nLength < n ? nLength : n;
    std::memcpy(m_pStorage, pBytes, nKept);
    if (bAnsi) static_cast<char*>(m_pStorage)[nKept] = 0;
    return true;
  }
  CRefString& held = *static_cast<CRefString*>(m_pStorage);
  int r = bAnsi ? held.nAssignAnsi(static_cast<const char*>(pBytes), int32_t(nLength))
                : held.nAssignBytes(pBytes, int32_t(nLength));
  return !IsFailure(r);
}

bool CVariable::bGetBuffer(const void** ppBytes, uint32_t* pnLength, const char16_t* pszParameter,
                           CXError* pError, bool bEx) noexcept {
  uint16_t nCode = m_type.nCode();
  bool bAnsi = (nCode & 0xfeff) == kTypeAnsiString;
  if (m_nProperty != -1 || !(bAnsi || nCode == kTypeBuffer)) {
    SetVmError(pError, bEx ? kErrBufferAccessEx : kErrBufferAccess, bEx ? u"" : pszParameter);
    return false;
  }
  if (uint32_t n = nFixedLength(m_type)) {
    *ppBytes = m_pStorage;
    *pnLength = n;
    return true;
  }
  const CRefString& held = *static_cast<const CRefString*>(m_pStorage);
  *ppBytes = held.bIsNull() ? (bAnsi ? static_cast<const void*>(kEmptyAnsi) : nullptr) : held.pText();
  *pnLength = held.nByteLength();
  return true;
}
