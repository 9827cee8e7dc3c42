#include "vm/types/state/StackEntry.h"

#include <cstdlib>
#include <string>
#include <new>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/instances/DefaultMembers.h"
#include "vm/interpreter/stack/OwnedSlotCopies.h"
#include "vm/interpreter/slots/SlotList.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/Conversion.h"
#include "vm/code/conversions/ElementServices.h"

namespace {

// Codes whose objects the stack releases and shares itself. Copy-on-write
// sequences (113) are released and shared through the kind the value layer
// registers for them, associative arrays (62) through the kind of their
// module.
enum : uint16_t {
  kCodeNumeric = 13,
  kCodeSharedData = 30,
  kCodeFont = 65,
  kCodeAssociativeArray = 62,
  kCodeItemSet = 136,
  kCodeVariantTree = 143,  // a variant's tree: the value's interface, counted
  kCodeValueArray = 83,
  kCodeNamedArgumentBlock = 144,
  kCodeAnyValue = 73,  // a typed value stored whole
  kCodeClassInstanceSlot = 37,  // a class instance, one reference held
};

CRefString& StringAt(uint8_t* p) { return *reinterpret_cast<CRefString*>(p); }
const CRefString& StringAt(const uint8_t* p) { return *reinterpret_cast<const CRefString*>(p); }

bool bIsStringCode(uint16_t nKind) {
  return nKind == 16 || nKind == 19 || nKind == 28 || nKind == 148 || nKind == 149;
}
// Zero-terminated texts of their own (malloc'd by the conversions).
bool bIsOwnTextCode(uint16_t nKind) { return nKind == kTypeOwnAnsiText || nKind == kTypeOwnWideText; }

// A copy of an own text for a duplicate slot; null when none can be made.
void* pCopyOwnText(const void* pText, uint16_t nKind) {
  if (!pText) return nullptr;
  const size_t nBytes = nKind == kTypeOwnWideText
                            ? (std::char_traits<char16_t>::length(static_cast<const char16_t*>(pText)) + 1) * 2
                            : std::strlen(static_cast<const char*>(pText)) + 1;
  void* pCopy = std::malloc(nBytes);
  if (pCopy) std::memcpy(pCopy, pText, nBytes);
  return pCopy;
}

bool bIsInterfaceCode(uint16_t nKind) { return nKind == kCodeItemSet || nKind == kCodeVariantTree; }
// Lists of slots that a duplicate copies element by element (a multiple
// value duplicates into its first element instead).
bool bIsCopiedList(uint16_t nKind) { return nKind == kSlotList || nKind == kSlotNamedArguments; }
bool bIsSlotList(uint16_t nKind) { return bIsCopiedList(nKind) || nKind == kSlotMultipleValues; }

// Codes whose slot holds the typed value's data as it stands.
bool bIsPlainValueCode(uint16_t nKind) {
  return (nKind >= 1 && nKind <= 12) || nKind == 14 || nKind == 15 || nKind == 17 || (nKind >= 24 && nKind <= 27) ||
         nKind == 81 || nKind == 128 || nKind == 129;
}

CStackEntry* pListSlots(const CStackEntry& entry) { return entry.Get<CStackEntry*>(); }
uint32_t nListCount(const CStackEntry& entry) { return entry.Get<uint32_t>(4); }

template <class T>
T* pObjectOf(const CStackEntry& entry) {
  return static_cast<T*>(entry.pPointer());
}

void ClearSlotList(CStackEntry& entry, CExecContext* pContext) {
  CStackEntry* pSlots = pListSlots(entry);
  for (uint32_t i = 0; pSlots && i < nListCount(entry); ++i)
    if (pSlots[i].m_nOwns) pSlots[i].Clear(pContext);
  std::free(pSlots);
  entry.Put<CStackEntry*>(nullptr);
}

template <bool bOwning>
bool bCopySlot(CStackEntry& entry, const CStackEntry& source);

// A new block of copies of the source list's slots (made as bCopySlot
// makes them); an empty list when memory runs out. False when a slot could
// not be copied whole.
template <bool bOwning>
bool bCopySlotList(CStackEntry& entry, const CStackEntry& source) {
  const uint32_t n = nListCount(source);
  auto* pCopy = n ? static_cast<CStackEntry*>(std::calloc(n, sizeof(CStackEntry))) : nullptr;
  bool bWhole = pCopy || !n;
  for (uint32_t i = 0; pCopy && i < n; ++i) bWhole = bCopySlot<bOwning>(pCopy[i], pListSlots(source)[i]) && bWhole;
  entry.Put(pCopy);
  if (!pCopy) entry.Put<uint32_t>(0, 4);
  return bWhole;
}

void ClearValueArray(CStackEntry& entry) {
  const auto values = entry.Get<CValueArray>();
  for (uint32_t i = 0; values.pElements && i < values.nCount; ++i) values.pElements[i].~CTypedValue();
  std::free(values.pElements);
  entry.Put(CValueArray{nullptr, 0});
}

// A new block of copies of the typed values; an empty block when memory
// runs out.
void CopyValueArray(CStackEntry& entry, const CValueArray& source) {
  CValueArray copy{nullptr, 0};
  if (source.nCount && source.pElements) {
    copy.pElements = static_cast<CTypedValue*>(std::malloc(size_t(source.nCount) * sizeof(CTypedValue)));
    for (; copy.pElements && copy.nCount < source.nCount; ++copy.nCount)
      new (&copy.pElements[copy.nCount]) CTypedValue(source.pElements[copy.nCount]);
  }
  entry.Put(copy);
}

// Whether a code's object is released and shared only once the slot owns
// it (a slot that only refers to it, flags 0, leaves it alone).
bool bIsOwnedObjectCode(uint16_t nKind) {
  return bIsInterfaceCode(nKind) || nKind == kSlotValueObject || nKind == kCodeValueArray ||
         nKind == kCodeNamedArgumentBlock || nKind == kCodeAssociativeArray;
}

// Releases what a slot of a code the stack knows holds; false for other codes.
bool bReleaseOwnKind(CStackEntry& entry, uint16_t nKind, CExecContext* pContext) {
  if (bIsOwnedObjectCode(nKind) && !entry.m_nOwns) return true;
  if (bIsOwnTextCode(nKind)) {
    if (entry.m_nOwns) ReleaseConverted(entry.m_abValue, nKind);
  } else if (bIsStringCode(nKind)) {
    StringAt(entry.m_abValue).Release();
  } else if (nKind == kCodeNumeric) {
    pDecimalFactory()->Release(pObjectOf<CDecimal>(entry));
  } else if (nKind == kCodeSharedData || nKind == kCodeFont) {
    if (auto* pObject = pObjectOf<ICountedObject>(entry)) pObject->Release();
  } else if (bIsInterfaceCode(nKind)) {
    if (auto* pObject = pObjectOf<IValueInterface>(entry)) pObject->Release();
  } else if (nKind == kSlotValueObject) {
    if (void* pObject = entry.pPointer()) ElementServices().ReleaseObject(pObject);
  } else if (nKind == kCodeValueArray) {
    ClearValueArray(entry);
  } else if (nKind == kCodeNamedArgumentBlock) {
    if (auto* pBlock = pObjectOf<INamedArgumentBlock>(entry)) pBlock->Release(kNamedArgumentsRelease);
  } else if (bIsSlotList(nKind)) {
    ClearSlotList(entry, pContext);
  } else {
    return false;
  }
  return true;
}

// Takes the copy's own hold on what a slot of a code the stack knows holds
// (the slot already copied); bSourceOwns tells whether the source's object
// is held (a borrowed one is only referred to). 1 held, 0 the code is none
// of these, -1 the copy could not hold it (a block of one slot, no memory).
template <bool bOwning>
int nShareOwnKind(CStackEntry& entry, const CStackEntry& source, uint16_t nKind, bool bSourceOwns) {
  if (bIsOwnedObjectCode(nKind) && !bSourceOwns) return 1;
  if (bIsOwnTextCode(nKind)) {
    if (!bSourceOwns) return 1;
    void* pCopy = pCopyOwnText(source.pPointer(), nKind);
    entry.Put(pCopy);
    if (!pCopy) entry.m_nOwns = 0;
    return pCopy || !source.pPointer() ? 1 : -1;
  } else if (bIsStringCode(nKind)) {
    ::new (static_cast<void*>(entry.m_abValue)) CRefString(StringAt(source.m_abValue));
  } else if (nKind == kCodeNumeric) {
    if (source.pPointer()) entry.Put(pDecimalFactory()->pCreate(pObjectOf<const CDecimal>(source)));
  } else if (nKind == kCodeSharedData || nKind == kCodeFont) {
    if (auto* pObject = pObjectOf<ICountedObject>(entry)) pObject->AddRef();
  } else if (bIsInterfaceCode(nKind)) {
    if (auto* pObject = pObjectOf<IValueInterface>(entry)) pObject->AddRef();
  } else if (nKind == kSlotValueObject) {
    if (void* pObject = entry.pPointer()) ElementServices().AddRefObject(pObject);
  } else if (nKind == kCodeValueArray) {
    CopyValueArray(entry, source.Get<CValueArray>());
  } else if (bIsCopiedList(nKind)) {
    return bCopySlotList<bOwning>(entry, source) ? 1 : -1;
  } else if (nKind == kCodeNamedArgumentBlock) {
    // A block belongs to one slot: the copy does not hold it.
    entry.SetEmpty();
    return -1;
  } else {
    return 0;
  }
  return 1;
}

// Copies the source into the entry with a new reference on its value (a
// multiple value gives its first value, or nothing when it has none). With bOwning, a borrowed text or
// object (ownership word 0) becomes the copy's own. False when the copy
// does not hold the whole value: an object that its kind cannot share (the
// copy left empty), or no memory. bOwning is fixed at compile time so that
// the plain duplicate, on the instructions' hot path, never tests it.
template <bool bOwning>
bool bCopySlot(CStackEntry& entry, const CStackEntry& source) {
  const uint16_t nKind = source.nKind();
  if (nKind == kSlotMultipleValues) {
    if (pListSlots(source) && nListCount(source) > 0)
      return bCopySlot<bOwning>(entry, pListSlots(source)[0]);
    // No values: the copy is empty (the block stays the source's).
    entry.SetEmpty();
    return true;
  }
  entry.Assign(source);
  const bool bTakes = bOwning && !source.m_nOwns && (bIsOwnTextCode(nKind) || bIsOwnedObjectCode(nKind));
  if (bTakes) entry.m_nOwns = 1;
  const int nShared = nShareOwnKind<bOwning>(entry, source, nKind, source.m_nOwns || bTakes);
  if (nShared) return nShared > 0;
  const SStackObjectKind* pKind = pStackObjectKind(nKind);
  if (!pKind) return true;
  // An object that its kind cannot share stays with the source alone.
  if (pKind->AddRef) {
    pKind->AddRef(&entry);
    return true;
  }
  entry.SetEmpty();
  return false;
}

}  // namespace

bool bCodeOwnsResource(uint16_t nCode) noexcept {
  if (nCode >= 150) return false;
  switch (nCode) {
    case 13: case 16: case 17: case 18: case 34: case 35: case 36: case 37: case 50: case 53: case 54: case 55: case 58:
    case 61: case 62: case 64: case 65: case 70: case 71: case 72: case 81: case 82: case 83: case 103:
    case 110: case 111: case 112: case 113: case 128: case 129: case 146: case 148: case 149:
      return true;
    default:
      return (nCode >= 19 && nCode <= 32) || (nCode >= 133 && nCode <= 141);
  }
}

void CStackEntry::SetEmpty() noexcept {
  std::memset(m_abValue, 0, sizeof m_abValue);
  m_type = CValueType();
  m_nOwns = 0;
}

void CStackEntry::SetInt32(int32_t n) noexcept { SetRaw(8, &n, sizeof n, 0); }
void CStackEntry::SetBoolean(int32_t b) noexcept {
  const int32_t n = b != 0;
  SetRaw(1, &n, sizeof n, 0);
}
void CStackEntry::SetInt64(int64_t n) noexcept { SetRaw(9, &n, sizeof n, 0); }

void CStackEntry::SetString(const CRefString& text, uint16_t nCode) noexcept {
  SetEmpty();
  ::new (static_cast<void*>(m_abValue)) CRefString(text);
  m_type.SetCode(nCode);
  m_nOwns = 1;
}

void CStackEntry::SetRaw(uint16_t nCode, const void* pData, size_t nBytes, int32_t nOwns) noexcept {
  SetEmpty();
  std::memcpy(m_abValue, pData, nBytes < sizeof m_abValue ? nBytes : sizeof m_abValue);
  m_type.SetCode(nCode);
  m_nOwns = nOwns;
}

bool CStackEntry::bFromTypedValue(const CTypedValue& value, CXError* pError) noexcept {
  const uint8_t nType = value.nLowType();
  const uint16_t nNull = value.nType() & kTypeNullBit;
  if (nType == kTypeEmpty) {
    SetNullInt32();
    return true;
  }
  if (nType == kCodeValueArray) {
    CValueArray source;
    std::memcpy(&source, value.pData(), sizeof source);
    SetEmpty();
    CopyValueArray(*this, source);
    m_type.SetCode(kCodeValueArray | nNull);
    m_nOwns = 1;
    return true;
  }
  if (bIsPlainValueCode(nType)) {
    // The value's own form and code (1- and 2-byte integers keep theirs).
    SetRaw(nType, value.pData(), kTypedValueDataSize, 0);
    m_type.SetCode(nType | nNull);
    return true;
  }
  // A typed value never holds another one.
  if (nType != kTypeVariant && nType != kCodeAnyValue &&
      bLoadRaw(this, value.pData(), uint16_t(nType | nNull), nullptr, pError))
    return true;
  SetEmpty();
  return false;
}

void CStackEntry::Clear(CExecContext* pContext) noexcept {
  const uint16_t nKind = this->nKind();
  if (nKind == kCodeClassInstanceSlot) {
    // The commonest object slot releases its instance without the search
    // through the other kinds.
    CInstance::Release(Get<CInstance*>(), 0, nullptr, pContext);
  } else if (!bReleaseOwnKind(*this, nKind, pContext)) {
    if (const SStackObjectKind* pKind = pStackObjectKind(nKind))
      if (pKind->Release) pKind->Release(this, pContext);
  }
  if (CValueType::bHoldsObject(nKind)) {
    m_type.Release();
    m_type.SetCode(0);
  }
}

void CStackEntry::Assign(const CStackEntry& source) noexcept {
  if (this == &source) return;
  std::memcpy(m_abValue, source.m_abValue, sizeof m_abValue);
  m_type = CValueType();
  m_type.Assign(source.m_type);
  m_nOwns = source.m_nOwns;
}

void CStackEntry::Duplicate(const CStackEntry& source) noexcept {
  if (this != &source) bCopySlot<false>(*this, source);
}

bool bDuplicateOwned(CStackEntry& copy, const CStackEntry& source) noexcept {
  return &copy == &source || bCopySlot<true>(copy, source);
}

void CStackEntry::Move(CStackEntry& source) noexcept {
  if (this == &source) return;
  std::memcpy(static_cast<void*>(this), &source, sizeof *this);
  source.SetEmpty();
}

int CStackEntry::nDereference(uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept {
  int nResult = 1;
  for (;;) {
    int r = 1;
    const uint16_t nKind = this->nKind();
    if (nKind == kSlotMultipleValues && !(nFlags & kDerefKeepMultiple)) {
      CStackEntry main{};
      if (pListSlots(*this) && nListCount(*this) > 0) main.Duplicate(pListSlots(*this)[0]);
      Clear(pContext);
      Move(main);
      r = 2;
    } else if (nCode() == kSlotValueObject) {
      r = bReadValueObject(this, 0, pContext, pError) ? 2 : 0;
    } else if (nKind == kSlotInstanceReference) {
      r = nResolveInstanceReference(this, pContext, pError);
    } else if (const SStackObjectKind* pKind = pStackObjectKind(nKind)) {
      if (pKind->nDereference) r = pKind->nDereference(this, nFlags, pContext, pError);
    }
    if (r == 0) return 0;
    if (r == 1) return nResult;
    nResult = 2;
  }
}

bool CStackEntry::bToTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept {
  if (!bPrepareValue(this, pContext, pError, 0, nullptr)) return false;
  if ((nFlags & kToTypedValueTakesLists) && nKind() == kSlotList) {
    // The list object takes the slots over; the typed value holds it.
    CSlotList* pList = CSlotList::pTakeOver(pListSlots(*this), nListCount(*this));
    if (!pList) {
      SetVmError(pError, kErrSlotNotReadable);
      return false;
    }
    pOut->SetType(kTypeSharedData);
    pOut->nSetRaw(&pList);
    pList->Release();
    return true;
  }
  if (nDereference(0, pContext, pError) == 0) return false;
  return bConvertToTypedValue(this, pOut, nFlags, pContext, pError);
}

int CStackEntry::nToRefString(CRefString* pOut, uint32_t nFlags) const noexcept {
  const uint16_t nKind = this->nKind();
  if (nKind == 16) {
    *pOut = StringAt(m_abValue);
    return 0;
  }
  if (nKind == 19) return nWideFromAnsiString(StringAt(m_abValue), 1252, pOut);
  CRefString converted;
  const int r = nConvertBetweenTypes(m_abValue, nKind, &converted, 16, nFlags, nullptr);
  if (IsFailure(r)) return r;
  *pOut = converted;
  return 0;
}
