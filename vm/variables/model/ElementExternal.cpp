/*
 * Gives a component an object through which it can use an element and which may outlive that
 * element. Calls forward to the element and fall back to a failed or empty answer once it is gone,
 * though cached names stay readable. Array questions go through one borrowed view of the
 * dimensions and element type, and resizing goes through the dynamic array object. Two counts run
 * side by side: references on the interface, and the element references it holds for its callers.
 * The slot class caches one interface per element, hands it out on request and detaches it when
 * the slot is destroyed.
 */
#include "vm/variables/model/ElementExternal.h"

#include <new>

#include "common/strings/TextOrEmpty.h"
#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr int32_t kPlainKind = 1;
constexpr uint16_t kNullMark = 0x0100;

// Compares the whole code apart from kNullMark, so 36 (0x24) and 4132 (0x1024) need separate cases
// although their low bytes are equal.
bool bIsStructureType(uint16_t nCode) noexcept {
  switch (nCode & ~kNullMark) {
    case 36: case 37: case 4132: case 4133: case 16421:
      return true;
    default:
      return false;
  }
}

// Looks at the low byte alone, so bits in the high byte make no difference: 0x0103 is judged as 3.
bool bIsSimpleType(uint16_t nCode) noexcept {
  const uint8_t nLow = uint8_t(nCode);
  if (nLow >= 1 && nLow <= 31) return true;
  switch (nLow) {
    case 73: case 81: case 110: case 128: case 129: case 134:
      return true;
    default:
      return false;
  }
}

// Types whose description lists members: classes and structures, inline
// or held by reference.
bool bHasMembers(uint16_t nCode) noexcept {
  switch (nCode & ~kNullMark) {
    case 35: case 36: case 37: case kVtDynamicStructure:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The initial count of 1 belongs to the caller. The slot asks for a non-owning interface because
// an element reference held by the element's own cache would keep the element alive. Null when
// memory is short.
IElementExternal* IElementExternal::pCreate(IVariable* pElement, CExecContext* pContext, bool bOwning) noexcept {
  auto* pInterface = new (std::nothrow) IElementExternal(pElement, pContext);
  if (pInterface && bOwning && pElement) {
    pElement->AddRef();
    pInterface->m_nElementRefs = 1;
  }
  return pInterface;
}

int32_t IElementExternal::AddRef() noexcept { return ++m_nRefs; }

// Gives back one element reference, if any is held, and then one interface reference.
int32_t IElementExternal::Release() noexcept {
  // A failed exchange reloads nHeld, so the empty loop retries with the current count. Stopping at
  // zero keeps concurrent releases from giving back more element references than were taken.
  int32_t nHeld = m_nElementRefs.load();
  while (nHeld > 0 && !m_nElementRefs.compare_exchange_weak(nHeld, nHeld - 1)) {
  }
  // Dropping the element may end it, which detaches this interface and
  // drops the element's own reference on it; the caller's stays until below.
  if (nHeld > 0 && m_pElement) m_pElement->Release();
  // Example: the slot and one caller hold the interface (count 2) with one element reference. If
  // the caller's release ends the element, the slot's destructor detaches and lowers the count to
  // 1, and this line then reaches 0 and deletes. Decrementing earlier would let the nested release
  // delete the object still in use.
  const int32_t nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return nLeft;
}

// Pairs with Release, which undoes both steps. After Detach only the interface reference is added.
void IElementExternal::HandOut() noexcept {
  AddRef();
  if (!m_pElement) return;
  m_pElement->AddRef();
  ++m_nElementRefs;
}

// Forgets the held element references without releasing them, since the element is already ending.
// Later releases by callers then touch only the interface count.
void IElementExternal::Detach() noexcept {
  m_nElementRefs = 0;
  m_pElement = nullptr;
}

uint16_t IElementExternal::nGetValueType() noexcept {
  return m_pElement ? m_pElement->nGetTypeCode(m_pContext) : 0;
}

bool IElementExternal::bAssignTypedValue(const CTypedValue& value, CXError* pError) noexcept {
  return m_pElement && m_pElement->bSetTypedValue(value, m_pContext, pError);
}

int32_t IElementExternal::nGetKind() noexcept { return m_pElement ? m_pElement->nGetKind() : 0; }

bool IElementExternal::bReadTypedValue(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pElement && m_pElement->bGetTypedValue(pOut, 0, m_pContext, pError);
}

// Borrows its pointers from the array or its description, so a view must not be kept across a
// resize.
struct IElementExternal::SArrayView {
  uint32_t nDimensions = 0;
  const int32_t* pSizes = nullptr;
  const CValueType* pElementType = nullptr;
};

// The low byte covers both array codes: 34 is 0x22 and 4130 is 0x1022. A detached element has kind
// 0 and so is no array.
bool IElementExternal::bIsArray() noexcept {
  return nGetKind() == kPlainKind && uint8_t(nGetValueType()) == uint8_t(kVtFixedArray);
}

// The array's object answers the shape: a fixed array's (34) is its
// description, a dynamic array's (4130) the array itself, none while it has
// no dimensions.
bool IElementExternal::bArrayView(SArrayView* pOut) noexcept {
  if (!bIsArray()) return false;
  void* pObject = m_pElement->pGetArrayObject();
  if (!pObject) return false;
  switch (nGetValueType() & ~kNullMark) {
    case kVtFixedArray: {
      // The untyped pointer may be cast only as the type code says: a description here, the array
      // itself in the other case.
      const auto* pDescription = static_cast<const CArrayDescription*>(pObject);
      *pOut = {pDescription->nDimensions(), pDescription->pSizes(), &pDescription->ElementType()};
      return true;
    }
    case kVtDynamicArray: {
      const auto* pArray = static_cast<const CArray*>(pObject);
      *pOut = {pArray->nDimensions(), pArray->pSizes(), &pArray->ElementType()};
      return true;
    }
    default:
      return false;
  }
}

uint32_t IElementExternal::nGetShape() noexcept {
  // Separates an element that is no array from an array whose shape can't be told, such as a
  // dynamic one without dimensions.
  if (!bIsArray()) return kShapeNone;
  SArrayView array;
  if (!bArrayView(&array)) return kShapeUnknown;
  const uint16_t nElementType = array.pElementType->nCode();
  switch (array.nDimensions) {
    case 1:
      // Structures count only in one dimension; a two-dimensional array of them is of unknown
      // shape. A 3 by 4 array with element code 3 gives kShapeTwoLevelArray.
      if (bIsStructureType(nElementType)) return kShapeStructure;
      return bIsSimpleType(nElementType) ? kShapeArray : kShapeUnknown;
    case 2:
      return bIsSimpleType(nElementType) ? kShapeTwoLevelArray : kShapeUnknown;
    default:
      return kShapeUnknown;
  }
}

uint32_t IElementExternal::nDescriptionWord5() noexcept {
  SArrayView array;
  return bArrayView(&array) ? uint32_t(array.pSizes[0]) : 0;
}

uint32_t IElementExternal::nDescriptionWord6() noexcept {
  SArrayView array;
  return bArrayView(&array) ? uint32_t(array.pSizes[1]) : 0;
}

const void* IElementExternal::pDescriptionFields() noexcept {
  SArrayView array;
  return bArrayView(&array) ? array.pSizes : nullptr;
}

uint16_t IElementExternal::nDescriptionType() noexcept {
  SArrayView array;
  return bArrayView(&array) ? uint16_t(array.pElementType->nCode() & ~kNullMark) : 0;
}

int32_t IElementExternal::nCheckIndex(int32_t nIndex) noexcept {
  SArrayView array;
  if (nGetShape() != kShapeTwoLevelArray || !bArrayView(&array)) return kCheckNotApplicable;
  // Checks the first dimension only. With sizes 3 and 4, index 2 passes while 3 and -1 are out of
  // range.
  return nIndex < 0 || nIndex >= array.pSizes[0] ? kCheckOutOfRange : kCheckDone;
}

// Lets only a dynamic array that already has dimensions through to a change of shape.
CArray* IElementExternal::pResizableArray(CXError* pError) noexcept {
  if (!bIsArray()) return nullptr;
  if ((nGetValueType() & ~kNullMark) != kVtDynamicArray) {
    // A fixed array's storage is laid out from its description.
    SetVmError(pError, kErrArrayFixedSize);
    return nullptr;
  }
  auto* pArray = static_cast<CArray*>(m_pElement->pGetArrayObject());
  if (!pArray) SetVmError(pError, kErrArrayNotDimensioned);
  return pArray;
}

bool IElementExternal::bResetArray(bool bKeepSecondDimension) noexcept {
  CXError* pError = m_pContext ? &m_pContext->m_clError : nullptr;
  CArray* pArray = pResizableArray(pError);
  return pArray && pArray->bDeleteAll(bKeepSecondDimension, m_pContext, pError);
}

bool IElementExternal::bResizeArray(uint32_t nCount, const int32_t* pSizes) noexcept {
  CXError* pError = m_pContext ? &m_pContext->m_clError : nullptr;
  // Sizes are checked before the array is looked up, so a negative size is reported as such even
  // for a fixed array, and nothing has been changed by then.
  for (uint32_t i = 0; i < nCount; ++i)
    if (pSizes[i] < 0) {
      SetVmError(pError, kErrArrayNegative);
      return false;
    }
  CArray* pArray = pResizableArray(pError);
  return pArray && pArray->bRedimension(nCount, pSizes, m_pContext, pError);
}

bool IElementExternal::bResizeToTwo(int32_t nA, int32_t nB) noexcept {
  const int32_t anSizes[2] = {nA, nB};
  return bResizeArray(2, anSizes);
}

bool IElementExternal::bResizeRows(int32_t nA) noexcept {
  // The present second dimension is read first and passed back unchanged: a 3 by 4 array given 5
  // becomes 5 by 4. Without dimensions it reads as 0, and the array lookup then refuses the
  // resize.
  const int32_t anSizes[2] = {nA, int32_t(nDescriptionWord6())};
  return bResizeArray(2, anSizes);
}

int32_t IElementExternal::nMemberType(const char16_t* pszMember, uint16_t* pnType) noexcept {
  SArrayView array;
  if (nGetShape() != kShapeStructure || !bArrayView(&array)) return kCheckNotApplicable;
  // The shape check above admits only one-dimensional arrays of structures, so the description can
  // be taken as a member scope.
  auto* pStructure = static_cast<CMemberScope*>(array.pElementType->pDescription());
  if (!pStructure || !pszMember) return kCheckNotFound;
  CNameKey key;
  key.source = pszMember;
  UpdateNameKey(key);
  uint8_t nAccess = 0;
  const CVariableEntry* pMember = pStructure->pFindVariable(key, &nAccess, false);
  if (!pMember) return kCheckNotFound;
  // The caller may pass null to ask only whether the member exists. The code is reported without
  // kNullMark.
  if (pnType) *pnType = uint16_t(pMember->type.nCode() & ~kNullMark);
  return kCheckDone;
}

// A dynamic array's members are those of its elements.
CMemberScope* IElementExternal::pMemberScope(CValueType* pType) noexcept {
  if (!m_pElement) return nullptr;
  const uint16_t nCode = nGetValueType();
  SArrayView array;
  if (bHasMembers(nCode)) {
    m_pElement->GetValueType(pType, m_pContext);
  } else if ((nCode & ~kNullMark) == kVtDynamicArray && bArrayView(&array) && bHasMembers(array.pElementType->nCode())) {
    pType->Assign(*array.pElementType);
  } else {
    return nullptr;
  }
  // The scope is borrowed from *pType, so the caller must finish with it before releasing that
  // type.
  return static_cast<CMemberScope*>(pType->pDescription());
}

int32_t IElementExternal::nMemberCount() noexcept {
  // Once made, the list is never rebuilt, so counts and names stay the same for the life of the
  // interface, even after Detach.
  if (m_bNamesMade) return int32_t(m_memberNames.size());
  CValueType type;  // holds the description while the names are taken
  const CMemberScope* pScope = pMemberScope(&type);
  if (pScope) {
    // Copying names can run out of memory, and an exception must not leave a noexcept method. The
    // partial list is cleared and the flag stays false, so the answer is -1 and a later call tries
    // again.
    try {
      for (const CVariableEntry* pMember : pScope->m_variables)
        if (!pMember->bStatic()) m_memberNames.push_back(pMember->name);
      m_bNamesMade = true;
    } catch (...) {
      m_memberNames.clear();
    }
  }
  type.Release();
  return m_bNamesMade ? int32_t(m_memberNames.size()) : -1;
}

const char16_t* IElementExternal::pszMemberName(int32_t nIndex) noexcept {
  // Asking for the count also fills the list. A count of -1 rejects index 0 as well, and the
  // returned pointer lasts as long as the interface.
  if (nMemberCount() <= nIndex || nIndex < 0) return nullptr;
  return m_memberNames[size_t(nIndex)].c_str();
}

bool IElementExternal::bReadDouble(double* pOut) noexcept { return m_pElement && m_pElement->bGetReal8(pOut); }

bool IElementExternal::bReadAs(uint16_t nType, CTypedValue* pOut, CXError* pError) noexcept {
  // A conversion result of 0 means success. On a failed conversion *pOut has already been written
  // by the read.
  return bReadTypedValue(pOut, pError) && pOut->nConvert(nType, 0, nullptr) == 0;
}

bool IElementExternal::bReadString(CRefString* pOut) noexcept { return m_pElement && m_pElement->bGetString(pOut); }

bool IElementExternal::bReadTypedValueBare(CTypedValue* pOut, CXError* pError) noexcept {
  return m_pElement && m_pElement->bGetTypedValueNoContext(pOut, pError);
}

bool IElementExternal::bAssignTypedValueBare(const CTypedValue& value) noexcept {
  return m_pElement && m_pElement->bSetTypedValueNoContext(value);
}

const char16_t* IElementExternal::pszGetName() noexcept { return m_pElement ? m_pElement->pszGetName() : u""; }

const char16_t* IElementExternal::pszGetText() noexcept {
  // The full name is built once, so the returned pointer stays good for later calls and after
  // Detach.
  if (!m_bTextMade && m_pElement) {
    m_pElement->AppendFullName(&m_text, nullptr);
    m_bTextMade = true;
  }
  const char16_t* pszText = pszOrEmpty(m_text.pszGet());
  // Only the first dot counts: "a.b.c" gives "b.c", and "total" is returned whole.
  for (const char16_t* p = pszText; *p; ++p)
    if (*p == u'.') return p + 1;
  return pszText;
}

intptr_t IElementExternal::nOwnerOperationA(void* pA, void* pB) noexcept {
  return m_pElement ? m_pElement->nParentOperationA(pA, pB) : 0;
}

intptr_t IElementExternal::nOwnerOperationB(void* pA, void* pB) noexcept {
  return m_pElement ? m_pElement->nParentOperationB(pA, pB) : 0;
}

bool IElementExternal::bWriteValue(CRefString* pBuffer, uint32_t nFlags, CXError* pError, int32_t* pnForm) noexcept {
  return m_pElement && m_pElement->bWriteValue(pBuffer, nFlags, m_pContext, pError, pnForm);
}

bool IElementExternal::bReadValue(const CRefString& buffer, uint32_t nFlags, CXError* pError,
                                  int32_t* pnForm) noexcept {
  return m_pElement && m_pElement->bReadValue(buffer, nFlags, m_pContext, pError, pnForm);
}

CExternalSlot::~CExternalSlot() {
  IElementExternal* pExternal = m_pExternal.load();
  if (!pExternal) return;
  // Must come before the release, which would otherwise give back a reference on the element being
  // destroyed.
  pExternal->Detach();
  pExternal->Release();
}

// The context matters only on the call that creates the interface; later calls get the cached one
// with its first context.
IElementExternal* CExternalSlot::pGet(IVariable* pElement, CExecContext* pContext) noexcept {
  IElementExternal* pExternal = m_pExternal.load();
  if (!pExternal) {
    IElementExternal* pMade = IElementExternal::pCreate(pElement, pContext, false);
    if (!pMade) return nullptr;
    // On failure the exchange loads the winner into pExternal, which is then handed out. The
    // losing interface holds no element reference, so releasing it just deletes it.
    if (m_pExternal.compare_exchange_strong(pExternal, pMade)) {
      pExternal = pMade;
    } else {
      pMade->Release();  // another thread's interface came first
    }
  }
  pExternal->HandOut();
  return pExternal;
}
