#include "vm/variables/model/StringObject.h"

#include <new>

#include "vm/types/state/StackEntry.h"

CStringObject* CStringObject::pCopyOf(const CRefString& text, uint16_t nCode) noexcept {
  auto* pObject = new (std::nothrow) CStringObject;
  if (!pObject) return nullptr;
  int nResult = 0;
  if (nCode == kTypeBuffer) {
    pObject->m_nCode = kTypeBuffer;
    nResult = pObject->m_text.nAssignBytes(text.pBytes(), int32_t(text.nByteLength()));
  } else if (nCode == kTypeAnsiString) {
    nResult = pObject->m_text.nAssignMultiByte(text.pszGetA(), int32_t(text.nByteLength()), 1252, 0);
  } else {
    nResult = pObject->m_text.nAssignWide(text.pszGet(), int32_t(text.nWideLength()));
  }
  if (nResult != 0) {
    pObject->DeleteThis();
    return nullptr;
  }
  return pObject;
}

CTextValueObject* CTextValueObject::pCopyOf(const CRefString& text, uint16_t nCode) noexcept {
  auto* pObject = new (std::nothrow) CTextValueObject(nCode);
  if (!pObject) return nullptr;
  const int nResult = nCode == kTypeBuffer ? pObject->m_text.nAssignBytes(text.pBytes(), int32_t(text.nByteLength()))
                                           : pObject->m_text.nAssignAnsi(text.pszGetA(), int32_t(text.nByteLength()));
  if (nResult != 0) {
    pObject->Release();
    return nullptr;
  }
  return pObject;
}

bool CTextValueObject::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept {
  pOut->SetString(m_text, m_nCode);
  return true;
}
