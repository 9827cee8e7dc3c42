/*
 * Scores the arguments on the evaluation stack against the parameter words of a language
 * function's overloads. ChooseElementSyntax takes the candidates one by one through CountSyntax,
 * which compares declared parameters with their slots by nMatchBuiltinParameter; that method sends
 * simple codes to the built-in tables and the others to nMatchSpecialParameter. The results are
 * kMatch values, and their counts decide between overloads that fit without being exact. Values
 * that must be unpacked go to scratch slots, so the arguments stay in place. The choice records no
 * error itself; ReportNoBuiltinOverload does that.
 */
#include "vm/interpreter/procedures/OverloadResolution.h"

#include <array>

#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementTypeTables.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/OverloadTables.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/signals/VmObjectTypes.h"
#include "vm/variables/signals/VmTypeClasses.h"
#include "vm/variables/signals/VmTypeInstance.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kDeclaredAny = 31;
constexpr uint16_t kDeclaredAnyToo = 73;
constexpr uint16_t kDeclaredCountedObject = 50;
constexpr uint16_t kDeclaredClass = 111;
constexpr uint16_t kDeclaredObjectOrText = 124;
constexpr uint16_t kDeclaredAlias = 15;

// The text kinds compared as wide strings.
bool bIsTextKind(uint16_t nCode) noexcept {
  return (nCode >= 77 && nCode <= 80) || nCode == 86 || nCode == 99 || nCode == 121 || nCode == 122 ||
         nCode == 126 || nCode == 127 || nCode == 130 || nCode == 131;
}

// Declared codes that the special rules decide: 0, those above 31 that are
// not simple, and 15.
bool bIsSpecialCode(uint16_t nCode) noexcept {
  // Code 15 has a column in the built-in tables, yet a parameter declaring it goes to
  // nMatchSpecialParameter: an argument of code 8 is refused there, where the table cell would
  // give 5.
  return nCode == kDeclaredAlias || !bIsSimpleArgumentCode(nCode);
}

// The code an argument is compared with: a value object's value is read
// into a scratch slot first (*pbFromObject then set); a value that cannot
// be read refuses the argument and leaves no error behind.
uint16_t nArgumentCode(const CStackEntry& argument, bool* pbFromObject) noexcept {
  *pbFromObject = false;
  if (argument.nCode() != kSlotValueObject) return argument.nKind();
  CStackEntry value{};
  CXError ignored;
  const bool bRead = bValueOfValueObject(argument, &value, nullptr, &ignored);
  const uint16_t nCode = bRead ? value.nKind() : 0;
  // The code is taken before the clear, as the scratch slot gives up the value it read. An
  // unreadable object leaves code 0, which nSimpleMatch refuses.
  value.Clear(nullptr);
  *pbFromObject = bRead;
  return nCode;
}

// The argument is an object of the declared type, one of the machine's
// own: an instance of the type's class (code 37 or 111), or the object
// itself held as a value; of a component's type: an instance of the
// type's class, held or referred to, or for a type without a class an
// item the component handed out.
bool bHoldsObjectOf(const CStackEntry& argument, const CValueType& declared) noexcept {
  // The first test that applies is final. Descriptions are compared by address, with no walk to
  // base classes, so an instance of a derived class does not fit.
  if (CClassDescription* pComponentClass = pComponentTypeClass(declared)) {
    CInstance* pInstance = pComponentInstanceOfSlot(argument);
    return pInstance && pInstance->pDescription() == pComponentClass;
  }
  if (bIsPublishedComponentType(declared)) return ppItemBindingOfSlot(argument) != nullptr;
  if (IElement* pElement = CVmTypeInstance::pElementOfSlot(argument))
    return bIsVmObjectOfType(declared, static_cast<IObjectBase*>(pElement->pQuery11()));
  CClassDescription* pClass = pVmTypeClass(declared);
  CInstance* pInstance = pClass ? pEntryInstance(argument) : nullptr;
  return pInstance && pInstance->pDescription() == pClass;
}

// Equal codes are settled first, then the any-value codes, then the tables: declared 31 gives
// kMatchExact for argument 31 and kMatchFamily for argument 8. Table cells are kMatch values
// already: declared 8 with argument 2 gives 2, and with argument 16 gives 0, or 4 when the word
// has kDescriptorAcceptsConversion.
int nSimpleMatch(uint32_t nDeclaredWord, const CStackEntry& argument, bool* pbFromObject) noexcept {
  const uint16_t nArgument = nArgumentCode(argument, pbFromObject);
  if (nArgument == 0 || !bIsSimpleArgumentCode(nArgument)) return kMatchRefused;
  const uint16_t nDeclared = uint16_t(nDeclaredWord & 0xff);
  if (nArgument == nDeclared) return kMatchExact;
  if (nDeclared == kDeclaredAny || nDeclared == kDeclaredAnyToo) return kMatchFamily;
  const int nCell = nBuiltinTableCell(nDeclared, nArgument, (nDeclaredWord & kDescriptorAcceptsConversion) != 0);
  return nCell < 0 ? kMatchRefused : nCell;
}

// A multiple value is compared through its first value.
struct SComparedSlot {
  SComparedSlot(const CStackEntry& slot, CExecContext* pContext) : pContext(pContext) {
    if (slot.nKind() != kSlotMultipleValues) {
      pSlot = &slot;
      return;
    }
    // TakeFirstValue works on a copy, so the list on the stack stays whole for the overloads
    // compared next.
    first.Duplicate(slot);
    TakeFirstValue(&first, pContext);
    pSlot = &first;
  }
  ~SComparedSlot() {
    if (pSlot == &first && first.m_nOwns) first.Clear(pContext);
  }
  // pSlot may point at this object's own first, so a copied object would point into the one it
  // came from.
  SComparedSlot(const SComparedSlot&) = delete;
  SComparedSlot& operator=(const SComparedSlot&) = delete;
  CExecContext* pContext;
  CStackEntry first{};
  const CStackEntry* pSlot = nullptr;
};

// What one overload's comparisons counted.
struct SSyntaxCounts {
  // Set only after the last comparison, so an early return leaves it false and the other counts
  // without meaning.
  bool bFits = false;
  bool bExact = false;
  uint32_t nConversions = 0;
  uint32_t nFamily = 0;
  // Starts as exact so that an overload without parameters, which compares nothing, reports
  // kMatchExact.
  int nLast = kMatchExact;
};

SSyntaxCounts CountSyntax(CExecContext* pContext, const SSyntaxChoice& choice, const SOverloadEntry& entry) noexcept {
  SSyntaxCounts counts;
  const uint32_t n = nSyntaxParameterCount(entry);
  const uint32_t d = choice.nArgCount;
  // An open list admits more arguments than declared, but the loop below covers the declared ones:
  // with n = 2 and d = 5 the last three slots are not compared.
  if (!entry.handler || !(d == n || ((entry.flags & kSyntaxOpenList) && d >= n))) return counts;
  const uint32_t* pSignature = pSyntaxSignature(entry);
  CStackEntry* pFirst = pContext->m_pStackTop - d;
  bool bAllExact = true;
  for (uint32_t j = 0; j < n; ++j) {
    SComparedSlot argument(pFirst[j], pContext);
    // Word 0 of the signature is not a parameter, so parameter j is described by word j + 1.
    const int nResult = pContext->nMatchBuiltinParameter(pSignature[j + 1], choice.nComponent, *argument.pSlot);
    counts.nLast = nResult;
    switch (nResult) {
      case kMatchRefused:
      case kMatchRefusedToo:
        return counts;
      case kMatchExact:
        continue;
      case kMatchConversion:
      case kMatchAnyValue:
        ++counts.nConversions;
        break;
      case kMatchFamily:
        ++counts.nFamily;
        break;
      // kMatchExactFromObject and kMatchUncounted end here: they add to no count, yet the overload
      // no longer wins as exact, so a later one that matches exactly throughout is still
      // preferred.
      default:
        break;
    }
    bAllExact = false;
  }
  counts.bFits = true;
  counts.bExact = bAllExact;
  return counts;
}

}  // namespace

int nMatchSimpleParameter(uint32_t nDeclaredWord, const CStackEntry& argument) noexcept {
  bool bFromObject = false;
  return nSimpleMatch(nDeclaredWord, argument, &bFromObject);
}

// Uses the range rules for procedure parameters, not the built-in tables, so one pair of codes may
// score differently: declared 8 with argument 2 is 2 in the tables but 5 here.
int nArgumentCompatibility(uint32_t nDeclaredWord, uint16_t nArgumentCode) noexcept {
  return nProcedureCompatibility(nDeclaredWord, nArgumentCode);
}

// The word holds the kind in its low byte, flags in bits 8 to 15 and a sub-kind above them. The
// order of the tests matters: text kinds become 16 before the codes are compared, so kind code 99
// and argument 16 are exact, and special codes are taken out before the tables are asked.
int CExecContext::nMatchBuiltinParameter(uint32_t nWord, uint32_t nComponent, const CStackEntry& argument) noexcept {
  uint16_t nCode = nParameterKindCode(nWord & 0xff, nWord >> 16);
  const uint32_t nFlags = nWord & 0xff00;
  // A class parameter's value type is the component's type the word names;
  // a word naming none fits nothing.
  if (nCode == kDeclaredClass) {
    CValueType declared;
    const bool bNamed = m_pElementTable && m_pElementTable->bParameterType(int32_t(nComponent), nWord, &declared);
    const int nResult = bNamed ? nMatchSpecialParameter(nCode, nWord, declared, argument) : kMatchRefused;
    declared.Release();
    return nResult;
  }
  bool bFromObject = false;
  const uint16_t nArgument = nArgumentCode(argument, &bFromObject);
  if (nCode == kDeclaredObjectOrText &&
      (nArgument == kDeclaredClass || nArgument == kSlotVariableRef || bIsTextArgumentCode(nArgument)))
    return kMatchConversion;
  if (bIsTextKind(nCode)) nCode = 16;
  if (nCode == kDeclaredCountedObject) return kMatchConversion;
  if (nCode == (argument.nCode() & 0xff)) return kMatchExact;
  if (bIsSpecialCode(nCode)) return nMatchSpecialParameter(nCode, nWord, CValueType(), argument);
  // The flags go back into the word because nSimpleMatch picks the strict or the loose table by
  // them.
  const int nResult = nSimpleMatch(nCode | nFlags, argument, &bFromObject);
  return nResult == kMatchExact && bFromObject ? kMatchExactFromObject : nResult;
}

int CExecContext::nMatchSpecialParameter(uint16_t nDeclared, uint32_t nWord, const CValueType& declaredType,
                                         const CStackEntry& argument) noexcept {
  // An object held in a variable slot (an indirection's answer, such as a
  // data file's node) fits by its own kind.
  const bool bHeldObject = argument.nKind() == kSlotVariable || argument.nKind() == kSlotVariableRef;
  // Class and variable-reference parameters keep to their own cases below. A null object, or one
  // of another type code, falls through to the general rules.
  if (bHeldObject && nDeclared != kDeclaredClass && nDeclared != kSlotVariableRef) {
    IVariable* pObject = argument.Get<IVariable*>();
    if (pObject && pObject->nGetTypeCode(this) == nDeclared) return kMatchExact;
  }
  const uint16_t nArgument = argument.nKind();
  const bool bText = bIsTextArgumentCode(nArgument);
  const uint32_t nSubKind = nWord >> 16;
  const bool bSubKind = (nWord & 0xff) == kKindWithSubKind;
  auto sameOrText = [&](int nText) { return nArgument == nDeclared ? kMatchExact : bText ? nText : kMatchRefused; };
  switch (nDeclared) {
    // 4153 exceeds 255, so the low-byte test in nMatchBuiltinParameter cannot find it equal;
    // equality has to be tested again here.
    case 41: case 42: case 43: case 44: case 123: case 45: case 46: case 57: case 4153:
      if (nArgument == nDeclared || nArgument == kSlotVariableRef) return kMatchExact;
      return bText ? kMatchConversion : kMatchRefused;
    case 15: case 38: case 16422: case 32783:
      if (nArgument == nDeclared) return kMatchExact;
      return nArgument == kSlotVariableRef || bText ? kMatchConversion : kMatchRefused;
    case 50:
      return kMatchConversion;
    case 65:
      return kMatchRefused;  // only a font object answers, through its value object
    case 66:
      return sameOrText(kMatchConversion);
    case 69:
      if (nArgument == 69 || nArgument == 70) return kMatchExact;
      return bText ? kMatchConversion : kMatchRefused;
    case 58: case 64: case 82: case 125:
      return nArgument == 83 || nArgument == 34 || nArgument == 4130 ? kMatchExact : kMatchRefused;
    case 83:
      return nArgument == 83 ? kMatchExact : kMatchRefused;
    case 92:
      return nArgument == 9 ? kMatchExact : kMatchRefused;
    case 100:
    case 112: {
      // An array, as a value or in the variable the argument refers to;
      // 100 is an array the component only reads.
      IVariable* pHeld = bHeldObject ? argument.Get<IVariable*>() : nullptr;
      // The mask drops bit 8 of the held variable's type code, so 0x0123 is compared as 0x0023.
      const uint16_t nHeld = pHeld ? uint16_t(pHeld->nGetTypeCode(this) & 0xfeff) : nArgument;
      return nHeld == kVtFixedArray || nHeld == kVtDynamicArray ? kMatchExact : kMatchRefused;
    }
    case kDeclaredClass:
      return bHoldsObjectOf(argument, declaredType) ? kMatchExact : kMatchRefused;
    case kSlotVariableRef:
      return nArgument == kSlotVariableRef || argument.bIsNull() ? kMatchExact : kMatchRefused;
    case 39: case 48: case 49: case 56: case 59: case 63: case 67: case 68: case 84: case 91: case 101:
    case 102: case 105: case 106: case 114: case 115: case 117: case 118: case 120:
      return sameOrText(kMatchConversion);
    case kKindWithSubKind:
      // The sub-kind counts only if the word's own low byte is this kind. Sub-kind 10 converts
      // from codes 2 to 9, 14 and text; sub-kinds 7, 8 and 11 convert from text alone.
      if (!bSubKind) return kMatchRefused;
      if (nSubKind == 10) {
        if (nArgument == nDeclared) return kMatchExact;
        return (nArgument >= 2 && nArgument <= 9) || nArgument == 14 || bText ? kMatchConversion : kMatchRefused;
      }
      if (nSubKind == 7 || nSubKind == 8 || nSubKind == 11) return sameOrText(kMatchConversion);
      return kMatchRefused;
    case 47:
      if (nArgument == nDeclared) return kMatchExact;
      return (nArgument >= 2 && nArgument <= 9) || nArgument == 14 || bText ? kMatchConversion : kMatchRefused;
    default:
      return kMatchRefused;
  }
}

int ChooseElementSyntax(CExecContext* pContext, SSyntaxChoice& choice) noexcept {
  choice.nChosen = kSyntaxChoose;
  int nAnswer = kNoSyntaxFits;
  uint32_t nBestConversions = UINT32_MAX, nBestFamily = UINT32_MAX;
  for (uint32_t i = 0; i < choice.nSyntaxCount; ++i) {
    const SSyntaxCounts counts = CountSyntax(pContext, choice, choice.pSyntaxes[i]);
    if (!counts.bFits) continue;
    // An exact overload ends the search whatever was found before, and the answer is then
    // kMatchExact (2), not a count of family conversions.
    if (counts.bExact) {
      choice.nChosen = i;
      return counts.nLast;
    }
    // Conversions weigh more than family conversions: an overload with 0 and 3 beats one with 1
    // and 0, and the answer is 3. The comparisons are strict, so the earlier overload wins a tie.
    if (counts.nConversions < nBestConversions ||
        (counts.nConversions == nBestConversions && counts.nFamily < nBestFamily)) {
      nBestConversions = counts.nConversions;
      nBestFamily = counts.nFamily;
      choice.nChosen = i;
      nAnswer = int(counts.nFamily);
    }
  }
  return nAnswer;
}

void ReportNoBuiltinOverload(CExecContext* pContext, uint32_t nComponent, uint32_t nElement) noexcept {
  char16_t* pszName = nullptr;
  if (pContext->m_pElementTable)
    pContext->m_pElementTable->bGetComponentFunctionName(&pszName, int32_t(nComponent), nElement,
                                                         pContext->m_pElementManager);
  SetVmError(&pContext->m_clError, kErrNoOverloadFits, pszName ? pszName : u"");
  pContext->m_clError.AddFormattedText(kFunctionLine, int(nComponent), int(nElement));
  // The name is freed only after the error was made from it; without an element table it is still
  // null and the error carries an empty name.
  HStrFree(&pszName);
}
