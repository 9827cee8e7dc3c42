#pragma once
// FOR EACH loops: the iterator object a loop walks with, the descriptor its
// start instruction fills, and the steps the instructions take on the
// innermost loop (start, next, accept, end).
#include <cstdint>
#include <cstring>

#include "vm/types/state/LoopState.h"

class CExecContext;
class CVariable;
class IVariable;
struct CStackEntry;

// The 11-word description of a FOR EACH loop: word 0 the kind of step
// (bit 0: forward), word 1 the loop options, word 2 the loop variable
// (0xffff: none), word 3 a second variable (0xffff: none), words 4-6 the
// extra operands.
struct SIterationDescriptor {
  uint32_t anWords[11] = {0, 0, 0xffff, 0xffff, 0, 0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(SIterationDescriptor) == 44);

inline constexpr uint32_t kErrLoopFeaturesRefused = 1164;  // (1024)

// Loop options: at each element its position is pushed (0x10), every
// accepted element's count is pushed (0x20), the element's value is pushed
// instead of being given to the loop variable (0x40), the element's count
// is pushed at each element (0x80), below the position and the value.
constexpr uint32_t kLoopPushIndex = 0x10;
constexpr uint32_t kLoopPushAccepted = 0x20;
constexpr uint32_t kLoopPushValue = 0x40;
constexpr uint32_t kLoopPushCount = 0x80;
// A loop without a filter takes every element it walks: each is counted as
// accepted on entering it (0x100).
constexpr uint32_t kLoopTakesEach = 0x100;
// What an element pushes on entering it.
constexpr uint32_t kLoopElementPushes = kLoopPushCount | kLoopPushIndex | kLoopPushValue;

// Answers of the walk operations.
enum : int32_t { kStepElement = 0, kStepOver = 1, kStepFailed = 2 };

// The iterator of a FOR EACH loop; failures leave their error in the
// context's m_clError.
class IIterator {
 public:
  virtual int32_t nFirst(CExecContext* pContext) noexcept = 0;  // 0
  virtual int32_t nNext(CExecContext* pContext) noexcept = 0;   // 1
  // The context is done with the loop: the loop variable gets back its own.
  virtual void Finish(CExecContext* pContext) noexcept = 0;     // 2
  virtual bool bAccept(CExecContext* pContext) noexcept = 0;    // 3
  // Write the current element's value (or its second value: key, index)
  // into a dead slot.
  virtual bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept = 0;        // 4
  virtual void Delete() noexcept = 0;                                                  // 5
  virtual bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept = 0;  // 6
  // The variable or object that stands on the current element, null when
  // the walk has none.
  virtual IVariable* pElementVariable() noexcept = 0;                                  // 7
  virtual bool bAssign(const CStackEntry& value, CExecContext* pContext) noexcept = 0;  // 8
  virtual int32_t nPositionOfCount(int32_t nCount) noexcept = 0;                       // 9
  virtual bool bGetPosition(int32_t nCount, CStackEntry* pOut, CExecContext* pContext) noexcept = 0;  // 10
  // At each element: gives the loop's variables what the walk puts in them
  // (with bElement, the loop variable too); false on failure.
  virtual bool bBindLoopVariable(CExecContext* pContext, bool bElement) noexcept = 0;  // 11

 protected:
  ~IIterator() = default;
};

// Iterators over the collection on top of the stack (popped): an array,
// an associative array, a queue, stack or list, or a class instance with a
// collection member. Null on failure (error in m_clError).
IIterator* pNewValueIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor,
                               uint32_t nOption) noexcept;
IIterator* pNewModeIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept;
// The iterator factory for a value (left on the stack): an array, an
// associative array, a queue, stack or list, a collection member
// reference, a class instance with a collection member, or the value a
// value-wrapping instance wraps. nRequestedFeatures are the features the
// loop asks the walk to honour; a walk that leaves any of them unhonoured
// is refused with error 1164 (1024). With pszMember the instance the value
// holds walks its collection member of that name (3306 when it has none;
// a value that holds no instance is not walked). Null on failure (error in
// m_clError).
IIterator* pNewIteratorForValue(CExecContext* pContext, const CStackEntry& value,
                                const SIterationDescriptor& descriptor, uint32_t nRequestedFeatures,
                                const char16_t* pszMember = nullptr) noexcept;

// The walk of a managed collection (a value of type 72), installed by the
// managed objects at library start; until then such values are walked as
// any other value.
using ManagedIteratorMaker = IIterator* (*)(const SIterationDescriptor& descriptor, const CStackEntry& collection,
                                            CExecContext* pContext) noexcept;
void SetManagedIteratorMaker(ManagedIteratorMaker pfnMaker) noexcept;

// Starts or advances a loop over an iterator: 0 next element ready, 1
// ended (or empty), 2 failure.
int32_t nIteratorStep(CExecContext* pContext, IIterator* pIterator, const SIterationDescriptor* pDescriptor) noexcept;
// Starts a loop in the innermost loop state (the enclosing one saved): 1
// first element ready, 0 empty (the enclosing state back), 2 failure (the
// loop is over as well). The iterator belongs to the loop from here on.
int32_t nForEachBegin(CExecContext* pContext, IIterator* pIterator, const SIterationDescriptor* pDescriptor) noexcept;
// The next pass of the innermost loop: 2 next element ready, 3 ended (the
// enclosing state back), 4 failure.
int32_t nForEachNext(CExecContext* pContext) noexcept;
// Pushes what the innermost loop's options ask for at each element: the
// element's count, its position, then its value. False on failure.
bool ForEachPushValues(CExecContext* pContext) noexcept;
// The step's part once the iterator is on an element: counts it, gives
// the loop's variables their values and pushes what the loop's options ask
// for. False on failure.
template <class Iterator>
bool bEnterElement(CExecContext* pContext, SLoopState& state, Iterator* pIterator) noexcept {
  // Word 2 follows the elements walked: the position of the current one.
  state.anWork1[0] = uint32_t(++state.nCounter);
  if (state.nFlags & kLoopTakesEach) ++state.anWork1[1];
  if (!pIterator->bBindLoopVariable(pContext, !(state.nFlags & kLoopPushValue))) return false;
  return !(state.nFlags & kLoopElementPushes) || ForEachPushValues(pContext);
}
// Ends the innermost loop after a next pass that found no element (the
// iterator's answer): 3 ended (the enclosing state back), 4 failure.
int32_t nEndPass(CExecContext* pContext, int32_t nAnswer) noexcept;
// The next pass over the innermost loop's own iterator (state: that
// loop's state): 2 next element ready, otherwise as nEndPass.
template <class Iterator>
int32_t nNextElement(CExecContext* pContext, SLoopState& state, Iterator* pIterator) noexcept {
  const int32_t nAnswer = pIterator->nNext(pContext);
  if (nAnswer != kStepElement) return nEndPass(pContext, nAnswer);
  return bEnterElement(pContext, state, pIterator) ? 2 : nEndPass(pContext, kStepFailed);
}
// Accepts the current element (the filter held): counts it and pushes the
// count when the loop asks for it. False on failure.
bool ForEachStepCounter(CExecContext* pContext) noexcept;
// Word 5 of the loop state holds the loop's iterator.
inline constexpr size_t kLoopIteratorWord = 3;  // in anWork1 (words 2-8)

// The iterator held in a loop state word, null for counted loops.
inline IIterator* pLoopIterator(const SLoopState& state) noexcept {
  IIterator* pIterator;
  std::memcpy(&pIterator, &state.anWork1[kLoopIteratorWord], sizeof pIterator);
  return pIterator;
}
// Ends the iterator of the innermost loop, when it has one.
void EndForEach(CExecContext* pContext) noexcept;
