// The objects the context makes through its table: a box keeps its value;
// handler objects of either class run the caller's operations and answer 0
// for operations their table lacks; each goes with its last reference.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/ContextObjects.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

// Stands at entry 0 of the table below: nRun(0, 21) gives 42, which shows that the argument and
// the answer pass through unchanged.
uintptr_t nDouble(CHandlerObject*, uintptr_t nWord) noexcept { return nWord * 2; }
uintptr_t nClassWord(CHandlerObject* pObject, uintptr_t) noexcept { return uintptr_t(pObject->nClass()); }

class ContextObjectsTest : public ::testing::Test {
 protected:
  IExecContext& Table() { return h.context; }
  CInterpreterHarness h;
};

TEST_F(ContextObjectsTest, AValueBoxHoldsItsValue) {
  // Covers 0 and the largest 32-bit value. A new box has one reference, so the counts run 2, 1, 0,
  // and the box must not be used after the last.
  for (uint32_t nValue : {0u, 7u, 0xffffffffu}) {
    CValueBox* pBox = Table().pNewValueBox(nValue);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->nValue(), nValue);
    EXPECT_EQ(pBox->AddRef(), 2);
    EXPECT_EQ(pBox->Release(), 1);
    EXPECT_EQ(pBox->Release(), 0);
  }
}

TEST_F(ContextObjectsTest, HandlersRunTheCallersOperations) {
  // Three entries with a null in the middle: index 1 is inside the table but empty, index 3 is the
  // first one past it. Both must answer 0 and not call anything.
  const PFN_HandlerOperation operations[] = {nDouble, nullptr, nClassWord};
  const SHandlerOperations table{3, operations};
  const struct {
    // A pointer to the creating method, so that both handler classes go through the same checks.
    CHandlerObject* (IExecContext::*pfnNew)(const SHandlerOperations*) noexcept;
    EHandlerClass nClass;
  } variants[] = {{&IExecContext::pNewHandlerObject, EHandlerClass::kFirst},
                  {&IExecContext::pNewHandlerObject171, EHandlerClass::kSecond}};
  for (const auto& v : variants) {
    CHandlerObject* pHandler = (Table().*v.pfnNew)(&table);
    ASSERT_NE(pHandler, nullptr);
    EXPECT_EQ(pHandler->nClass(), v.nClass);
    EXPECT_EQ(pHandler->nRun(0, 21), 42u);
    EXPECT_EQ(pHandler->nRun(1, 21), 0u) << "an empty entry";
    EXPECT_EQ(pHandler->nRun(2, 0), uintptr_t(v.nClass));
    EXPECT_EQ(pHandler->nRun(3, 21), 0u) << "past the table";
    EXPECT_EQ(pHandler->Release(), 0);
    EXPECT_EQ((Table().*v.pfnNew)(nullptr), nullptr) << "no table, no object";
  }
}

}  // namespace
