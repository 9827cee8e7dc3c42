// The exports through which the managed host describes, makes, reads and
// writes language arrays, one element in place at a time, in the host's
// forms. An element outside the array (or of an array whose storage is not
// ready) is read as zero and not written.
#include <cstring>

#include "common/Export.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/variables/arrays/Array.h"

namespace {

// Gives the managed host access to a language array by linear element index. Scalars pass through
// ElementOf and nPutElement, which copy raw bytes between the element and a value of the requested
// type, so no numeric conversion takes place. Real, string and decimal readers answer a text
// through the frame behind the handle, while the setters take no frame and answer 1 even when
// nothing was stored. Several typed exports only forward to a sibling of the same width.
// TabDotNet_GetTab makes a new array on the frame's context, and TabDotNet_GetInfo describes an
// existing one.
constexpr size_t kNumberText = 52;
// The request of TabDotNet_GetTab: type code, -, element count (out),
// dimension count, then the sizes.
enum : uint32_t { kRequestType = 0, kRequestCount = 2, kRequestDimensions = 3, kRequestSizes = 4 };

// Copies the smaller of the two sizes into a zeroed value, so a narrow element never causes a read
// past its end. On a little-endian machine a 2-byte element holding 0xFFFF read as int32_t gives
// 65535, not -1, because the upper bytes stay zero.
template <class T>
T ElementOf(const CArray* pArray, uint32_t nIndex) noexcept {
  T value{};
  const uint8_t* pElement = pArray ? pArray->pElementAtLinear(nIndex) : nullptr;
  if (pElement) std::memcpy(&value, pElement, sizeof value < pArray->nElementSize() ? sizeof value : pArray->nElementSize());
  return value;
}

// The copy is cut to the element's size, so a neighbour is never overwritten. On a little-endian
// machine, writing 0x00012345 to a 2-byte element stores 0x2345, and a 1-byte value put into a
// 4-byte element changes only its lowest byte.
template <class T>
int32_t nPutElement(CArray* pArray, uint32_t nIndex, T value) noexcept {
  uint8_t* pElement = pArray ? pArray->pElementAtLinear(nIndex) : nullptr;
  if (pElement) std::memcpy(pElement, &value, sizeof value < pArray->nElementSize() ? sizeof value : pArray->nElementSize());
  return 1;
}

// Needs a handle that leads to a frame; without one the text readers answer null, which differs
// from the empty text given for a missing string element.
const char16_t* pTextResult(const void* pHandle, const char16_t* pszText) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  return pFrame ? pFrame->pResultText(pszText) : nullptr;
}

}  // namespace

// The caller's buffer must hold four words plus one per dimension. For a 3 by 4 array, pOut[3] is
// 2, pOut[4] is 3 and pOut[5] is 4. With a null array or buffer the answer is 0 and nothing is
// written.
KP_EXPORT uint32_t TabDotNet_GetInfo(const void*, const CArray* pArray, int32_t* pOut) noexcept {
  if (!pArray || !pOut) return 0;
  const uint32_t nCount = pArray->nElementCount();
  // The mask clears bit 8 of the type code and keeps the other low 16 bits: 0x0113 becomes 0x0013.
  pOut[0] = pArray->ElementType().nCode() & 0xfeff;
  pOut[1] = int32_t(pArray->nElementSize());
  pOut[2] = int32_t(nCount);
  pOut[3] = int32_t(pArray->nDimensions());
  for (uint32_t i = 0; i < pArray->nDimensions(); ++i) pOut[4 + i] = pArray->nSize(i);
  return nCount;
}

// The request is both input and output: the count word is filled only on success, and a failed
// redimension leaves its error in the context.
KP_EXPORT CArray* TabDotNet_GetTab(const void* pHandle, int32_t* pRequest) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  // A negative dimension count must be refused here, since the cast below would turn -1 into
  // 4294967295.
  if (!pFrame || !pRequest || pRequest[kRequestDimensions] < 0) return nullptr;
  CExecContext* pContext = pFrame->pContext();
  auto* pArray = static_cast<CArray*>(pContext->pNewArrayData(0));
  if (!pArray) return nullptr;
  // The element type is set before the redimension, which lays out storage for elements of that
  // type.
  pArray->SetElementType(CValueType(uint16_t(pRequest[kRequestType]), 0));
  if (!pArray->bRedimension(uint32_t(pRequest[kRequestDimensions]), pRequest + kRequestSizes, pContext,
                            &pContext->m_clError)) {
    // Gives back the array just made, as the host receives null and could not release it.
    pArray->Release(pContext);
    return nullptr;
  }
  pRequest[kRequestCount] = int32_t(pArray->nElementCount());
  return pArray;
}

// BOOL, I4, UI4 and UIX: a 32-bit word.
KP_EXPORT int32_t TabDotNet_GetI4(const void*, const CArray* pArray, uint32_t nIndex) noexcept {
  return ElementOf<int32_t>(pArray, nIndex);
}
KP_EXPORT int32_t TabDotNet_GetBOOL(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  return TabDotNet_GetI4(pHandle, pArray, nIndex);
}
KP_EXPORT uint32_t TabDotNet_GetUI4(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  return uint32_t(TabDotNet_GetI4(pHandle, pArray, nIndex));
}
KP_EXPORT uint32_t TabDotNet_GetUIX(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  return TabDotNet_GetUI4(pHandle, pArray, nIndex);
}
KP_EXPORT int32_t TabDotNet_SetI4(const void*, CArray* pArray, uint32_t nIndex, int32_t nValue) noexcept {
  return nPutElement(pArray, nIndex, nValue);
}
KP_EXPORT int32_t TabDotNet_SetBOOL(const void* pHandle, CArray* pArray, uint32_t nIndex, int32_t nValue) noexcept {
  return TabDotNet_SetI4(pHandle, pArray, nIndex, nValue);
}
KP_EXPORT int32_t TabDotNet_SetUI4(const void* pHandle, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return TabDotNet_SetI4(pHandle, pArray, nIndex, int32_t(nValue));
}
KP_EXPORT int32_t TabDotNet_SetUIX(const void* pHandle, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return TabDotNet_SetUI4(pHandle, pArray, nIndex, nValue);
}

// UI2 and CAR: a 16-bit word; the 16-bit writers and the 8-bit writers
// share theirs.
KP_EXPORT uint16_t TabDotNet_GetUI2(const void*, const CArray* pArray, uint32_t nIndex) noexcept {
  return ElementOf<uint16_t>(pArray, nIndex);
}
KP_EXPORT uint16_t TabDotNet_GetCAR(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  return TabDotNet_GetUI2(pHandle, pArray, nIndex);
}
// The host passes a 32-bit word and only its low 16 bits are kept: 0x10041 is stored as 0x0041.
// Signed and unsigned callers share this because the stored bits are the same.
KP_EXPORT int32_t TabDotNet_SetCAR(const void*, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return nPutElement(pArray, nIndex, uint16_t(nValue));
}
KP_EXPORT int32_t TabDotNet_SetI2(const void* pHandle, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return TabDotNet_SetCAR(pHandle, pArray, nIndex, nValue);
}
KP_EXPORT int32_t TabDotNet_SetUI2(const void* pHandle, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return TabDotNet_SetCAR(pHandle, pArray, nIndex, nValue);
}
// Only the low 8 bits are kept, so 0x1FF is stored as 0xFF.
KP_EXPORT int32_t TabDotNet_SetI1(const void*, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return nPutElement(pArray, nIndex, uint8_t(nValue));
}
KP_EXPORT int32_t TabDotNet_SetUI1(const void* pHandle, CArray* pArray, uint32_t nIndex, uint32_t nValue) noexcept {
  return TabDotNet_SetI1(pHandle, pArray, nIndex, nValue);
}

// Takes the element's bytes as a double, so it suits elements of 8 bytes. An index outside the
// array gives the text of 0.
KP_EXPORT const char16_t* TabDotNet_GetR8(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  char16_t text[kNumberText] = {};
  FormatRealText(ElementOf<double>(pArray, nIndex), text);
  return pTextResult(pHandle, text);
}
KP_EXPORT int32_t TabDotNet_SetR4(const void*, CArray* pArray, uint32_t nIndex, const char16_t* pszText) noexcept {
  // The parser's answer is not checked; a text that leaves the value untouched therefore stores 0.
  float fValue = 0;
  bParseFloatText(pszText, &fValue);
  return nPutElement(pArray, nIndex, fValue);
}

// The stored handle, without a reference of its own.
KP_EXPORT ManagedHandle TabDotNet_GetOBJET_NET(const void*, const CArray* pArray, uint32_t nIndex) noexcept {
  return ElementOf<ManagedHandle>(pArray, nIndex);
}
// Stores the handle the bridge gives for the value.
KP_EXPORT int32_t TabDotNet_SetOBJET_NET(const void*, CArray* pArray, uint32_t nIndex, ManagedHandle nValue) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  // Zero, or any handle while no bridge has been made, is stored as it came. Otherwise the handle
  // nAddRef returns is stored, which need not equal the one passed in.
  return nPutElement(pArray, nIndex, pBridge && nValue ? pBridge->nAddRef(nValue) : nValue);
}

// The element is used in place as a CRefString, not copied out, so no reference count is touched.
// A missing element and a null string both read as empty text.
KP_EXPORT const char16_t* TabDotNet_GetSTR(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  const uint8_t* pElement = pArray ? pArray->pElementAtLinear(nIndex) : nullptr;
  const char16_t* psz = pElement ? reinterpret_cast<const CRefString*>(pElement)->pszGet() : nullptr;
  return pTextResult(pHandle, psz ? psz : u"");
}
// Assigns through the CRefString living in the element instead of copying bytes, so the string
// object manages its old and new text itself. A null text is stored as empty.
KP_EXPORT int32_t TabDotNet_SetSTR(const void*, CArray* pArray, uint32_t nIndex, const char16_t* pszText) noexcept {
  if (uint8_t* pElement = pArray ? pArray->pElementAtLinear(nIndex) : nullptr)
    reinterpret_cast<CRefString*>(pElement)->nAssignWideZ(pszText ? pszText : u"");
  return 1;
}

// Numeric elements hold their number by address (made on first write).
KP_EXPORT const char16_t* TabDotNet_GetDECIMAL(const void* pHandle, const CArray* pArray, uint32_t nIndex) noexcept {
  const CDecimal* pNumber = ElementOf<const CDecimal*>(pArray, nIndex);
  // The buffer starts as "0", which is the answer for an element that has no number yet.
  char16_t text[kDecimalFixedTextSize] = {u'0'};
  if (pNumber) bDecimalToFixedText(*pNumber, text);
  return pTextResult(pHandle, text);
}
KP_EXPORT int32_t TabDotNet_SetDECIMAL(const void*, CArray* pArray, uint32_t nIndex, const char16_t* pszText) noexcept {
  uint8_t* pElement = pArray ? pArray->pElementAtLinear(nIndex) : nullptr;
  // The element must be wide enough for an address, or the copies below would run past its end.
  if (!pElement || pArray->nElementSize() < sizeof(CDecimal*)) return 1;
  CDecimal* pNumber = nullptr;
  std::memcpy(&pNumber, pElement, sizeof pNumber);
  // A new number is written into the element at once, so the array holds it before its text is
  // set. An existing number is changed in place and its address stays the same. If creation fails,
  // the element keeps its null.
  if (!pNumber && (pNumber = pDecimalFactory()->pCreate(nullptr)) != nullptr)
    std::memcpy(pElement, &pNumber, sizeof pNumber);
  if (pNumber) pNumber->nSetFromText(pszText ? pszText : u"");
  return 1;
}
