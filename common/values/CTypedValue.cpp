/*
 * Changes the kind of a typed value and moves data in and out of it through the operation table
 * that its type code selects. SetType ends the old contents, picks the table and prepares fresh
 * data; the setters and Assign then write through that table. Conversion and division go to
 * functions bound from outside, so nConvert and nDivide answer 105 until BindValueOperations has
 * supplied them. The bound functions work on raw 20-byte blocks: nConvert copies such a block into
 * the value, while nDivide lets the result take it over.
 */
#include "common/values/CTypedValue.h"

#include <cstring>

#include "common/strings/StringCodePages.h"
#include "common/values/NumericLink.h"
#include "common/values/TypedValueOps.h"
#include "common/values/ValueOperationLink.h"

using namespace typedvalue;

namespace {

SValueOperationLink gValueOperations;
SNumericLink gNumerics;

// Nine '0' characters make midnight for the time texts. The tenth stays zero from the memset and
// ends the text; in the wide form it fills the last two of the 20 bytes.
void InitData(CTypedValue* v, uint8_t nLow) {
  std::memset(v->m_data, 0, sizeof v->m_data);
  if (nLow == kTypeTimeText) {
    for (int i = 0; i < 9; ++i) reinterpret_cast<char16_t*>(v->m_data)[i] = u'0';
  } else if (nLow == kTypeAnsiTimeText) {
    std::memset(v->m_data, '0', 9);
  } else if (nLow == kTypeNumeric && gNumerics.pCreate) {
    // Without a bound factory the pointer stays null, which the numeric operations accept.
    Put<void*>(v, gNumerics.pCreate(nullptr));
  }
}

// Kinds whose data references memory or objects.
bool bHoldsReference(uint8_t nLow) {
  // Tables are compared rather than codes, so 50 and 65 count with 30, and the interface kinds
  // count with 108.
  const STypedValueOps* ops = pOpsForCode(nLow);
  return nLow == kTypeMemoryRef || nLow == kTypeValueArray || ops == pOpsForCode(kTypeSharedData) ||
         ops == pOpsForCode(kTypeElementRef);
}

}  // namespace

void BindValueOperations(const SValueOperationLink& link) noexcept { gValueOperations = link; }
const SValueOperationLink& BoundValueOperations() noexcept { return gValueOperations; }
void BindNumerics(const SNumericLink& link) noexcept { gNumerics = link; }
const SNumericLink& BoundNumerics() noexcept { return gNumerics; }

CTypedValue::CTypedValue() noexcept { Reset(this); }

CTypedValue::CTypedValue(const CTypedValue& source) noexcept {
  // Assign calls Destroy through m_pOps, so the table must be set before it runs.
  Reset(this);
  Assign(source);
}

void CTypedValue::SetType(uint16_t nCode, bool bKeep) noexcept {
  // The comparison includes the marker bits. An equal code leaves the data untouched, whereas a
  // Null-marked value set to its own bare type is destroyed and built anew.
  if (m_nType == nCode) return;
  Destroy();
  uint8_t nLow = LowType(nCode);
  m_pOps = pOpsForCode(nLow);
  // A code without a table of its own, such as 31, becomes type 0.
  if (m_pOps == &kEmptyOps) nLow = kTypeEmpty;
  m_nType = nLow == kTypeInt32Alias ? uint16_t(kTypeInt32) : nLow;
  // With bKeep the caller fills the data itself, so no default numeric is created just to be
  // overwritten.
  if (!bKeep) InitData(this, nLow);
}

CTypedValue& CTypedValue::Assign(const CTypedValue& source) noexcept {
  if (&source == this) return *this;
  Destroy();
  SetType(source.nLowType());
  source.nCopyTo(this);
  return *this;
}

void CTypedValue::SetBoolean(int32_t b) noexcept {
  SetType(kTypeBoolean);
  nSetRaw(&b);
  ClearMarkerBits();
}

void CTypedValue::SetInt32(int32_t n) noexcept {
  SetType(kTypeInt32);
  nSetRaw(&n);
  ClearMarkerBits();
}

void CTypedValue::SetInt64(int64_t n) noexcept {
  SetType(kTypeInt64);
  nSetRaw(&n);
  ClearMarkerBits();
}

void CTypedValue::SetUInt64(uint32_t nLow, uint32_t nHigh) noexcept {
  SetType(kTypeUInt64);
  // Words 1 (low) and 2 (high) give 0x200000001.
  const uint64_t n = (uint64_t(nHigh) << 32) | nLow;
  nSetRaw(&n);
  ClearMarkerBits();
}

void CTypedValue::SetString(const char16_t* pText) noexcept {
  SetType(kTypeString);
  Str(this).nAssignWideZ(pText);
  ClearMarkerBits();
}

void CTypedValue::SetUnicodeString(const char16_t* pText) noexcept {
  SetType(kTypeOwnWideText);
  nSetTextWZ(pText ? pText : u"");
  ClearMarkerBits();
}

void CTypedValue::SetAnsiText(const char* pText) noexcept {
  SetType(kTypeOwnAnsiText);
  nSetRaw(pText);
  ClearMarkerBits();
}

// Takes over the 20 bytes as they are: no reference is added and no text copied, so ownership of
// what they point to passes to this value. SetType drops the marker bits of nCode.
void CTypedValue::AttachRaw(uint16_t nCode, const void* pData) noexcept {
  Destroy();
  SetType(nCode, true);
  std::memcpy(m_data, pData, sizeof m_data);
}

int CTypedValue::nConvert(uint16_t nCode, uint32_t nFlags, const uint32_t* pFormat) noexcept {
  if (nLowType() == LowType(nCode)) return kResultOk;
  const SValueOperationLink& link = gValueOperations;
  if (!link.pConversion || !link.pFinConversion) return kResultNotSupported;
  alignas(8) uint8_t temp[kTypedValueDataSize] = {};
  int r = link.pConversion(m_data, nLowType(), temp, nCode, nFlags, pFormat);
  if (IsFailure(r)) {
    // The value has not been touched yet, so a failed conversion leaves it as it was.
    link.pFinConversion(temp, nCode);
    return r;
  }
  uint16_t nMarkers = m_nType & kTypeMarkerBits;
  SetType(LowType(nCode));
  uint8_t nLow = nLowType();
  // These three kinds expect nSetRaw to receive the numeric or text itself, so the pointer is
  // taken out of temp first. Other kinds expect the address of their raw form.
  if (nLow == kTypeNumeric || nLow == kTypeOwnAnsiText || nLow == kTypeOwnWideText) {
    void* p;
    std::memcpy(&p, temp, sizeof p);
    nSetRaw(p);
  } else {
    nSetRaw(temp);
  }
  // SetType dropped the marks, so the saved ones are put back: a Null integer becomes a Null
  // string.
  m_nType = uint16_t((m_nType & ~kTypeMarkerBits) | nMarkers);
  // Must come last, because until nSetRaw has made the value's own copy, temp holds the sole
  // result.
  link.pFinConversion(temp, nCode);
  return r;
}

int CTypedValue::nGetRefString(CRefString* pOut) const noexcept {
  uint8_t nLow = nLowType();
  if (nLow == kTypeString || nLow == kTypeEnumName || nLow == kTypeCombinationNames) {
    *pOut = Str(this);
    return kResultOk;
  }
  // Reading text and converting need a value that may change, so both work on a copy.
  CTypedValue copy(*this);
  const char16_t* pText = nullptr;
  if (copy.nGetTextW(&pText) == kResultOk) return pOut->nAssignWideZ(pText);
  int r = copy.nConvert(kTypeString, 0, nullptr);
  if (IsFailure(r)) return r;
  *pOut = Str(&copy);
  return r;
}

int CTypedValue::nGetByte(uint8_t* pOut) const noexcept {
  int64_t n;
  // The full code is tested, so a Null-marked number falls to the default and answers 115.
  switch (m_nType) {
    // The bits are passed on unchanged: an Int8 of -1 gives 255, while an Int16 of -1 is refused
    // below.
    case kTypeUInt8: case kTypeInt8: *pOut = m_data[0]; return kResultOk;
    case kTypeUInt16: n = Get<uint16_t>(this); break;
    case kTypeUInt32: n = Get<uint32_t>(this); break;
    case kTypeUInt64: {
      uint64_t u = Get<uint64_t>(this);
      // Larger numbers are folded to 256, which still fits the signed variable and fails the range
      // check.
      n = u > 255 ? 256 : int64_t(u);
      break;
    }
    case kTypeInt16: n = Get<int16_t>(this); break;
    case kTypeInt32: case kTypeInt32Wide: n = Get<int32_t>(this); break;
    case kTypeInt64: n = Get<int64_t>(this); break;
    default: return kResultByteOutOfRange;
  }
  if (n < 0 || n > 255) return kResultByteOutOfRange;
  *pOut = uint8_t(n);
  return kResultOk;
}

int CTypedValue::nGetInt32(int32_t* pOut) const noexcept {
  *pOut = 0;
  // A Null mark or a type that may exceed 32 signed bits, such as UInt32, answers 105 and leaves 0
  // in the output.
  switch (m_nType) {
    case kTypeBoolean: case kTypeInt32: case kTypeInt32Wide: *pOut = Get<int32_t>(this); return kResultOk;
    case kTypeUInt8: *pOut = Get<uint8_t>(this); return kResultOk;
    case kTypeUInt16: *pOut = Get<uint16_t>(this); return kResultOk;
    case kTypeInt8: *pOut = Get<int8_t>(this); return kResultOk;
    case kTypeInt16: *pOut = Get<int16_t>(this); return kResultOk;
    default: return kResultNotSupported;
  }
}

int CTypedValue::nDivide(const CTypedValue& other, CTypedValue* pResult) const noexcept {
  const SValueOperationLink& link = gValueOperations;
  if (!link.pDivision) return kResultNotSupported;
  alignas(8) uint8_t result[kTypedValueDataSize] = {};
  uint16_t nResultType = 0;
  int r = link.pDivision(m_data, m_nType, other.m_data, other.m_nType, result, &nResultType, 0, nullptr);
  if (IsFailure(r)) return r;
  pResult->AttachRaw(nResultType, result);
  // AttachRaw stored the bare type; one Null operand is enough to make the quotient Null.
  if (bIsNull() || other.bIsNull()) pResult->m_nType |= kTypeNullBit;
  return r;
}

int CTypedValue::nSetFromBytes(const void* pBytes, uint32_t nCount, uint16_t nCode) noexcept {
  uint8_t nLow = LowType(nCode);
  int r = kResultOk;
  if (nLow == kTypeString || nLow == kTypeOwnWideText) {
    SetType(nLow);
    // The stored count includes a two-byte terminator that is not content. For type 16, 5 bytes
    // round up to 6 and leave 4, two characters; for type 110, 5 leave 3, of which nSetContent
    // uses one whole character.
    uint32_t nBytes = nLow == kTypeString ? ((nCount + 1) & ~1u) : nCount;
    nBytes = nBytes >= 2 ? nBytes - 2 : 0;
    r = nSetContent(pBytes, nBytes);
  } else if (nLow == kTypeNumeric) {
    SetType(nLow);
    r = nSetContent(pBytes, nCount);
  } else if (bHoldsReference(nLow)) {
    SetType(nLow);  // stored bytes never become pointers
  } else {
    SetType(nLow);
    // Type 19 is stored with a one-byte terminator, so a count of 4 gives three characters.
    if (nCount) r = nSetTextA(static_cast<const char*>(pBytes), nLow == kTypeAnsiString ? nCount - 1 : nCount);
  }
  SetMarkerBits(nCode);
  return r;
}

// Code 122 gives code page 1252 and base 110, or base 16 when bWant8Bit is set. The flag is added
// to pFlags, so the caller must initialise that word.
void nTextTypeBase(uint16_t code, bool bWant8Bit, bool bSetFlag, uint16_t* pBase, uint32_t* pCodePage,
                   uint32_t* pFlags) noexcept {
  *pBase = code;
  *pCodePage = 0;
  switch (code) {
    case kTypeOwnAnsiText: *pBase = bWant8Bit ? kTypeAnsiString : kTypeOwnAnsiText; return;
    case kTypeOwnWideText: *pBase = bWant8Bit ? kTypeString : kTypeOwnWideText; return;
    case kTypeText1252: case kTypeText1252Wide: *pCodePage = 1252; break;
    case kTypeTextDefault: case kTypeTextDefaultWide: *pCodePage = 0; break;
    case kTypeTextService: case kTypeTextServiceWide: *pCodePage = nTextServiceCodePage(); break;
    default: return;
  }
  bool bWide = code == kTypeText1252Wide || code == kTypeTextDefaultWide || code == kTypeTextServiceWide;
  *pBase = (!bWide || bWant8Bit) ? kTypeString : kTypeOwnWideText;
  if (bSetFlag) *pFlags |= 0x40;
}

int nRefStringFromByteValues(CRefString* pOut, const CTypedValue* pValues, uint32_t nCount) noexcept {
  if (nCount == 0) {
    pOut->Release();
    return kResultOk;
  }
  // Filled aside, so that an early return leaves pOut with its old string.
  CRefString result;
  int r = result.nAllocBytes(int32_t(nCount), nullptr, 0);
  if (r) return r;
  for (uint32_t i = 0; i < nCount; ++i) {
    uint8_t b;
    r = pValues[i].nGetByte(&b);
    if (r) return r;
    result.WriteRawAt(&b, 1, i);
  }
  *pOut = result;
  return kResultOk;
}

void ICountedObject::AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }

int32_t ICountedObject::Release() noexcept {
  // The release ordering lets the thread that reaches zero see the other holders' writes before it
  // deletes the object.
  int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0) DeleteThis();
  return n;
}

CFontDesc::CFontDesc() noexcept : szFace{u'A', u'r', u'i', u'a', u'l'} {}

void CFontDesc::DeleteThis() noexcept { delete this; }

// The reference count also stays the target's own, since its holders do not change.
void CFontDesc::CopyFrom(const CFontDesc& source) noexcept {
  std::memcpy(szFace, source.szFace, sizeof szFace);
  nOne1 = source.nOne1;
  nSize = source.nSize;
  nZero1 = source.nZero1;
  nMinus3 = source.nMinus3;
  nOne2 = source.nOne2;
  std::memcpy(nZero2, source.nZero2, sizeof nZero2);
}
