// The arguments of a built-in function as texts: converted in place, into
// native buffers, joined and formatted into one text.
#include <cstring>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ContextArgumentSlots.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/interpreter/operators/StackOperations.h"
#include "vm/interpreter/operators/TextBuilding.h"

namespace {

// The slot's text without changing the slot: the value it stands for is
// read from a copy.
bool bArgumentText(CExecContext* pContext, const CStackEntry& slot, CRefString* pOut, CXError* pError) noexcept {
  CStackEntry copy;
  copy.Duplicate(slot);
  const bool bDone = copy.nDereference(0, pContext, pError) != 0 &&
                     bGetString(copy, pOut, nOperationFlags(pContext), nullptr, pError);
  if (copy.m_nOwns) copy.Clear(pContext);
  return bDone;
}

// The text converted in place of its slot (16 or 19), or null.
const CRefString* pTextInPlace(CExecContext* pContext, uint32_t i, uint32_t n, uint16_t nCode,
                               CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(pContext, i, n, pError);
  if (!pSlot) return nullptr;
  if (bConvertInPlace(pSlot, nCode, pContext, pError)) return static_cast<const CRefString*>(pSlot->pValue());
  PrependArgumentNumber(pError, i);
  return nullptr;
}

// The 8-bit text convention: a wide text is asked for as an 8-bit one.
uint16_t nAnsiConvention(uint16_t nTypeCode) noexcept {
  return nTypeCode == kTypeString ? uint16_t(kTypeAnsiString) : nTypeCode;
}

bool bNative(CExecContext* pContext, uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept {
  CStackEntry* pSlot = pArgumentSlot(pContext, i, n, pError);
  if (!pSlot || !pOut || pSlot->nDereference(0, pContext, pError) == 0) return false;
  if (nConvertSlotToType(*pSlot, nTypeCode, pOut, pError) < 100) return true;
  PrependArgumentNumber(pError, i);
  return false;
}

// The pattern text of argument i.
bool bPatternText(CExecContext* pContext, uint32_t i, uint32_t n, CRefString* pOut, CXError* pError) noexcept {
  if (bArgumentText(pContext, *pArgumentSlot(pContext, i, n, nullptr), pOut, pError)) return true;
  PrependArgumentNumber(pError, i);
  return false;
}

}  // namespace

const char16_t* CExecContext::pszGetArgW(uint32_t i, uint32_t n, CXError* pError) noexcept {
  const CRefString* pText = pTextInPlace(this, i, n, kTypeString, pError);
  if (!pText) return nullptr;
  return pText->bIsNull() ? u"" : pText->pszGet();
}

const char* CExecContext::pszGetArgA(uint32_t i, uint32_t n, CXError* pError) noexcept {
  const CRefString* pText = pTextInPlace(this, i, n, kTypeAnsiString, pError);
  if (!pText) return nullptr;
  return pText->bIsNull() ? "" : pText->pszGetA();
}

bool CExecContext::bGetArgNativeW(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept {
  return bNative(this, i, n, nTypeCode, pOut, pError);
}

bool CExecContext::bGetArgNativeA(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept {
  return bNative(this, i, n, nAnsiConvention(nTypeCode), pOut, pError);
}

bool CExecContext::bJoinArgsW(uint32_t i, uint32_t n, const char16_t* pszSeparator, CRefString* pText,
                              CXError* pError) noexcept {
  if (!pText || !pArgumentSlot(this, i, n, pError)) return false;
  const bool bAfterText = !pText->bIsNull();
  for (uint32_t k = i; k <= n; ++k) {
    CRefString value;
    if (!bArgumentText(this, *pArgumentSlot(this, k, n, nullptr), &value, pError)) {
      PrependArgumentNumber(pError, k);
      return false;
    }
    if ((pszSeparator && (k > i || bAfterText) && pText->nAppendWideZ(pszSeparator) != 0) ||
        pText->nAppend(value.pszGet(), int32_t(value.nWideLength())) != 0)
      return false;
  }
  return true;
}

bool CExecContext::bJoinArgsA(uint32_t i, uint32_t n, const char* pszSeparator, CRefString* pText,
                              CXError* pError) noexcept {
  if (!pText || !pArgumentSlot(this, i, n, pError)) return false;
  const uint32_t nCodePage = uint32_t(pTextService()->nCodePage());
  const bool bAfterText = !pText->bIsNull();
  for (uint32_t k = i; k <= n; ++k) {
    CRefString wide, value;
    if (!bArgumentText(this, *pArgumentSlot(this, k, n, nullptr), &wide, pError)) {
      PrependArgumentNumber(pError, k);
      return false;
    }
    if (nAnsiFromWideString(wide, nCodePage, &value) != 0) return false;
    if ((pszSeparator && (k > i || bAfterText) &&
         pText->nAppendAnsi(pszSeparator, int32_t(std::strlen(pszSeparator))) != 0) ||
        pText->nAppendAnsi(value.pszGetA(), int32_t(value.nByteLength())) != 0)
      return false;
  }
  return true;
}

uintptr_t CExecContext::nGetArgHandle(uint32_t i, uint32_t n) noexcept {
  const CStackEntry* pSlot = pArgumentSlot(this, i, n, nullptr);
  if (!pSlot || pSlot->nKind() != kTypeString) return 0;
  const auto& text = *static_cast<const CRefString*>(pSlot->pValue());
  return reinterpret_cast<uintptr_t>(text.bIsNull() ? u"" : text.pszGet());
}

bool CExecContext::bFormatArgsW(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept {
  if (!pText || !pArgumentSlot(this, i, n, pError)) return false;
  CRefString pattern, built;
  return bPatternText(this, i, n, &pattern, pError) &&
         BuildTextWide(this, i + 1, n, &built, pszOrEmpty(pattern.pszGet()), pError) &&
         pText->nAppend(built.pszGet(), int32_t(built.nWideLength())) == 0;
}

bool CExecContext::bFormatArgsA(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept {
  if (!pText || !pArgumentSlot(this, i, n, pError)) return false;
  CRefString pattern, ansi, built;
  return bPatternText(this, i, n, &pattern, pError) &&
         nAnsiFromWideString(pattern, uint32_t(pTextService()->nCodePage()), &ansi) == 0 &&
         BuildText(this, i + 1, n, &built, ansi.pszGetA() ? ansi.pszGetA() : "", pError) &&
         pText->nAppendAnsi(built.pszGetA(), int32_t(built.nByteLength())) == 0;
}
