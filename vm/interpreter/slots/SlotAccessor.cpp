/*
 * Moves values into and out of one evaluation slot. A write fills a zeroed local entry and hands
 * it to Replace, which clears the old content with the context before moving the new one in;
 * writes that can fail go through bReplaceIf. Reads start from pValueSlot, except GetWord, so they
 * see the first element of a multiple value, while a write replaces the whole slot.
 */
#include "vm/interpreter/slots/SlotAccessor.h"

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/instances/FactoryObjects.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ConversionFailure.h"

namespace {

constexpr uint16_t kCodeBoolean = 1;
constexpr uint16_t kCodeAnsiString = 19;
constexpr uint16_t kCodeWideString = 16;

}  // namespace

CStackEntry* CSlotAccessor::pValueSlot() const noexcept { return pFirstValueSlot(m_pSlot); }

void CSlotAccessor::Replace(CStackEntry& fresh) noexcept {
  m_pSlot->Clear(m_pContext);
  m_pSlot->Move(fresh);
}

// When filling failed, whatever the fresh entry already holds is cleared here, so callers need no
// cleanup of their own.
bool CSlotAccessor::bReplaceIf(CStackEntry& fresh, bool bFilled) noexcept {
  if (bFilled)
    Replace(fresh);
  else
    fresh.Clear(m_pContext);
  return bFilled;
}

// No source type is passed on, so codes 22 and 34 are refused, and codes 16, 19 and 28 are read as
// string handles, not as inline text.
bool CSlotAccessor::bSetRaw(const void* pStorage, uint16_t nTypeWord, uint32_t, uint32_t, CXError* pError) noexcept {
  CStackEntry fresh{};
  return bReplaceIf(fresh, bLoadRaw(&fresh, pStorage, nTypeWord, nullptr, pError));
}

bool CSlotAccessor::bGetRaw(void* pDestination, uint16_t nWanted, uint32_t, uint32_t, CXError* pError,
                            const void*) noexcept {
  const CStackEntry* pSource = pValueSlot();
  const uint16_t nKind = pSource->nKind();
  if (!IsFailure(nConvertBetweenTypes(pSource->pValue(), nKind, pDestination, nWanted, 0, nullptr))) return true;
  ReportConversionFailure(pError, nKind, nWanted, kSlotAccessorReadPlace);
  return false;
}

void CSlotAccessor::GetSlot(CStackEntry** ppSlot, uint16_t* pnCode) noexcept {
  CStackEntry* pSlot = pValueSlot();
  *ppSlot = pSlot;
  *pnCode = pSlot->nKind();
}

bool CSlotAccessor::bToTypedValue(CTypedValue* pOut, CXError* pError) noexcept {
  return pValueSlot()->bToTypedValue(pOut, 0, m_pContext, pError);
}

void CSlotAccessor::SetInt32(int32_t nValue) noexcept {
  CStackEntry fresh{};
  fresh.SetInt32(nValue);
  Replace(fresh);
}

void CSlotAccessor::SetString(const char16_t* pszText) noexcept {
  CRefString text;
  text.nAssignWideZ(pszText);
  SetSharedString(text);
}

void CSlotAccessor::SetBoolean(int32_t bValue) noexcept {
  CStackEntry fresh{};
  // Storing the four bytes directly keeps 5 as 5, whereas loading code 1 through bSetRaw passes on
  // only whether the value is nonzero.
  fresh.SetRaw(kCodeBoolean, &bValue, sizeof bValue, 0);
  Replace(fresh);
}

bool CSlotAccessor::bFromTypedValue(const CTypedValue& value, CXError* pError) noexcept {
  CStackEntry fresh{};
  return bReplaceIf(fresh, fresh.bFromTypedValue(value, pError));
}

void CSlotAccessor::SetDynamicObject(IInstanceImplementation* pObject) noexcept {
  CInstance* pInstance = pGetInstanceOfObject(pObject, kOutsideObjectHeld);
  CStackEntry fresh{};
  fresh.SetObject(pInstance);
  Replace(fresh);
  // This comes last so that the local hold on the instance ends only once the slot has it; a null
  // instance is skipped.
  if (pInstance) CInstance::Release(pInstance, 0, nullptr, m_pContext);
}

bool CSlotAccessor::Call1(const void* pStorage, uint16_t nTypeWord, uint32_t nSize, uint32_t nOptions,
                          CXError* pError) noexcept {
  return bSetRaw(pStorage, nTypeWord, nSize, nOptions, pError);
}

bool CSlotAccessor::Call2(void* pDestination, uint16_t nWanted, uint32_t nOptions, uint32_t nSize, CXError* pError,
                          const void* pFormat) noexcept {
  return bGetRaw(pDestination, nWanted, nOptions, nSize, pError, pFormat);
}

// Reads the slot itself, so for a multiple value this is not the first element's word.
uint32_t CSlotAccessor::GetWord() noexcept { return m_pSlot->Get<uint32_t>(); }

void CSlotAccessor::SetSharedAnsiString(const CRefString& handle) noexcept {
  CStackEntry fresh{};
  fresh.SetString(handle, kCodeAnsiString);
  Replace(fresh);
}

void CSlotAccessor::SetSharedString(const CRefString& handle) noexcept {
  CStackEntry fresh{};
  fresh.SetString(handle, kCodeWideString);
  Replace(fresh);
}

bool CSlotAccessor::bResolveToTypedValue(CTypedValue* pOut, CXError* pError) noexcept {
  // The leading :: is needed because this method's name hides the free function.
  return ::bResolveToTypedValue(pValueSlot(), pOut, m_pContext, pError);
}
