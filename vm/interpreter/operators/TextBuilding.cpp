#include "vm/interpreter/operators/TextBuilding.h"

#include <new>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Error of a slot range that does not lie on the stack.
constexpr uint32_t kErrMissingArgument = 1129;
constexpr int32_t kErrorParameter = 1024;

template <class Char>
struct STextKind;
template <>
struct STextKind<char> {
  static constexpr uint16_t nCode = kTypeAnsiString;
  static bool bIsMarker(char c) noexcept { return c == '%'; }
  static const char* pText(const CRefString& s) noexcept { return s.pszGetA(); }
  static uint32_t nLength(const CRefString& s) noexcept { return s.nByteLength(); }
  static int nAssign(CRefString* p, const std::string& text) noexcept {
    return p->nAssignAnsi(text.data(), int32_t(text.size()));
  }
  // The text of a value already converted to the kind.
  static bool bValueText(CTypedValue& value, std::string* pOut) {
    const char* pszText = nullptr;
    if (value.nGetTextA(&pszText) != 0) return false;
    pOut->assign(pszText ? pszText : "");
    return true;
  }
};
template <>
struct STextKind<char16_t> {
  static constexpr uint16_t nCode = kTypeString;
  static bool bIsMarker(char16_t c) noexcept { return c == u'%' || c == kFullWidthMarker; }
  static const char16_t* pText(const CRefString& s) noexcept { return s.pszGet(); }
  static uint32_t nLength(const CRefString& s) noexcept { return s.nWideLength(); }
  static int nAssign(CRefString* p, const std::u16string& text) noexcept {
    return p->nAssignWide(text.data(), int32_t(text.size()));
  }
  static bool bValueText(CTypedValue& value, std::u16string* pOut) {
    CRefString text;
    if (value.nGetRefString(&text) != 0) return false;
    pOut->assign(pszOrEmpty(text.pszGet()), text.nWideLength());
    return true;
  }
};

template <class Char>
void AddText(const CRefString& text, std::vector<std::basic_string<Char>>* pOut) {
  const Char* pszText = STextKind<Char>::pText(text);
  if (pszText)
    pOut->emplace_back(pszText, STextKind<Char>::nLength(text));
  else
    pOut->emplace_back();
}

// The elements of a list (type 83) as texts of the kind.
template <class Char>
bool bReadListElements(CExecContext* p, const CValueArray& list, std::vector<std::basic_string<Char>>* pOut,
                       CXError* pError) {
  for (uint32_t i = 0; i < list.nCount; ++i) {
    CTypedValue element(list.pElements[i]);
    int nCode = element.nConvert(STextKind<Char>::nCode, nOperationFlags(p), nullptr);
    std::basic_string<Char> text;
    if (nCode < kResultFirstFailure && !STextKind<Char>::bValueText(element, &text)) nCode = kResultNotConvertible;
    if (nCode >= kResultFirstFailure) {
      ReportConversionResult(nCode, nullptr, CValueType(list.pElements[i].nType(), 0),
                             CValueType(STextKind<Char>::nCode, 0), p, pError);
      return false;
    }
    pOut->push_back(std::move(text));
  }
  return true;
}

// The value the slot stands for converted to the kind and added to the
// texts.
template <class Char>
bool bAddSlotText(CExecContext* p, const CStackEntry& slot, std::vector<std::basic_string<Char>>* pOut,
                  CXError* pError) {
  CStackEntry copy;
  copy.Duplicate(slot);
  const bool bText =
      copy.nDereference(0, p, pError) != 0 && bConvertInPlace(&copy, STextKind<Char>::nCode, p, pError);
  if (bText) AddText(*static_cast<const CRefString*>(copy.pValue()), pOut);
  if (copy.m_nOwns) copy.Clear(p);
  return bText;
}

// Whether the slot holds an array (fixed or dynamic) or a variable of one.
bool bIsArray(const CStackEntry& slot) noexcept {
  const uint16_t nKind = slot.nKind();
  if (nKind == kVtDynamicArray) return slot.pPointer() != nullptr;
  if (nKind != kSlotVariable && nKind != kSlotVariableRef) return false;
  auto* pVariable = static_cast<IVariable*>(slot.pPointer());
  return pVariable && pVariable->pGetArrayObject() != nullptr;
}

// The elements of an array as texts of the kind, in the array's order.
template <class Char>
bool bReadArrayElements(CExecContext* p, const CStackEntry& array, std::vector<std::basic_string<Char>>* pOut,
                        CXError* pError) {
  SIterationDescriptor forward;
  forward.anWords[0] = 1;
  IIterator* pWalk = pNewIteratorForValue(p, array, forward, 0);
  bool bDone = pWalk != nullptr;
  for (int32_t nStep = bDone ? pWalk->nFirst(p) : kStepFailed; bDone && nStep != kStepOver; nStep = pWalk->nNext(p)) {
    CStackEntry element;
    element.SetEmpty();
    bDone = nStep == kStepElement && pWalk->bGetValue(&element, p) && bAddSlotText(p, element, pOut, pError);
    if (element.m_nOwns) element.Clear(p);
  }
  if (pWalk) pWalk->Finish(p), pWalk->Delete();
  if (!bDone && pError && !pError->bIsError()) pError->CopyFrom(p->m_clError);
  return bDone;
}

// The arguments as texts of the kind, each read from a copy of its slot; a
// single list or array argument gives its elements instead.
template <class Char>
bool bReadArguments(CExecContext* p, uint32_t nFirst, uint32_t nLast, std::vector<std::basic_string<Char>>* pOut,
                    CXError* pError) {
  if (nFirst > nLast) return true;  // no argument
  if (nLast - nFirst + 1 > p->nRunSlots()) {
    SetVmError(pError, kErrMissingArgument, kErrorParameter);
    return false;
  }
  const CStackEntry& top = *(p->m_pStackTop - 1);
  if (nFirst == nLast && top.nKind() == kTypeValueArray) return bReadListElements(p, top.Get<CValueArray>(), pOut, pError);
  if (nFirst == nLast && bIsArray(top)) return bReadArrayElements(p, top, pOut, pError);
  for (uint32_t k = nFirst; k <= nLast; ++k)
    if (!bAddSlotText(p, *(p->m_pStackTop - (nLast - k + 1)), pOut, pError)) return false;
  return true;
}

template <class Char>
std::basic_string<Char> Expand(const Char* pszPattern, const std::vector<std::basic_string<Char>>& arguments) {
  using Kind = STextKind<Char>;
  std::basic_string<Char> text;
  for (const Char* q = pszPattern; q && *q;) {
    if (!Kind::bIsMarker(*q)) {
      text += *q++;
      continue;
    }
    const Char* pDigits = q + 1;
    if (*pDigits >= '0' && *pDigits <= '9') {
      uint64_t n = 0;
      for (; *pDigits >= '0' && *pDigits <= '9'; ++pDigits)
        if (n <= arguments.size()) n = n * 10 + uint64_t(*pDigits - '0');  // past the count: stays past it
      if (n >= 1 && n <= arguments.size()) text += arguments[size_t(n - 1)];
      q = pDigits;
      continue;
    }
    text += *q++;
    if (*q && Kind::bIsMarker(*q)) ++q;  // two markers give one
  }
  return text;
}

template <class Char>
bool bBuild(CExecContext* p, uint32_t nFirst, uint32_t nLast, CRefString* pDest, const Char* pszPattern,
            CXError* pError) noexcept {
  try {
    std::vector<std::basic_string<Char>> arguments;
    if (!bReadArguments(p, nFirst, nLast, &arguments, pError)) return false;
    CRefString built;
    if (STextKind<Char>::nAssign(&built, Expand(pszPattern, arguments)) != 0) return false;
    *pDest = built;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool BuildText(CExecContext* pContext, uint32_t nFirst, uint32_t nLast, CRefString* pDest, const char* pszPattern,
               CXError* pError) noexcept {
  return bBuild(pContext, nFirst, nLast, pDest, pszPattern, pError);
}

bool BuildTextWide(CExecContext* pContext, uint32_t nFirst, uint32_t nLast, CRefString* pDest,
                   const char16_t* pszPattern, CXError* pError) noexcept {
  return bBuild(pContext, nFirst, nLast, pDest, pszPattern, pError);
}
