// The variable family's bodies of the shared interface slots: value type,
// property binding, names, flags, saved forms, byte access and elements.
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/model/ValueInterface.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Answers the shared interface calls either by forwarding to CVariable's own save, load and buffer
// methods or by reading m_pStorage according to the type code. m_nProperty steers much of this: -1
// means a plain variable, and another value means the variable stands for one of its properties.
// For a bound variable the object, element and address getters give null or false, while bIsNull
// and bReset go to CVariableObject. A binding made by bBindProperty lasts until UnbindProperty,
// and a second one is refused in between.
void CVariable::GetValueType(CValueType* pOut, CExecContext*) noexcept {
  pOut->Release();
  pOut->Assign(m_type);
}

bool CVariable::bBindProperty(int32_t nProperty, CXError* pError) noexcept {
  if (m_nProperty != -1) {
    SetVmError(pError, kErrAlreadyProperty, 1024u);
    return false;
  }
  m_nProperty = nProperty;
  return true;
}

// Returns this without adding a reference, unlike piGetVariable.
IVariable* CVariable::UnbindProperty() noexcept {
  m_nProperty = -1;
  return this;
}

bool CVariable::bIsVariableRef() noexcept { return m_nProperty == -1 && nBaseCode() == kSlotVariableRef; }

IVariable* CVariable::SetFlag10() noexcept {
  m_nFlags |= kVarMarked;
  return this;
}

// The name is added after the text already in pOut; its length is counted in UTF-16 units.
IVariable* CVariable::AppendFullName(CRefString* pOut, void*) noexcept {
  std::u16string name;
  GetFullName(&name);
  pOut->nAppend(name.data(), int32_t(name.size()));
  return this;
}

bool CVariable::bWriteValue(CRefString* pBuffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                            int32_t* pnForm) noexcept {
  return bSaveValue(pBuffer, nFlags, pContext, pError, pnForm);
}

bool CVariable::bReadValue(const CRefString& buffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                           int32_t* pnForm) noexcept {
  // Folds the four results of nLoadValue into one: 0, 2 and 3 all become false, so a refused
  // header or another value code can come back without an error.
  return nLoadValue(buffer, nFlags, pContext, pError, pnForm) == 1;
}

bool CVariable::bSetBytes(const void* pBytes, uint32_t nLength, const char16_t* pszFormat, CXError* pError) noexcept {
  return bSetBuffer(pBytes, nLength, pszFormat, pError, false);
}

bool CVariable::bGetBytes(const void** ppBytes, uint32_t* pnLength, const char16_t* pszFormat,
                          CXError* pError) noexcept {
  return bGetBuffer(ppBytes, pnLength, pszFormat, pError, false);
}

// The Ex pair has no format argument: it passes null for it, and true where bSetBytes and
// bGetBytes pass false.
bool CVariable::bSetBufferEx(const void* pBytes, uint32_t nLength, CXError* pError) noexcept {
  return bSetBuffer(pBytes, nLength, nullptr, pError, true);
}

bool CVariable::bGetBufferEx(const void** ppBytes, uint32_t* pnLength, CXError* pError) noexcept {
  return bGetBuffer(ppBytes, pnLength, nullptr, pError, true);
}

CInstance* CVariable::pGetObject() noexcept {
  // The full code is compared here, without the masking of pHeldObject: 111 matches, 367 (111 +
  // 256) does not.
  if (m_nProperty != -1 || m_type.nCode() != 111 || !m_pStorage) return nullptr;
  return LoadStorage<CInstance*>(m_pStorage);
}

IElement* CVariable::pGetValueElement() noexcept { return m_nProperty == -1 ? pGetElement() : nullptr; }

// The added reference belongs to the caller, who has to release it.
IVariable* CVariable::piGetVariable() noexcept {
  AddRef();
  return this;
}

namespace {

// The object a plain variable of the code holds by reference.
void* pHeldObject(CVariable& variable, uint16_t nCode) {
  // The mask clears bit 0x100, so 62 and 318 (62 + 256) both count as 62. No reference is added:
  // the pointer is good while the variable keeps the object.
  if (variable.m_nProperty != -1 || (variable.m_type.nCode() & 0xfeff) != nCode) return nullptr;
  return LoadStorage<void*>(variable.m_pStorage);
}

}  // namespace

void* CVariable::pGetArrayObject() noexcept {
  // For a fixed array the object returned is the type's description, not something read from the
  // storage.
  if (m_nProperty == -1 && nBaseCode() == kVtFixedArray) return m_type.pDescription();
  return pHeldObject(*this, 4130);
}

void* CVariable::pGetAssocArrayObject() noexcept { return pHeldObject(*this, 62); }

void* CVariable::pGetSequenceObject() noexcept { return pHeldObject(*this, 113); }

// On false, ppOut is left as it was.
bool CVariable::bGetDataAddress(void** ppOut) noexcept {
  static const char16_t kEmpty[1] = {0};
  if (m_nProperty != -1) return false;
  switch (nBaseCode()) {
    case 16: case 19: case 28:
      // These codes go on to the pointer read below when they have no fixed length; otherwise the
      // storage is not read as a pointer.
      if (nFixedLength(m_type)) return false;
      [[fallthrough]];
    case 20: case 134: {
      // The held string's characters (the empty text for none).
      char* pText = LoadStorage<char*>(m_pStorage);
      *ppOut = pText ? static_cast<void*>(pText) : const_cast<char16_t*>(kEmpty);
      return true;
    }
    case kTypeVariant: {
      // The data bytes of the typed value held in place.
      CHeldTypedValue held(m_pStorage);
      // held is local and ends with this block, so the data's distance from the start of its value
      // is taken and applied to m_pStorage, giving an address that outlives it.
      const auto* pStart = reinterpret_cast<const uint8_t*>(&held.Value());
      *ppOut = static_cast<uint8_t*>(m_pStorage) + (held.Value().pData() - pStart);
      return true;
    }
    default:
      return false;
  }
}

bool CVariable::bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1) return CVariableObject::bIsNull(pOut, pContext, pError);
  int32_t bNull = 0;
  // On failure pOut is not written.
  if (!bIsNullValue(m_pStorage, m_type, &bNull, true, pContext, pError)) return false;
  *pOut = bNull != 0;
  return true;
}

bool CVariable::bReset(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1) return CVariableObject::bReset(nMode, pContext, pError);
  // Of the variable's own flags only kVarStorageReady is joined to the mode; the others, such as
  // kVarMarked, are masked out.
  return bResetStorage(m_pStorage, m_type, 0, 0, nMode | (m_nFlags & kVarStorageReady), m_name.pszGet(), pContext,
                       pError);
}

IElement* CVariable::pGetElement() noexcept {
  return m_nProperty == -1 ? pGetValueInterfaceOfType(m_pStorage, m_type, static_cast<IElement*>(this)) : nullptr;
}
