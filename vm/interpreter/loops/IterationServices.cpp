// The loop starts of the loop-next kinds: a descriptor, an iterator, a first step.
#include "vm/interpreter/loops/IterationServices.h"

#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/TextLoops.h"

namespace {

// Second-index bit of descriptor word 0.
constexpr uint32_t kSecondIndex = 0x200000;

// Default and text loops: 65 walks forward, 64 backward.
SIterationDescriptor DirectionDescriptor(bool bForward) noexcept {
  SIterationDescriptor descriptor;
  // 65 is 64 with the forward bit 0 set. Words 2 and 3 keep their default 0xffff, so these loops
  // name no loop or index variable.
  descriptor.anWords[0] = bForward ? 65 : 64;
  return descriptor;
}

// Starts the loop over the iterator (none: failure, the enclosing state kept).
int bRunIteration(CExecContext* p, IIterator* pIterator, const SIterationDescriptor& descriptor,
                  int32_t* pGoOn) noexcept {
  // A null iterator is passed on too and comes back as answer 2, giving a return of 0 with *pGoOn
  // 1. Word 1 stays 0 in every descriptor built here, so entering an element pushes nothing.
  const int32_t nAnswer = nForEachBegin(p, pIterator, &descriptor);
  *pGoOn = nAnswer == 0 ? 0 : 1;
  return nAnswer == 0 || nAnswer == 1;
}

}  // namespace

int bIterateIndexed(CExecContext* p, bool bForward, uint32_t nFirst, uint32_t nSecond, uint32_t nOption,
                    int32_t* pGoOn) noexcept {
  SIterationDescriptor descriptor;
  // The second-index bit goes with word 3: walking forward with index variable 4 gives word 0 the
  // value 0x200001, and without one (0xffff) just 1.
  descriptor.anWords[0] = (bForward ? 1u : 0u) | (nSecond != 0xffff ? kSecondIndex : 0u);
  descriptor.anWords[2] = nFirst;
  descriptor.anWords[3] = nSecond;
  return bRunIteration(p, pNewValueIterator(p, &descriptor, nOption), descriptor, pGoOn);
}

int bIterateDefault(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept {
  const SIterationDescriptor descriptor = DirectionDescriptor(bForward);
  return bRunIteration(p, pNewValueIterator(p, &descriptor, 0), descriptor, pGoOn);
}

int bIterateMode(CExecContext* p, uint32_t nMode, uint32_t nExtra1, uint32_t nExtra2, int32_t* pGoOn) noexcept {
  SIterationDescriptor descriptor;
  // The mode fills word 0 whole, so its own bit 0 carries the direction; word 4 stays 0 and the
  // extras go to words 5 and 6.
  descriptor.anWords[0] = nMode;
  descriptor.anWords[5] = nExtra1;
  descriptor.anWords[6] = nExtra2;
  return bRunIteration(p, pNewModeIterator(p, &descriptor), descriptor, pGoOn);
}

int bIterateString(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept {
  const SIterationDescriptor descriptor = DirectionDescriptor(bForward);
  return bRunIteration(p, pNewSeparatedTextIterator(p, &descriptor), descriptor, pGoOn);
}

int bIterateStringPlain(CExecContext* p, bool bForward, int32_t* pGoOn) noexcept {
  const SIterationDescriptor descriptor = DirectionDescriptor(bForward);
  return bRunIteration(p, pNewCharacterIterator(p, &descriptor), descriptor, pGoOn);
}
