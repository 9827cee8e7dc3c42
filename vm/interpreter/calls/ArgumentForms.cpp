// The address a language-element handler receives for one argument, by the
// parameter kind its signature gives: the slot itself, the slot's second
// word, a typed value made from the slot, or a shared empty value when the
// slot holds nothing of that kind.
#include "vm/interpreter/context/ExecContext.h"

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Parameter kinds with a form of their own.
enum : uint16_t {
  kKindAnsiText = 18,
  kKindValue = 31,
  kKindValueToo = 73,
  kKindWordAddress = 76,
  kKindTextWord = 89,
  kKindText = 110,
  kKindTextToo = 122,
  kKindTextThird = 127,
  kKindTextFourth = 131,
  kKindWordAddressToo = 141,
};

constexpr uint16_t kCodeWideText = 16;
constexpr uint16_t kCodeAnsiText = 19;
// The value's second 32-bit word.
constexpr size_t kSecondWord = 4;
// Kind codes of indirect descriptors whose handlers read the second word.
constexpr uint32_t kIndirectSecondWord = 0x00020084;
constexpr uint32_t kIndirectSecondWordToo = 0x00030084;
constexpr uint16_t kKindIndirect = 0x84;

// What a handler reads when the slot holds nothing of the kind it asks for:
// an empty slot (its text is the empty text). Handlers only read it.
CStackEntry* pEmptyValue() noexcept {
  static CStackEntry empty{};
  return &empty;
}

// The string a text slot holds (no reference taken).
const CRefString& TextOf(const CStackEntry& slot) noexcept { return *static_cast<const CRefString*>(slot.pValue()); }

// A text of the code, or its zero-terminated copy that the parameter's
// preparation makes for the kind (code = kind).
bool bHoldsText(const CStackEntry& slot, uint16_t nCode, uint16_t nKind) noexcept {
  if (slot.nKind() == nKind) return slot.pPointer() != nullptr;
  return slot.nKind() == nCode && !TextOf(slot).bIsNull();
}

void* pSecondWord(CStackEntry* pSlot) noexcept { return pSlot->m_abValue + kSecondWord; }

// The second word of a text slot receives the address of the text's
// characters (the empty text for the null text); the slot keeps the text.
void PutCharacters(CStackEntry* pSlot) noexcept {
  const CRefString& text = TextOf(*pSlot);
  if (pSlot->nKind() == kCodeWideText) {
    const char16_t* pszText = text.pszGet();
    pSlot->Put(pszText ? pszText : u"", kSecondWord);
  } else {
    const char* pszText = text.pszGetA();
    pSlot->Put(pszText ? pszText : "", kSecondWord);
  }
}

// A typed value converted from the slot, kept among the context's
// temporaries until the call ends; null with the error in the context's
// error object when the slot cannot be read or no memory is left.
CTypedValue* pValueOf(CExecContext* pContext, CStackEntry* pSlot) noexcept {
  CTypedValue* pValue = pNewTemporaryValue(pContext);
  if (!pValue) {
    SetVmError(&pContext->m_clError, kErrNoMemory, uint32_t(sizeof(CTypedValue)));
    return nullptr;
  }
  if (pSlot->bToTypedValue(pValue, 0, pContext, &pContext->m_clError)) return pValue;
  if (!pContext->m_clError.bIsError()) SetVmError(&pContext->m_clError, kErrSlotNotReadable);
  return nullptr;
}

}  // namespace

void* CExecContext::pArgumentAs(uint32_t nKindCode, CStackEntry* pSlot) noexcept {
  switch (uint16_t(nKindCode)) {
    case kKindAnsiText:
      return bHoldsText(*pSlot, kCodeAnsiText, kKindAnsiText) ? pSlot : pEmptyValue();
    case kKindValue:
    case kKindValueToo:
      return pValueOf(this, pSlot);
    case kKindText:
    case kKindTextToo:
    case kKindTextThird:
    case kKindTextFourth:
      if (bHoldsText(*pSlot, kCodeWideText, kKindText)) return pSlot;
      return pSlot->nKind() == kVtDynamicObject ? pSecondWord(pSlot) : pEmptyValue();
    case kKindTextWord:
      if (pSlot->nKind() == kCodeWideText) PutCharacters(pSlot);
      return pSecondWord(pSlot);
    case kKindWordAddress:
      // The preparation left the text's private copy in the slot.
      if (pSlot->nKind() == kCodeWideText || pSlot->nKind() == kCodeAnsiText) PutCharacters(pSlot);
      return pSecondWord(pSlot);
    case kKindWordAddressToo:
      return pSecondWord(pSlot);
    case kKindIndirect:
      return nKindCode == kIndirectSecondWord || nKindCode == kIndirectSecondWordToo ? pSecondWord(pSlot) : pSlot;
    default:
      return pSlot;
  }
}
