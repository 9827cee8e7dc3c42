#include "vm/builtins/propertynodes/EntryConversions.h"

#include <cstring>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/text/CodePages.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kElementReference = 138;
constexpr uint16_t kInteger = 8;
constexpr uint16_t kWideText = 16;
constexpr uint16_t kAnsiText = 19;
constexpr uint32_t kEntryErrorParameter = 1024;

// The element a reference entry (138) designates, or null.
IVariable* pReferencedElement(const CStackEntry& entry) noexcept {
  IVariable* const* ppElement = static_cast<IVariable* const*>(entry.pPointer());
  return ppElement ? *ppElement : nullptr;
}

}  // namespace

bool bEntryToTypedValue(const CStackEntry& entry, CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext,
                        CXError* pError) noexcept {
  CStackEntry scratch;
  scratch.SetEmpty();
  if (entry.nKind() == kElementReference) {
    IVariable* pElement = pReferencedElement(entry);
    if (pContext && pElement) {
      if (!pElement->bGetPropriete(&scratch, pContext, pError, 0)) return false;
    } else {
      SetVmError(pError, kErrEntryNotValue, kEntryErrorParameter);
      return false;
    }
  } else {
    scratch.Duplicate(entry);
  }
  const bool bDone = scratch.bToTypedValue(pOut, nFlags | 1, pContext, nullptr);
  scratch.Clear(pContext);
  if (!bDone) SetVmError(pError, kErrEntryNotValue, kEntryErrorParameter);
  return bDone;
}

int32_t nEntryToIntOrText(const CStackEntry& entry, int32_t* pnOut, CRefString* pText, CExecContext* pContext,
                          CXError* pError) noexcept {
  switch (entry.nKind()) {
    case kInteger:
      *pnOut = entry.Get<int32_t>();
      return kEntryInteger;
    case kWideText:
      *pText = entry.bIsNull() ? CRefString() : *static_cast<const CRefString*>(entry.pValue());
      return kEntryText;
    case kAnsiText: {
      const CRefString& ansi = *static_cast<const CRefString*>(entry.pValue());
      if (entry.bIsNull() || !ansi.pszGetA()) {
        *pText = CRefString();
        return kEntryText;
      }
      return pText->nAssignMultiByte(ansi.pszGetA(), -1, kCodePage1252, 0) == 0 ? kEntryText : kEntryFailed;
    }
    default:
      break;
  }
  CStackEntry value;
  value.Duplicate(entry);
  int32_t nAnswer = kEntryFailed;
  if (value.nDereference(0, pContext, pError)) {
    const int nText = value.nToRefString(pText, 0);
    if (nText == 0)
      nAnswer = kEntryText;
    else if (nText != 1 && bConvertToInt32(value, pnOut, 1, nullptr))
      nAnswer = kEntryInteger;
  }
  value.Clear(pContext);
  return nAnswer;
}

bool bSubscriptInt32(SSubscript& subscript, int32_t* pnOut, CExecContext* pContext, CXError* pError) noexcept {
  if (!subscript.computed) {
    const CStackEntry& entry = *subscript.entry;
    if (entry.nKind() == kInteger) {
      subscript.value = entry.Get<int32_t>();
    } else {
      CStackEntry value;
      value.Duplicate(entry);
      const bool bOk = value.nDereference(0, pContext, pError) && bConvertToInt32(value, &subscript.value, 0, pError);
      value.Clear(pContext);
      if (!bOk) return false;
    }
    subscript.computed = true;
  }
  *pnOut = subscript.value;
  return true;
}

IVariable* pElementInSlot(const uint8_t* pSlot) noexcept {
  uint32_t nWord = 0;
  for (int i = 3; i >= 0; --i) nWord = (nWord << 8) | pSlot[i];
  return reinterpret_cast<IVariable*>(uintptr_t(nWord));
}

bool bStoreElementRef(uint8_t* pSlot, const CStackEntry& entry, CXError* pError) noexcept {
  if (IVariable* pOld = pElementInSlot(pSlot)) pOld->Release();
  std::memset(pSlot, 0, 4);
  IVariable* pChosen = nullptr;
  bool bChosen = false;
  if (entry.nKind() == kElementReference) {
    pChosen = pReferencedElement(entry);
    if (pChosen) pChosen->AddRef();
    bChosen = true;
  } else if (entry.nKind() == kSlotValueObject) {
    // An element that hands out a reference to itself; an access node does
    // so only while it stands for its whole object.
    IVariable* pElement = static_cast<IVariable*>(entry.pPointer());
    CAccessNode* pNode = CAccessNode::pFrom(pElement);
    if (pNode) {
      bChosen = pNode->bGetSelfRef(&pChosen);
    } else if (pElement) {
      pElement->AddRef();
      pChosen = pElement;
      bChosen = true;
    }
  } else if (entry.bIsNull()) {
    bChosen = true;
  }
  if (!bChosen) {
    if (entry.bIsNull()) return true;
    ReportConversionFailure(pError, entry.nCode(), kElementReference);
    return false;
  }
  const uint32_t nWord = uint32_t(reinterpret_cast<uintptr_t>(pChosen));
  for (int i = 0; i < 4; ++i) pSlot[i] = uint8_t(nWord >> (8 * i));
  return true;
}

std::u16string DesignationText(const char16_t* pszName, std::span<const int32_t> subscripts) {
  std::u16string text = pszName ? pszName : u"";
  if (subscripts.empty()) return text;
  text += u'[';
  for (size_t i = 0; i < subscripts.size(); ++i) {
    if (i) text += u',';
    for (char c : std::to_string(subscripts[i])) text += char16_t(c);
  }
  text += u']';
  return text;
}
