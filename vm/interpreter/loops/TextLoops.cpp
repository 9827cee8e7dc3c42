// FOR EACH over the parts of a text. The iterator keeps the text in its own
// width (8-bit or UTF-16) and compares the separators in that width; a
// walk finds each part as it goes, but a backward one over separators of
// several units finds them all when the loop begins. Each part is handed out in one string of the
// iterator's, or written straight into the loop variable, in place.
#include "vm/interpreter/loops/TextLoops.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/strings/UnitFind.h"
#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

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

}  // namespace

template <class Char>
std::basic_string_view<Char> ViewOf(const CRefString& text) noexcept {
  if constexpr (sizeof(Char) == 1)
    return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()};
  else
    return {pszOrEmpty(text.pszGet()), text.nWideLength()};
}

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

template std::string_view ViewOf<char>(const CRefString&) noexcept;
template std::u16string_view ViewOf<char16_t>(const CRefString&) noexcept;
template bool bTextOf<char>(const CStackEntry&, CRefString*, CXError*, int32_t) noexcept;
template bool bTextOf<char16_t>(const CStackEntry&, CRefString*, CXError*, int32_t) noexcept;

namespace {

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

// The parts between the units of a lone one-unit separator, found forward.
// Built once per walk: a loop stepping by itself keeps it in locals.
template <class Char>
struct SUnitScan {
  const Char* pBegin;
  const Char* pEnd;
  Char unit;

  // The end of the part that starts at p: the separator after it, or
  // pEnd. The first units are compared one by one (the next part's start
  // then waits on no computed match, and the processor runs ahead on its
  // guess of where a short part ends), in a loop of a fixed count that
  // checks no bound; a longer part, or one near the end, is searched in
  // blocks.
  const Char* pPartEnd(const Char* p) const noexcept {
    if (pEnd - p <= kNearUnits) return pFindUnit(p, pEnd, unit);
#pragma GCC unroll 16
    for (ptrdiff_t i = 0; i < kNearUnits; ++i)
      if (p[i] == unit) return p + i;
    return pFindUnit(p + kNearUnits, pEnd, unit);
  }
  static constexpr ptrdiff_t kNearUnits = 16;
  // The part that starts at nStart; *pnNext gets where the part after it
  // starts, npos when this one is the last.
  SPart Part(size_t nStart, size_t* pnNext) const noexcept {
    const size_t nAt = size_t(pPartEnd(pBegin + nStart) - pBegin);
    *pnNext = pBegin + nAt == pEnd ? std::string_view::npos : nAt + 1;
    return {uint32_t(nStart), uint32_t(nAt - nStart)};
  }
};

// Writes n units into a string of their width (in place unless another
// holder shares it); false when the string cannot take them.
inline bool bWriteUnits(CRefString* pOut, const char* pUnits, uint32_t n) noexcept {
  return pOut->nAssignBytes(pUnits, int32_t(n)) == 0;
}
inline bool bWriteUnits(CRefString* pOut, const char16_t* pUnits, uint32_t n) noexcept {
  return pOut->nAssignWide(pUnits, int32_t(n)) == 0;
}

// True when every separator is one unit long: no two matches can overlap,
// so a part can be found from either end.
template <class Char>
bool bOneUnitEach(const std::vector<std::basic_string<Char>>& separators) noexcept {
  for (const auto& separator : separators)
    if (separator.size() != 1) return false;
  return true;
}

// Finds the parts of a text one after another: at each place the nearest
// separator splits, the longest when several start there. A lone
// one-unit separator is looked for directly. When every separator is one
// unit long the parts can also be found backward. The text must outlive
// the finder.
template <class Char>
class CPartFinder {
 public:
  void Start(std::basic_string_view<Char> text, const std::vector<std::basic_string<Char>>& separators) {
    m_text = text;
    m_pSeparators = &separators;
    m_bOneUnit = separators.size() == 1 && separators[0].size() == 1;
    if (m_bOneUnit) {
      m_scan = {text.data(), text.data() + text.size(), separators[0][0]};
      return;
    }
    m_next.resize(separators.size());
    for (size_t k = 0; k < separators.size(); ++k) m_next[k] = nFindSeparator<Char>(text, 0, separators[k]);
  }
  // The part that starts at nStart (at or after the end of the previous
  // part); *pnNext gets where the part after it starts, npos when this one
  // is the last.
  SPart Part(size_t nStart, size_t* pnNext) noexcept {
    if (m_bOneUnit) return m_scan.Part(nStart, pnNext);
    const auto& separators = *m_pSeparators;
    size_t nAt = m_text.size(), nLength = 0;
    for (size_t k = 0; k < separators.size(); ++k) {
      if (m_next[k] < nStart) m_next[k] = nFindSeparator<Char>(m_text, nStart, separators[k]);
      if (m_next[k] < nAt || (m_next[k] == nAt && separators[k].size() > nLength)) {
        nAt = m_next[k];
        nLength = separators[k].size();
      }
    }
    *pnNext = nAt == m_text.size() ? std::string_view::npos : nAt + nLength;
    return {uint32_t(nStart), uint32_t(nAt - nStart)};
  }
  // The scan of a lone one-unit separator; false for any other separators.
  bool bUnitScan(SUnitScan<Char>* pOut) const noexcept {
    if (m_bOneUnit) *pOut = m_scan;
    return m_bOneUnit;
  }
  // With one-unit separators only: the part that ends at nEnd (where the
  // part after it began, less its separator); *pnPrevious gets where the
  // part before it ends, npos when this one is the first.
  SPart PartBefore(size_t nEnd, size_t* pnPrevious) const noexcept {
    size_t nAt = nEnd;
    while (nAt > 0 && !bSeparatorUnit(m_text[nAt - 1])) --nAt;
    *pnPrevious = nAt == 0 ? std::string_view::npos : nAt - 1;
    return {uint32_t(nAt), uint32_t(nEnd - nAt)};
  }

 private:
  bool bSeparatorUnit(Char c) const noexcept {
    for (const auto& separator : *m_pSeparators)
      if (separator[0] == c) return true;
    return false;
  }

  std::basic_string_view<Char> m_text;
  const std::vector<std::basic_string<Char>>* m_pSeparators = nullptr;
  bool m_bOneUnit = false;  // a lone separator of one unit
  SUnitScan<Char> m_scan = {};  // its scan
  std::vector<size_t> m_next;  // where each separator is next found
};

// Every part of a non-empty text, in order.
template <class Char>
std::vector<SPart> SeparatedParts(std::basic_string_view<Char> text,
                                  const std::vector<std::basic_string<Char>>& separators) {
  std::vector<SPart> parts;
  CPartFinder<Char> finder;
  finder.Start(text, separators);
  for (size_t nStart = 0; nStart != std::string_view::npos;) parts.push_back(finder.Part(nStart, &nStart));
  return parts;
}

}  // namespace

template <class Char>
class CStringIterator final : public CLoopIterator {
 public:
  CStringIterator(EStringParts nParts, bool bForward) noexcept : m_nParts(nParts), m_bForward(bForward) {}

  int32_t nFirst(CExecContext*) noexcept override {
    m_nOrdinal = 0;
    m_nNext = m_bForward ? 0 : m_units.size();
    if (m_nParts == EStringParts::kSeparated) m_finder.Start(m_units, m_separators);
    return nStep();
  }
  int32_t nNext(CExecContext*) noexcept override { return m_bOn ? nStep() : kStepOver; }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn) return CLoopIterator::bGetValue(pOut, pContext);
    // The iterator's string takes each part in place while no one else
    // holds the one before (a failed allocation gives the empty text).
    if (!bWritePart(&m_partText)) m_partText.Release();
    pOut->SetString(m_partText, nKindOf<Char>());
    return true;
  }
  // The index value: the number of the current part in the walk, from 1.
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn) return CLoopIterator::bGetSecondValue(pOut, pContext);
    pOut->SetInt32(int32_t(m_nOrdinal));
    return true;
  }
  // The index variable: the number of the current part, as the index value.
  int32_t nPositionOfCount(int32_t) noexcept override { return m_bOn ? int32_t(m_nOrdinal) : 0; }
  void Delete() noexcept override { delete this; }

  // Reads the operand slots (string, separator, option) into the iterator;
  // false with the error set. The slots stay on the stack.
  bool bBegin(CExecContext* pContext) noexcept;
  // Whether the walk stands on a part.
  bool bHasPart() const noexcept { return m_bOn; }
  // Writes the current part into a string of the iterator's width (in
  // place unless another holder shares it); false when there is no current
  // part or the string cannot take it.
  bool bWritePart(CRefString* pOut) const noexcept {
    return m_bOn && bWriteUnits(pOut, CurrentPart().data(), m_current.nLength);
  }
  // The units of the current part (the walk stands on one).
  std::basic_string_view<Char> CurrentPart() const noexcept {
    return {m_units.data() + m_current.nStart, m_current.nLength};
  }
  // Steps on from the current part as nNext would, over a lone one-unit
  // separator forward, calling take(units, length) on each part until it
  // answers false (kStepElement: the walk stands on that part) or the walk
  // passes the last part (kStepOver); *pnParts gets the number of parts
  // stepped on. The walk's state stays in locals meanwhile and is written
  // back once. kStepFailed, with nothing done, for any other walk, one not
  // on a part, or one with a variable to bind.
  template <class Take>
  int32_t nRunParts(size_t* pnParts, Take take) noexcept {
    SUnitScan<Char> scan;
    *pnParts = 0;
    if (!m_bOn || !m_bForward || m_nParts != EStringParts::kSeparated || !bBindsNothing() ||
        !m_finder.bUnitScan(&scan))
      return kStepFailed;
    m_bOn = m_nNext != std::string_view::npos;
    if (!m_bOn) return kStepOver;
    const Char* p = scan.pBegin + m_nNext;
    const Char* pAt;
    size_t nParts = 0;
    bool bTaken;
    for (;; p = pAt + 1) {
      pAt = scan.pPartEnd(p);
      ++nParts;
      bTaken = take(p, uint32_t(pAt - p));
      if (!bTaken || pAt == scan.pEnd) break;
    }
    // A part not taken is the current one; past the last there is none.
    m_bOn = !bTaken;
    *pnParts = nParts;
    m_nOrdinal += nParts;
    m_current = {uint32_t(p - scan.pBegin), uint32_t(pAt - p)};
    m_nNext = pAt == scan.pEnd ? std::string_view::npos : size_t(pAt + 1 - scan.pBegin);
    return m_bOn ? kStepElement : kStepOver;
  }

 private:
  // Moves to the next part of the walk.
  int32_t nStep() noexcept {
    m_bOn = bFindNext();
    if (m_bOn) ++m_nOrdinal;
    return m_bOn ? kStepElement : kStepOver;
  }
  // The part after the current one (the first before any) into m_current;
  // false past the last. A walk over separators finds each part as it
  // goes, but a backward one over longer separators reads the parts found
  // at the start: which matches split depends on those before them.
  bool bFindNext() noexcept {
    const size_t nSize = m_units.size();
    if (m_nParts == EStringParts::kCharacters) {
      if (m_nOrdinal >= nSize) return false;
      m_current = {uint32_t(m_bForward ? m_nOrdinal : nSize - 1 - m_nOrdinal), 1};
      return true;
    }
    if (!m_bForward && !m_bOneUnitEach) {
      if (m_nOrdinal >= m_parts.size()) return false;
      m_current = m_parts[m_parts.size() - 1 - m_nOrdinal];
      return true;
    }
    // An empty text has no parts.
    if (nSize == 0 || m_nNext == std::string_view::npos) return false;
    m_current = m_bForward ? m_finder.Part(m_nNext, &m_nNext) : m_finder.PartBefore(m_nNext, &m_nNext);
    return true;
  }
  // A text part is a value, not a variable: the loop reads it, never binds it.
  IVariable* pCurrentElement() noexcept override { return nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }
  bool bReadSeparators(const CStackEntry& slot, CExecContext* pContext) noexcept;
  bool bReadOption(const CStackEntry& slot, CXError* pError) noexcept;

  EStringParts m_nParts;
  bool m_bForward;
  bool m_bOn = false;  // a current part is ready
  CRefString m_text;
  std::basic_string_view<Char> m_units;  // the text's units
  CRefString m_partText;  // the current part handed out, reused from part to part
  std::vector<std::basic_string<Char>> m_separators;
  bool m_bOneUnitEach = false;  // every separator is one unit long
  CPartFinder<Char> m_finder;
  std::vector<SPart> m_parts;  // the backward walk over longer separators
  SPart m_current = {0, 0};
  size_t m_nOrdinal = 0;  // the current part's number in the walk, from 1
  size_t m_nNext = 0;  // where the next part starts (forward) or ends (backward)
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

bool bReadTextWalkOption(const CStackEntry& slot, CXError* pError, bool* pbFromTheEnd) noexcept {
  *pbFromTheEnd = false;
  if (slot.nCode() == kTypeEmpty) return true;
  int32_t nOption = 0;
  if (nConversion(slot.pValue(), slot.nKind(), &nOption, kTypeInt32) >= kResultFirstFailure) {
    ReportConversionFailure(pError, slot.nKind(), kTypeInt32, kUelStringOption);
    return false;
  }
  *pbFromTheEnd = (uint32_t(nOption) & kOptionFromTheEnd) != 0;
  return true;
}

template <class Char>
bool CStringIterator<Char>::bReadOption(const CStackEntry& slot, CXError* pError) noexcept {
  bool bFromTheEnd = false;
  if (!bReadTextWalkOption(slot, pError, &bFromTheEnd)) return false;
  if (bFromTheEnd) m_bForward = !m_bForward;
  return true;
}

template <class Char>
bool CStringIterator<Char>::bBegin(CExecContext* pContext) noexcept {
  CXError* pError = &pContext->m_clError;
  CStackEntry* pSlots = pContext->m_pStackTop - kOperandSlots;
  for (uint32_t i = 0; i < kOperandSlots; ++i)
    if (pSlots[i].nDereference(0, pContext, pError) == 0) return false;
  if (!bReadOption(pSlots[2], pError) || !bTextOf<Char>(pSlots[0], &m_text, pError, kUelStringText)) return false;
  m_units = ViewOf<Char>(m_text);
  if (m_nParts == EStringParts::kCharacters) return true;
  if (!bReadSeparators(pSlots[1], pContext)) return false;
  m_bOneUnitEach = bOneUnitEach(m_separators);
  if (!m_bForward && !m_bOneUnitEach && !m_units.empty()) m_parts = SeparatedParts(m_units, m_separators);
  return true;
}

namespace {

// Reads the operands into the iterator, then pops them: false with the
// error set.
template <class Char>
bool bBeginAndPop(CExecContext* pContext, CStringIterator<Char>* pIterator) noexcept {
  if (!pContext->bRunHolds(kOperandSlots)) {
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
  if (!pContext->bRunHolds(kOperandSlots)) {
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

namespace {

// The loop's iterator as a walk over a text of the width; null for any
// other iterator. (Type identities are compared by address: should a
// build give one type two, the general path runs.)
template <class Char>
CStringIterator<Char>* pTextWalk(IIterator* pIterator) noexcept {
  return pIterator && &typeid(*pIterator) == &typeid(CStringIterator<Char>)
             ? static_cast<CStringIterator<Char>*>(pIterator)
             : nullptr;
}

#ifndef NDEBUG
std::atomic<uint32_t> gaTextLoopPaths[4];
#endif

void CountPath([[maybe_unused]] ETextLoopPath nPath) noexcept {
#ifndef NDEBUG
  gaTextLoopPaths[int(nPath)].fetch_add(1, std::memory_order_relaxed);
#endif
}

template <class Char>
int32_t nNextPart(CExecContext* pContext, CStringIterator<Char>* pIterator) noexcept {
  CountPath(ETextLoopPath::kNextPass);
  return nNextElement(pContext, pContext->m_clLoopState, pIterator);
}

// The string of a plain text local that a store may overwrite at once (a
// variable of the plain family, whose store of a text of its own width
// takes the text as it stands; not a property, not read-only, not of a
// fixed length), null for any other local.
CRefString* pPlainTextStorage(const CRunningCode& code, uint32_t i, uint16_t nKind) noexcept {
  if (i >= code.nLocalCount() || !code.bWritableClass(i)) return nullptr;
  CVariable* pLocal = code.pLocal(i);
  if (!pLocal || pLocal->m_nProperty != -1 || pLocal->m_type.nCode() != nKind || pLocal->m_type.nParameters() != 0)
    return nullptr;
  const int32_t nFamily = pLocal->nKind();
  if (nFamily < kVarKindSimple || nFamily > kVarKindEmbeddedFull) return nullptr;
  return static_cast<CRefString*>(pLocal->m_pStorage);
}

// The units dropped (pText null: no text is made) or written into the
// string of a local; false when the string cannot take it.
template <class Char>
bool bPutUnits(CRefString* pText, const Char* pUnits, uint32_t n) noexcept {
  if (!pText) {
    CountPath(ETextLoopPath::kDroppedRead);
    return true;
  }
  if (!bWriteUnits(pText, pUnits, n)) return false;
  CountPath(ETextLoopPath::kStoredRead);
  return true;
}

// The current part put as bPutUnits does; false when the general path
// must run.
template <class Char>
bool bPutPart(CRefString* pText, const CStringIterator<Char>& iterator) noexcept {
  if (!iterator.bHasPart()) return false;
  const std::basic_string_view<Char> part = iterator.CurrentPart();
  return bPutUnits(pText, part.data(), uint32_t(part.size()));
}

// Sizes of the instructions a fused body is made of: the read (opcode and
// loop number), the drop (opcode) or the store (opcode and local), the
// increment (opcode and local), the next pass (opcode, form and offset).
constexpr uint32_t kReadBytes = 5, kDropBytes = 1, kStoreBytes = 3, kIncrementBytes = 3, kNextPassBytes = 6;

// Whether the n bytes at pAt lie within the code.
bool bFits(const CRunningCode& code, const uint8_t* pAt, uint32_t n) noexcept {
  return uint32_t(pAt - code.m_pBlock->pCode) + n <= code.m_pBlock->nSize;
}

// A loop body the walk runs on its own, pass after pass: the read with its
// drop or store, OP_INC_LOCAL_INT32 of a 32-bit integer local, then
// OP_FOREACH_NEXT back to the read.
struct SFusedBody {
  const uint8_t* pRead;      // the read's opcode
  const uint8_t* pNextPass;  // the next pass's opcode
  void* pCounter;            // the storage of the increment's local
};

// Whether the code after the read and its drop or store (pIncrement on)
// completes a fused body; the loop must push nothing at each element.
bool bFusedBody(const CExecContext& context, const CRunningCode& code, const uint8_t* pRead,
                const uint8_t* pIncrement, SFusedBody* pOut) noexcept {
  if (context.m_clLoopState.nFlags & kLoopElementPushes) return false;
  const uint8_t* const pNextPass = pIncrement + kIncrementBytes;
  if (!bFits(code, pIncrement, kIncrementBytes + kNextPassBytes)) return false;
  const OpcodeHandler* pTable = context.m_pOpcodeTable;
  if (pTable[pIncrement[0]].pfnHandler != OpIncLocalInt32 || pTable[pNextPass[0]].pfnHandler != OpForEachNext ||
      (pNextPass[1] != 1 && pNextPass[1] != 2))
    return false;
  int32_t nOffset;
  std::memcpy(&nOffset, pNextPass + 2, sizeof nOffset);
  // Back to the read: the offset, from the end of the next pass, is minus the body's length.
  if (nOffset != -int32_t(pNextPass + kNextPassBytes - pRead)) return false;
  uint16_t nCounter;
  std::memcpy(&nCounter, pIncrement + 1, sizeof nCounter);
  CVariable* pCounter = code.pLocalOrNull(nCounter);
  if (!hot::bTypedLocal(pCounter, kTypeInt32)) return false;
  *pOut = {pRead, pNextPass, pCounter->m_pStorage};
  return true;
}

// The increment of a fused body's counter, at the start of each pass.
void CountPass(const SFusedBody& body) noexcept {
  CountPath(ETextLoopPath::kFusedPass);
  uint32_t nCount;
  std::memcpy(&nCount, body.pCounter, sizeof nCount);
  ++nCount;
  std::memcpy(body.pCounter, &nCount, sizeof nCount);
}

// The passes of a fused body one by one, the first one's increment done:
// each the next pass and the read with its drop or store, then the next
// increment, until the walk ends, the run is stopped or the part cannot
// be put (the dispatch goes on from the read).
template <class Char>
void RunPassesOneByOne(CExecContext* pContext, CRunningCode& code, const SFusedBody& body, CRefString* pText,
                       CStringIterator<Char>* pIterator) noexcept {
  for (;; CountPass(body)) {
    const int32_t nAnswer = nNextPart(pContext, pIterator);
    if (nAnswer != 2) {
      code.m_pIp = body.pNextPass + kNextPassBytes;
      if (nAnswer == 4) pContext->RaiseFatal();
      return;
    }
    if (!pContext->m_bRun.load(std::memory_order_relaxed) || !bPutPart(pText, *pIterator)) {
      code.m_pIp = body.pRead;
      return;
    }
  }
}

// The passes after the first of a fused body, as RunPassesOneByOne does
// them; a walk that can step by itself keeps its place and the element
// count in locals until it stops.
template <class Char>
void RunFusedPasses(CExecContext* pContext, CRunningCode& code, const SFusedBody& body, CRefString* pText,
                    CStringIterator<Char>* pIterator) noexcept {
  CountPass(body);
  // Dropped and stored parts each get a loop of their own.
  const auto run = [&](auto put) {
    size_t nParts;
    const int32_t nRun = pIterator->nRunParts(&nParts, [&](const Char* pUnits, uint32_t n) {
      CountPath(ETextLoopPath::kNextPass);
      if (!pContext->m_bRun.load(std::memory_order_relaxed) || !put(pUnits, n)) return false;
      CountPass(body);
      return true;
    });
    SLoopState& state = pContext->m_clLoopState;
    state.nCounter += int32_t(nParts);
    if (state.nFlags & kLoopTakesEach) state.anWork1[1] += uint32_t(nParts);
    // Word 2 follows the elements walked.
    state.anWork1[0] = uint32_t(state.nCounter);
    return nRun;
  };
  const int32_t nRun = pText ? run([pText](const Char* pUnits, uint32_t n) { return bPutUnits(pText, pUnits, n); })
                             : run([](const Char* pUnits, uint32_t n) { return bPutUnits<Char>(nullptr, pUnits, n); });
  if (nRun == kStepFailed) return RunPassesOneByOne(pContext, code, body, pText, pIterator);
  if (nRun == kStepElement) {
    code.m_pIp = body.pRead;
    return;
  }
  CountPath(ETextLoopPath::kNextPass);
  nEndPass(pContext, kStepOver);
  code.m_pIp = body.pNextPass + kNextPassBytes;
}

// The read at pRead and the instruction after it, done at once: then, when
// they start a fused body, the passes after it too.
template <class Char>
bool bTakePart(CExecContext* pContext, CRunningCode& code, const uint8_t* pRead,
               CStringIterator<Char>* pIterator) noexcept {
  const uint8_t* const pFollowing = pRead + kReadBytes;
  const OpcodeFn pfnFollowing = pContext->m_pOpcodeTable[*pFollowing].pfnHandler;
  CRefString* pText = nullptr;
  if (pfnFollowing == OpStoreLocal) {
    if (!bFits(code, pFollowing, kStoreBytes)) return false;
    uint16_t nLocal;
    std::memcpy(&nLocal, pFollowing + 1, sizeof nLocal);
    pText = pPlainTextStorage(code, nLocal, nKindOf<Char>());
    if (!pText) return false;
  } else if (pfnFollowing != OpPop) {
    return false;
  }
  if (!bPutPart(pText, *pIterator)) return false;
  const uint8_t* const pAfter = pFollowing + (pText ? kStoreBytes : kDropBytes);
  code.m_pIp = pAfter;
  SFusedBody body;
  if (bFusedBody(*pContext, code, pRead, pAfter, &body)) RunFusedPasses(pContext, code, body, pText, pIterator);
  return true;
}

}  // namespace

int32_t nTextLoopNext(CExecContext* pContext) noexcept {
  IIterator* pIterator = pLoopIterator(pContext->m_clLoopState);
  if (auto* pWide = pTextWalk<char16_t>(pIterator)) return nNextPart(pContext, pWide);
  if (auto* pAnsi = pTextWalk<char>(pIterator)) return nNextPart(pContext, pAnsi);
  return 0;
}

bool bTakePartAtOnce(CExecContext* pContext) noexcept {
  CRunningCode& code = *pContext->m_pCodeInstance;
  const uint8_t* const pRead = code.m_pIp - 1;
  IIterator* pIterator = pLoopIterator(pContext->m_clLoopState);
  // Under the debugger every instruction runs on its own.
  if (code.m_bDebugging || !pIterator || !bFits(code, pRead, kReadBytes + kDropBytes)) return false;
  uint32_t nLoop;
  std::memcpy(&nLoop, pRead + 1, sizeof nLoop);
  if (nLoop != 0) return false;
  if (auto* pWide = pTextWalk<char16_t>(pIterator)) return bTakePart(pContext, code, pRead, pWide);
  if (auto* pAnsi = pTextWalk<char>(pIterator)) return bTakePart(pContext, code, pRead, pAnsi);
  return false;
}

#ifndef NDEBUG
uint32_t nTextLoopPathCount(ETextLoopPath nPath) noexcept {
  return gaTextLoopPaths[int(nPath)].load(std::memory_order_relaxed);
}
#endif
