/*
 * Implements the value slots of the evaluation stack: setting, sharing, releasing, dereferencing
 * and converting them. A slot holds raw value bytes, a type and an ownership mark, and its kind
 * decides how the bytes are treated. Kinds registered in a process-wide table are handled by their
 * own callbacks, which Clear, Duplicate and nDereference look up before the built-in cases. The
 * setters and Move overwrite a slot without releasing what it held, so an owned value has to be
 * cleared first.
 */
#include "vm/Source/StackEntry.h"

#include <cstdlib>
#include <new>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/numeric/NumericFactory.h"
#include "vm/types/values/Conversion.h"

namespace {

struct SRegisteredKind {
  uint16_t nCode;
  const SStackObjectKind* pKind;
};
constexpr size_t kMaxRegisteredKinds = 32;
// An entry whose pKind is null is free, which is how the whole table starts.
SRegisteredKind gaKinds[kMaxRegisteredKinds];

CRefString& StringAt(uint8_t* p) { return *reinterpret_cast<CRefString*>(p); }
const CRefString& StringAt(const uint8_t* p) { return *reinterpret_cast<const CRefString*>(p); }

bool bIsStringCode(uint16_t nKind) {
  return nKind == 16 || nKind == 19 || nKind == 28 || nKind == 148 || nKind == 149;
}
bool bIsSlotList(uint16_t nKind) {
  return nKind == kSlotList || nKind == kSlotMultipleValues || nKind == kSlotNamedArguments;
}
// Codes that mean the same in a slot and in a typed value.
bool bIsTypedValueCode(uint16_t nKind) {
  return nKind <= 14 || nKind == 16 || nKind == 17 || nKind == 19 || (nKind >= 24 && nKind <= 28) ||
         nKind == 30 || nKind == 65 || nKind == 81 || nKind == 128 || nKind == 129;
}

CStackEntry* pListSlots(const CStackEntry& entry) { return entry.Get<CStackEntry*>(); }
// The count sits at byte 4, directly behind the array pointer, so this layout relies on four-byte
// pointers.
uint32_t nListCount(const CStackEntry& entry) { return entry.Get<uint32_t>(4); }

}  // namespace

// Registering a code again replaces its handlers, and a null pKind frees its entry. A new code
// takes the first free entry; when all 32 are taken it is not added.
void RegisterStackObjectKind(uint16_t nCode, const SStackObjectKind* pKind) noexcept {
  SRegisteredKind* pFree = nullptr;
  for (SRegisteredKind& k : gaKinds) {
    if (k.pKind && k.nCode == nCode) {
      k.pKind = pKind;
      return;
    }
    // The scan goes on after a free entry is found, since the code may still be registered further
    // along.
    if (!k.pKind && !pFree) pFree = &k;
  }
  if (pKind && pFree) *pFree = {nCode, pKind};
}

const SStackObjectKind* pStackObjectKind(uint16_t nCode) noexcept {
  for (const SRegisteredKind& k : gaKinds)
    if (k.pKind && k.nCode == nCode) return k.pKind;
  return nullptr;
}

// Tells from the code alone whether a slot made from a typed value is marked as owning;
// bFromTypedValue relies on it. Codes from 150 up answer false.
bool bCodeOwnsResource(uint16_t nCode) noexcept {
  if (nCode >= 150) return false;
  switch (nCode) {
    case 13: case 16: case 17: case 34: case 35: case 36: case 37: case 50: case 53: case 54: case 55: case 58:
    case 61: case 62: case 64: case 65: case 70: case 71: case 72: case 81: case 82: case 83: case 103:
    case 111: case 112: case 113: case 128: case 129: case 146: case 148: case 149:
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
  // Any nonzero input is stored as 1, so true has a single representation.
  const int32_t n = b != 0;
  SetRaw(1, &n, sizeof n, 0);
}
void CStackEntry::SetInt64(int64_t n) noexcept { SetRaw(9, &n, sizeof n, 0); }

// The text must not lie in this same slot, because SetEmpty wipes the bytes before the copy is
// made. The string is constructed in place, as the wiped bytes hold no live string to assign to.
void CStackEntry::SetString(const CRefString& text, uint16_t nCode) noexcept {
  SetEmpty();
  ::new (static_cast<void*>(m_abValue)) CRefString(text);
  m_type.SetCode(nCode);
  m_nOwns = 1;
}

void CStackEntry::SetRaw(uint16_t nCode, const void* pData, size_t nBytes, int32_t nOwns) noexcept {
  SetEmpty();
  // Data longer than the value area is cut to its size, and shorter data leaves the rest zero.
  std::memcpy(m_abValue, pData, nBytes < sizeof m_abValue ? nBytes : sizeof m_abValue);
  m_type.SetCode(nCode);
  m_nOwns = nOwns;
}

// Makes the slot a holder of its own share of the value: strings and counted objects gain a
// reference, numerics are copied, and other kinds are copied as bytes. An unsupported code leaves
// the slot untouched, while a failed numeric copy leaves it empty.
bool CStackEntry::bFromTypedValue(const CTypedValue& value) noexcept {
  // Bit 0x100 is dropped for choosing the kind only; the full type word is stored at the end.
  const uint16_t nKind = value.nType() & 0xfeff;
  if (!bIsTypedValueCode(LowType(nKind))) return false;
  SetEmpty();
  if (bIsStringCode(nKind)) {
    ::new (static_cast<void*>(m_abValue)) CRefString(StringAt(value.pData()));
  } else if (nKind == 13) {
    void* pSource;
    std::memcpy(&pSource, value.pData(), sizeof pSource);
    if (pSource) {
      CNumeric* pCopy = pNumericFactory()->pCreate(static_cast<const CNumeric*>(pSource));
      if (!pCopy) return false;
      Put(pCopy);
    }
  } else if (nKind == 30 || nKind == 65) {
    std::memcpy(m_abValue, value.pData(), sizeof(void*));
    if (auto* pObject = static_cast<ICountedObject*>(pPointer())) pObject->AddRef();
  } else {
    std::memcpy(m_abValue, value.pData(), kTypedValueDataSize);
  }
  m_type.SetCode(value.nType());
  m_nOwns = bCodeOwnsResource(nKind);
  return true;
}

// Releases what the slot holds without looking at its own m_nOwns, so callers decide whether it
// owns the value. For kinds 13, 30 and 65 the pointer bytes stay behind, so refill or empty the
// slot before using it again.
void CStackEntry::Clear(CExecContext* pContext) noexcept {
  const uint16_t nKind = this->nKind();
  if (const SStackObjectKind* pKind = pStackObjectKind(nKind)) {
    if (pKind->Release) pKind->Release(this, pContext);
  } else if (bIsStringCode(nKind)) {
    StringAt(m_abValue).Release();
  } else if (nKind == 13) {
    pNumericFactory()->Release(static_cast<CNumeric*>(pPointer()));
  } else if (nKind == 30 || nKind == 65) {
    if (auto* pObject = static_cast<ICountedObject*>(pPointer())) pObject->Release();
  } else if (bIsSlotList(nKind)) {
    CStackEntry* pSlots = pListSlots(*this);
    // Slots inside a list may be borrowed, so only those marked as owning are released.
    for (uint32_t i = 0; pSlots && i < nListCount(*this); ++i)
      if (pSlots[i].m_nOwns) pSlots[i].Clear(pContext);
    std::free(pSlots);
    Put<CStackEntry*>(nullptr);
  }
  if (CValueType::bHoldsObject(nKind)) {
    m_type.Release();
    m_type.SetCode(0);
  }
}

// Copies the value bytes and the ownership mark but takes no reference on the value. Duplicate
// builds on this and then adds the missing share.
void CStackEntry::Assign(const CStackEntry& source) noexcept {
  if (this == &source) return;
  std::memcpy(m_abValue, source.m_abValue, sizeof m_abValue);
  m_type = CValueType();
  m_type.Assign(source.m_type);
  m_nOwns = source.m_nOwns;
}

void CStackEntry::Duplicate(const CStackEntry& source) noexcept {
  if (this == &source) return;
  const uint16_t nKind = source.nKind();
  // Several values collapse to a duplicate of the first: a slot holding 7, 8 and 9 gives 7.
  if (nKind == kSlotMultipleValues && pListSlots(source) && nListCount(source) > 0) {
    Duplicate(pListSlots(source)[0]);
    return;
  }
  Assign(source);
  if (const SStackObjectKind* pKind = pStackObjectKind(nKind)) {
    if (pKind->AddRef) pKind->AddRef(this);
  } else if (bIsStringCode(nKind)) {
    ::new (static_cast<void*>(m_abValue)) CRefString(StringAt(source.m_abValue));
  } else if (nKind == 13) {
    if (source.pPointer()) Put(pNumericFactory()->pCreate(static_cast<const CNumeric*>(source.pPointer())));
  } else if (nKind == 30 || nKind == 65) {
    if (auto* pObject = static_cast<ICountedObject*>(pPointer())) pObject->AddRef();
  } else if (nKind == kSlotList) {
    const uint32_t n = nListCount(source);
    // Zeroed memory gives Duplicate blank slots to write into. The new array then replaces the
    // source's pointer, so that each list frees its own; if allocation fails the count becomes 0
    // to match the null pointer.
    auto* pCopy = static_cast<CStackEntry*>(std::calloc(n ? n : 1, sizeof(CStackEntry)));
    for (uint32_t i = 0; pCopy && i < n; ++i) pCopy[i].Duplicate(pListSlots(source)[i]);
    Put(pCopy);
    if (!pCopy) Put<uint32_t>(0, 4);
  }
}

void CStackEntry::Move(CStackEntry& source) noexcept {
  if (this == &source) return;
  // The type record moves along with the value, and emptying the source leaves one owner. No
  // reference count changes.
  std::memcpy(static_cast<void*>(this), &source, sizeof *this);
  source.SetEmpty();
}

// Replaces the slot by what it refers to until a step changes nothing. Answers 0 on failure, 1
// when the slot was already a plain value and 2 when it was replaced. Several values whose first
// is a reference take one pass to unpack, another to follow the reference and a last one that ends
// the loop, giving 2.
int CStackEntry::nDereference(uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept {
  int nResult = 1;
  for (;;) {
    int r = 1;
    const uint16_t nKind = this->nKind();
    if (nKind == kSlotMultipleValues && !(nFlags & kDerefKeepMultiple)) {
      CStackEntry main{};
      // The first value is duplicated before Clear, which frees the list it lies in.
      if (pListSlots(*this) && nListCount(*this) > 0) main.Duplicate(pListSlots(*this)[0]);
      Clear(pContext);
      Move(main);
      r = 2;
    } else if (const SStackObjectKind* pKind = pStackObjectKind(nKind)) {
      if (pKind->nDereference) r = pKind->nDereference(this, nFlags, pContext, pError);
    }
    if (r == 0) return 0;
    if (r == 1) return nResult;
    nResult = 2;
  }
}

bool CStackEntry::bToTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept {
  // Dereferencing happens in place, so the slot itself stays changed even if the conversion then
  // fails.
  if (nDereference(0, pContext, pError) == 0) return false;
  const uint16_t nKind = this->nKind();
  if (!bIsTypedValueCode(nKind)) return false;
  pOut->SetType(nKind);
  if (pOut->nLowType() != LowType(nKind) && nKind != 15) return false;
  // A numeric slot holds a pointer, so the object behind it is passed instead of the slot's bytes;
  // a null one stores nothing and counts as success.
  const int r = nKind == 13 ? (pPointer() ? pOut->nSetRaw(pPointer()) : 0) : pOut->nSetRaw(m_abValue);
  pOut->SetMarkerBits(nCode());
  return !IsFailure(r);
}

int CStackEntry::nToRefString(CRefString* pOut, uint32_t nFlags) const noexcept {
  const uint16_t nKind = this->nKind();
  if (nKind == 16) {
    *pOut = StringAt(m_abValue);
    return 0;
  }
  if (nKind == 19) return nWideFromAnsiString(StringAt(m_abValue), 1252, pOut);
  // Converting into a temporary leaves pOut as it was when the conversion fails.
  CRefString converted;
  const int r = nConvertBetweenTypes(m_abValue, nKind, &converted, 16, nFlags, nullptr);
  if (IsFailure(r)) return r;
  *pOut = converted;
  return 0;
}
