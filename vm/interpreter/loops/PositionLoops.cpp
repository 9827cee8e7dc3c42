/*
 * Finds every place of one text inside another before the first pass, then hands out the positions
 * by stepping a number through that list. pNewPositionIterator lets bBegin read the operands while
 * they still lie on the stack, pops them, and configures the iterator only when bBegin succeeded.
 * Stepping afterwards touches neither text, just m_places and m_nOrdinal, and bOn decides whether
 * there is a current position.
 */
#include "vm/interpreter/loops/PositionLoops.h"

#include <new>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/loops/TextLoops.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kOperandSlots = 3;

class CPositionIterator final : public CLoopIterator {
 public:
  explicit CPositionIterator(bool bForward) noexcept : m_bForward(bForward) {}

  // Reads the operand slots (text, text looked for, option) and finds
  // every place; false with the error set. The slots stay on the stack.
  bool bBegin(CExecContext* pContext) noexcept {
    CXError* pError = &pContext->m_clError;
    CStackEntry* pSlots = pContext->m_pStackTop - kOperandSlots;
    for (uint32_t i = 0; i < kOperandSlots; ++i)
      if (pSlots[i].nDereference(0, pContext, pError) == 0) return false;
    CRefString text, sought;
    if (!bReadOption(pSlots[2], pError) || !bTextOf<char16_t>(pSlots[0], &text, pError, kUelStringText) ||
        !bTextOf<char16_t>(pSlots[1], &sought, pError, kUelStringSeparator))
      return false;
    // Growing the list may throw, and an exception leaving this noexcept method would end the
    // process, so running out of memory becomes an ordinary loop error here.
    try {
      FindPlaces(ViewOf<char16_t>(text), ViewOf<char16_t>(sought));
    } catch (const std::bad_alloc&) {
      SetVmError(pError, kErrNoMemory);
      return false;
    }
    return true;
  }

  int32_t nFirst(CExecContext*) noexcept override {
    m_nOrdinal = 0;
    return nStep();
  }
  int32_t nNext(CExecContext*) noexcept override { return bOn() ? nStep() : kStepOver; }
  // The element: the current position.
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!bOn()) return CLoopIterator::bGetValue(pOut, pContext);
    pOut->SetInt32(nCurrent());
    return true;
  }
  // The second value: the number of the current place in the walk, from 1.
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!bOn()) return CLoopIterator::bGetSecondValue(pOut, pContext);
    pOut->SetInt32(int32_t(m_nOrdinal));
    return true;
  }
  int32_t nPositionOfCount(int32_t) noexcept override { return bOn() ? nCurrent() : 0; }
  void Delete() noexcept override { delete this; }

 private:
  bool bReadOption(const CStackEntry& slot, CXError* pError) noexcept {
    bool bFromTheEnd = false;
    if (!bReadTextWalkOption(slot, pError, &bFromTheEnd)) return false;
    // The option reverses the direction the descriptor gave rather than setting it: a walk already
    // backward turns forward.
    if (bFromTheEnd) m_bForward = !m_bForward;
    return true;
  }
  void FindPlaces(std::u16string_view text, std::u16string_view sought) {
    if (sought.empty()) return;
    // Looking for "aa" in "aaaa" finds index 0, then goes on from index 2, which gives positions 1
    // and 3 and passes over the overlapping match at 2.
    for (size_t i = text.find(sought); i != std::u16string_view::npos; i = text.find(sought, i + sought.size()))
      m_places.push_back(int32_t(i) + 1);
  }
  // The number is 0 before nFirst and one more than the list's size after the last step; both mean
  // no current position, and nNext then stops stepping.
  bool bOn() const noexcept { return m_nOrdinal > 0 && m_nOrdinal <= m_places.size(); }
  int32_t nCurrent() const noexcept {
    // With places {2, 5, 9}, walk number 1 reads index 0 forward and index 3 - 1 = 2 backward.
    // Callers check bOn first, since the index is not checked here.
    return m_places[m_bForward ? m_nOrdinal - 1 : m_places.size() - m_nOrdinal];
  }
  int32_t nStep() noexcept {
    ++m_nOrdinal;
    return bOn() ? kStepElement : kStepOver;
  }
  // A position is a value, not a variable: the loop reads it, never binds it.
  IVariable* pCurrentElement() noexcept override { return nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }

  bool m_bForward;
  std::vector<int32_t> m_places;
  size_t m_nOrdinal = 0;  // the current place's number in the walk, from 1
};

}  // namespace

IIterator* pNewPositionIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  if (!pContext->bRunHolds(kOperandSlots)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  auto* pIterator = new (std::nothrow) CPositionIterator((pDescriptor->anWords[0] & 1) != 0);
  bool bBegun = false;
  if (!pIterator)
    SetVmError(&pContext->m_clError, kErrNoMemory);
  else
    bBegun = pIterator->bBegin(pContext);
  // The operands go whether or not the iterator was made, so a failure here leaves the stack as a
  // success does.
  pContext->PopN(kOperandSlots);
  if (!bBegun) {
    if (pIterator) pIterator->Delete();
    return nullptr;
  }
  pIterator->Configure(*pDescriptor);
  return pIterator;
}
