// FOR EACH over the parts of a text. The iterator keeps the text in its own
// width (8-bit or UTF-16) and finds the parts once, when the loop begins;
// the separators are compared in that width. Each part is handed out in
// one string of the iterator's, assigned in place.
#include "vm/Source/TextLoops.h"

#include <new>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/UnitFind.h"
#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/CollectionLoops.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/values/ValueExports.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kOperandSlots = 3;
constexpr uint32_t kOptionFromTheEnd = 0x1;
constexpr uint32_t kDescriptorForward = 0x1;

struct SPart {
  uint32_t nStart;  // 0-based, in characters of the iterator's width
  uint32_t nLength;
};

template <class Char>
constexpr uint16_t nKindOf() noexcept {
  return sizeof(Char) == 1 ? kTypeAnsiString : kTypeString;
}

template <class Char>
std::basic_string_view<Char> ViewOf(const CRefString& text) noexcept {
  if constexpr (sizeof(Char) == 1)
    return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()};
  else
    return {text.pszGet() ? text.pszGet() : u"", text.nWideLength()};
}

// A plain value (references followed) as a text of the width: shared when
// it has that width, converted otherwise; false with the conversion failure
// reported under the call-site number.
template <class Char>
bool bTextOf(const CStackEntry& value, CRefString* pOut, CXError* pError, int32_t nUel) noexcept {
  const uint16_t nKind = value.nKind();
  if (nKind == nKindOf<Char>() || (sizeof(Char) == 1 && nKind == kTypeBuffer)) {
    *pOut = *static_cast<const CRefString*>(value.pValue());
    return true;
  }
  CRefString wide;
  bool bDone = value.nToRefString(&wide, 0) == 0;
  if (bDone && sizeof(Char) == 1) {
    // A text with a character the 8-bit text cannot hold matches nothing
    // of it: it becomes empty, never a run of replacement marks.
    const std::u16string_view view = ViewOf<char16_t>(wide);
    uint8_t byte;
    for (char16_t c : view)
      if (!bWideCharTo1252(c, &byte)) {
        *pOut = CRefString();
        return true;
      }
    bDone = pOut->nAssignConverted(wide.pszGet(), int32_t(wide.nWideLength()), 0, kCodePage1252, 0, '?') == 0;
  } else if (bDone)
    *pOut = wide;
  if (!bDone) ReportConversionFailure(pError, nKind, nKindOf<Char>(), nUel);
  return bDone;
}

// The first place at or after i where the separator (not empty) starts;
// text.size() when none: its first unit is looked for, then the rest
// compared.
template <class Char>
size_t nFindSeparator(std::basic_string_view<Char> text, size_t i, std::basic_string_view<Char> separator) noexcept {
  if (i > text.size() || text.size() - i < separator.size()) return text.size();
  const Char* const pLastStart = text.data() + (text.size() - separator.size()) + 1;
  for (const Char* p = text.data() + i;; ++p) {
    p = pFindUnit(p, pLastStart, separator[0]);
    if (p == pLastStart) return text.size();
    if (std::basic_string_view<Char>(p, separator.size()) == separator) return size_t(p - text.data());
  }
}

// The parts between the separators: at each place the nearest separator
// splits, the longest when several start there.
template <class Char>
std::vector<SPart> SeparatedParts(std::basic_string_view<Char> text,
                                  const std::vector<std::basic_string<Char>>& separators) {
  std::vector<SPart> parts;
  if (text.empty()) return parts;
  // Where each separator is next found at or after the current part.
  std::vector<size_t> next(separators.size());
  for (size_t k = 0; k < separators.size(); ++k) next[k] = nFindSeparator<Char>(text, 0, separators[k]);
  size_t nStart = 0;
  for (;;) {
    size_t nAt = text.size(), nLength = 0;
    for (size_t k = 0; k < separators.size(); ++k)
      if (next[k] < nAt || (next[k] == nAt && separators[k].size() > nLength)) {
        nAt = next[k];
        nLength = separators[k].size();
      }
    if (nAt == text.size()) break;
    parts.push_back({uint32_t(nStart), uint32_t(nAt - nStart)});
    nStart = nAt + nLength;
    for (size_t k = 0; k < separators.size(); ++k)
      if (next[k] < nStart) next[k] = nFindSeparator<Char>(text, nStart, separators[k]);
  }
  parts.push_back({uint32_t(nStart), uint32_t(text.size() - nStart)});
  return parts;
}

std::vector<SPart> CharacterParts(size_t nLength) {
  std::vector<SPart> parts(nLength);
  for (size_t i = 0; i < nLength; ++i) parts[i] = {uint32_t(i), 1};
  return parts;
}

}  // namespace

template <class Char>
class CStringIterator final : public CLoopIterator {
 public:
  CStringIterator(EStringParts nParts, bool bForward) noexcept : m_nParts(nParts), m_bForward(bForward) {}

  int32_t nFirst(CExecContext*) noexcept override {
    m_nIndex = m_bForward ? 0 : int32_t(m_parts.size()) - 1;
    return bOn() ? kStepElement : kStepOver;
  }
  int32_t nNext(CExecContext*) noexcept override {
    if (bOn()) m_nIndex += m_bForward ? 1 : -1;
    return bOn() ? kStepElement : kStepOver;
  }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!bOn()) return CLoopIterator::bGetValue(pOut, pContext);
    const SPart& part = m_parts[size_t(m_nIndex)];
    // The iterator's string takes each part in place while no one else
    // holds the one before (a failed allocation gives the empty text).
    const Char* pUnits = ViewOf<Char>(m_text).data() + part.nStart;
    int r;
    if constexpr (sizeof(Char) == 1)
      r = m_part.nAssignBytes(pUnits, int32_t(part.nLength));
    else
      r = m_part.nAssignWide(pUnits, int32_t(part.nLength));
    if (r) m_part.Release();
    pOut->SetString(m_part, nKindOf<Char>());
    return true;
  }
  // The index value: the number of the current part in the walk, from 1.
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!bOn()) return CLoopIterator::bGetSecondValue(pOut, pContext);
    pOut->SetInt32(int32_t(m_bForward ? m_nIndex + 1 : int32_t(m_parts.size()) - m_nIndex));
    return true;
  }
  // The 1-based position of the current part in the text.
  int32_t nPositionOfCount(int32_t) noexcept override {
    return bOn() ? int32_t(m_parts[size_t(m_nIndex)].nStart) + 1 : 0;
  }
  void Delete() noexcept override { delete this; }

  // Reads the operand slots (string, separator, option) into the iterator;
  // false with the error set. The slots stay on the stack.
  bool bBegin(CExecContext* pContext) noexcept;

 private:
  bool bOn() const noexcept { return m_nIndex >= 0 && size_t(m_nIndex) < m_parts.size(); }
  // A text part is a value, not a variable: the loop reads it, never binds it.
  IVariable* pCurrentElement() noexcept override { return nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }
  bool bReadSeparators(const CStackEntry& slot, CExecContext* pContext) noexcept;
  bool bReadOption(const CStackEntry& slot, CXError* pError) noexcept;

  EStringParts m_nParts;
  bool m_bForward;
  CRefString m_text;
  CRefString m_part;  // the current part, reused from part to part
  std::vector<std::basic_string<Char>> m_separators;
  std::vector<SPart> m_parts;
  int32_t m_nIndex = -1;
};

template <class Char>
bool CStringIterator<Char>::bReadSeparators(const CStackEntry& slot, CExecContext* pContext) noexcept {
  CXError* pError = &pContext->m_clError;
  auto add = [this](const CRefString& text) {
    const std::basic_string_view<Char> view = ViewOf<Char>(text);
    if (!view.empty()) m_separators.emplace_back(view);
  };
  if (slot.nKind() != kTypeValueArray) {
    CRefString text;
    if (!bTextOf<Char>(slot, &text, pError, kUelStringSeparator)) return false;
    add(text);
    return true;
  }
  const auto list = slot.Get<CValueArray>();
  for (uint32_t i = 0; i < list.nCount; ++i) {
    CStackEntry element;
    if (!element.bFromTypedValue(list.pElements[i], pError)) return false;
    CRefString text;
    const bool bDone = bTextOf<Char>(element, &text, pError, kUelStringSeparator);
    element.Clear(pContext);
    if (!bDone) return false;
    add(text);
  }
  return true;
}

template <class Char>
bool CStringIterator<Char>::bReadOption(const CStackEntry& slot, CXError* pError) noexcept {
  if (slot.nCode() == kTypeEmpty) return true;
  int32_t nOption = 0;
  if (nConversion(slot.pValue(), slot.nKind(), &nOption, kTypeInt32) >= kResultFirstFailure) {
    ReportConversionFailure(pError, slot.nKind(), kTypeInt32, kUelStringOption);
    return false;
  }
  if (uint32_t(nOption) & kOptionFromTheEnd) m_bForward = !m_bForward;
  return true;
}

template <class Char>
bool CStringIterator<Char>::bBegin(CExecContext* pContext) noexcept {
  CXError* pError = &pContext->m_clError;
  CStackEntry* pSlots = pContext->m_pStackTop - kOperandSlots;
  for (uint32_t i = 0; i < kOperandSlots; ++i)
    if (pSlots[i].nDereference(0, pContext, pError) == 0) return false;
  if (!bReadOption(pSlots[2], pError) || !bTextOf<Char>(pSlots[0], &m_text, pError, kUelStringText)) return false;
  if (m_nParts == EStringParts::kCharacters) {
    m_parts = CharacterParts(ViewOf<Char>(m_text).size());
    return true;
  }
  if (!bReadSeparators(pSlots[1], pContext)) return false;
  m_parts = SeparatedParts(ViewOf<Char>(m_text), m_separators);
  return true;
}

namespace {

// Reads the operands into the iterator, then pops them: false with the
// error set.
template <class Char>
bool bBeginAndPop(CExecContext* pContext, CStringIterator<Char>* pIterator) noexcept {
  if (pContext->m_pStackTop - pContext->m_pStackBase < int32_t(kOperandSlots)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return false;
  }
  const bool bDone = pIterator->bBegin(pContext);
  pContext->PopN(kOperandSlots);
  return bDone;
}

template <class Char>
IIterator* pNewStringLoop(CExecContext* pContext, const SIterationDescriptor* pDescriptor,
                          EStringParts nParts) noexcept {
  auto* pIterator =
      new (std::nothrow) CStringIterator<Char>(nParts, (pDescriptor->anWords[0] & kDescriptorForward) != 0);
  if (!pIterator) {
    SetVmError(&pContext->m_clError, kErrNoMemory);
    pContext->PopN(kOperandSlots);
    return nullptr;
  }
  bool bBegun;
  if constexpr (sizeof(Char) == 1)
    bBegun = bBeginStringIteration(pContext, pIterator);
  else
    bBegun = bBeginStringIterationWide(pContext, pIterator);
  if (!bBegun) {
    pIterator->Delete();
    return nullptr;
  }
  pIterator->Configure(*pDescriptor);
  return pIterator;
}

// The loop over the operand slots: an 8-bit string gives an 8-bit loop,
// any other value a wide one.
IIterator* pNewTextLoop(CExecContext* pContext, const SIterationDescriptor* pDescriptor,
                        EStringParts nParts) noexcept {
  if (pContext->m_pStackTop - pContext->m_pStackBase < int32_t(kOperandSlots)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  CStackEntry& text = pContext->m_pStackTop[-3];
  if (text.nDereference(0, pContext, &pContext->m_clError) == 0) {
    pContext->PopN(kOperandSlots);
    return nullptr;
  }
  return text.nKind() == kTypeAnsiString ? pNewStringLoop<char>(pContext, pDescriptor, nParts)
                                         : pNewStringLoop<char16_t>(pContext, pDescriptor, nParts);
}

}  // namespace

template class CStringIterator<char>;
template class CStringIterator<char16_t>;

bool bBeginStringIteration(CExecContext* pContext, CAnsiStringIterator* pIterator) noexcept {
  return bBeginAndPop(pContext, pIterator);
}

bool bBeginStringIterationWide(CExecContext* pContext, CWideStringIterator* pIterator) noexcept {
  return bBeginAndPop(pContext, pIterator);
}

IIterator* pNewSeparatedTextIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  return pNewTextLoop(pContext, pDescriptor, EStringParts::kSeparated);
}

IIterator* pNewCharacterIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  return pNewTextLoop(pContext, pDescriptor, EStringParts::kCharacters);
}
