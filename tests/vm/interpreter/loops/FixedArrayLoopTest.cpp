// FOR EACH over a variable declared with fixed dimensions: the walk goes
// over the elements in the variable's own storage, in storage order forward
// or the reverse backward, gives each element's position from 1, writes
// through the element, and leaves the variable as it found it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/variables/arrays/ArrayIterator.h"

using namespace composite;

namespace {

TEST(FixedArrayLoop, WalksTheElementsInTheVariablesStorage) {
  const struct {
    int32_t nRows, nColumns;  // no columns: one dimension
    bool bForward;
    std::vector<int32_t> seen;
  } cases[] = {
      {3, 0, true, {1, 2, 3}},
      {3, 0, false, {3, 2, 1}},
      {2, 2, true, {1, 2, 3, 4}},
      {1, 0, false, {1}},
  };
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nRows << " x " << c.nColumns << ", forward " << c.bForward);
    SVariable local(c.nColumns ? ArrayType(34, {c.nRows, c.nColumns}) : ArrayType(34, {c.nRows}));
    const int32_t nCount = int32_t(c.seen.size());
    for (int32_t i = 0; i < nCount; ++i) StoreStorage<int32_t>(local.storage.data() + 4 * i, i + 1);
    SEntry source;
    SetVariableSlot(&source.e, local.p, kSlotVariable);
    SIterationDescriptor descriptor;
    descriptor.anWords[0] = c.bForward ? 1 : 0;
    IIterator* pLoop = pNewIteratorForValue(&context, source, descriptor, 0);
    ASSERT_NE(pLoop, nullptr) << context.m_clError.nCode;
    std::vector<int32_t> seen, counters;
    for (int32_t a = pLoop->nFirst(&context); a == kStepElement; a = pLoop->nNext(&context)) {
      SEntry value, counter;
      ASSERT_TRUE(pLoop->bGetValue(&value.e, &context));
      ASSERT_TRUE(pLoop->bGetSecondValue(&counter.e, &context));
      seen.push_back(value.e.Get<int32_t>());
      counters.push_back(counter.e.Get<int32_t>());
      SEntry tenfold;
      tenfold.e.SetInt32(value.e.Get<int32_t>() * 10);
      ASSERT_TRUE(pLoop->bAssign(tenfold, &context));
    }
    EXPECT_EQ(context.m_clError.nCode, 0u);
    pLoop->Finish(&context);
    pLoop->Delete();
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(counters, c.seen) << "each element's position from 1, whichever the direction";
    for (int32_t i = 0; i < nCount; ++i) EXPECT_EQ(local.Int(4 * i), 10 * (i + 1)) << "written through the element";
    EXPECT_EQ(local.Int(4 * nCount), 0) << "nothing past the last element";
    EXPECT_EQ(local.p->nRefCount(), 2) << "the loop gave back what it took";
  }
}

// The walk keeps the variable whose storage holds the elements: the entry
// the loop started from goes (the start pops it) and the walk still reads
// the variable's own elements, then lets the variable and its block go.
TEST(FixedArrayLoop, TheWalkKeepsTheVariableItWalks) {
  CValueType type = ArrayType(34, {2});
  void* pBlock = std::calloc(1, type.nStorageSize() + 8);
  CVariable* pLocal = pAllocVariable(type, pBlock, nullptr, 0);
  type.Release();
  CXError error;
  ASSERT_EQ(pLocal->bInitVariable(0, nullptr, &error), 1);
  pLocal->TakeStorageBlock();
  StoreStorage<int32_t>(pBlock, 5);
  StoreStorage<int32_t>(static_cast<uint8_t*>(pBlock) + 4, 6);
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  IIterator* pLoop = nullptr;
  {
    SEntry source;
    SetVariableSlot(&source.e, pLocal, kSlotVariableRef);
    pLocal->Release();
    SIterationDescriptor descriptor;
    descriptor.anWords[0] = 1;
    pLoop = pNewIteratorForValue(&context, source, descriptor, 0);
  }
  ASSERT_NE(pLoop, nullptr) << context.m_clError.nCode;
  std::vector<int32_t> seen;
  for (int32_t a = pLoop->nFirst(&context); a == kStepElement; a = pLoop->nNext(&context)) {
    SEntry value;
    ASSERT_TRUE(pLoop->bGetValue(&value.e, &context));
    seen.push_back(value.e.Get<int32_t>());
  }
  pLoop->Finish(&context);
  pLoop->Delete();
  EXPECT_EQ(seen, (std::vector<int32_t>{5, 6}));
}

// A declared element type the elements cannot take refuses the loop.
TEST(FixedArrayLoop, AnIncompatibleDeclaredTypeMakesNoWalk) {
  SVariable local(ArrayType(34, {2}));
  const int32_t nRefs = local.p->nRefCount();
  EXPECT_EQ(CArrayIterator::pNewOverElements(local.p, true, CValueType(kVtStructure, 0)), nullptr);
  EXPECT_EQ(local.p->nRefCount(), nRefs);
  CArrayIterator* pWalk = CArrayIterator::pNewOverElements(local.p, true, CValueType(8, 0));
  ASSERT_NE(pWalk, nullptr);
  EXPECT_EQ(local.p->nRefCount(), nRefs + 1);
  pWalk->End();
  pWalk->Delete();
  EXPECT_EQ(local.p->nRefCount(), nRefs);
}

}  // namespace
