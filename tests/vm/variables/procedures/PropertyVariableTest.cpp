/*
 * Checks a property variable whose reads and writes turn into procedure calls. The variable asks
 * the index double for the getter or setter, keeps what it finds, and passes it to the
 * property-call double, which exchanges values through the context's stack. The lookup log shows
 * what was cached, and a stack depth of 0 after a call shows that nothing was left behind, even on
 * failure.
 */
#include "vm/variables/procedures/PropertyVariable.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/procedures/ProcedureCallsDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The compiled code's procedure index: counts lookups by kind.
struct SIndexDouble : IPropertyProcedureIndex {
  SProcedureRef* pGetter = nullptr;
  SProcedureRef* pSetter = nullptr;
  std::vector<uint32_t> lookups;
  // The identifiers of the last lookup, kept to show that the descriptor's pair arrives in order.
  uint32_t anSeen[2] = {0, 0};
  SProcedureRef* pFindProcedure(const uint32_t anIdentifiers[2], uint32_t nKind) noexcept override {
    lookups.push_back(nKind);
    anSeen[0] = anIdentifiers[0];
    anSeen[1] = anIdentifiers[1];
    return nKind == kPropertyGetter ? pGetter : pSetter;
  }
};

// The property call: the getter pushes its procedure's value, the setter
// records the argument it pops; a procedure with a nonzero result fails.
struct SPropertyCallsDouble : IPropertyCalls {
  SPropertyCallsDouble() { SetPropertyCalls(this); }
  ~SPropertyCallsDouble() { SetPropertyCalls(nullptr); }
  std::vector<int32_t> written;
  std::vector<CInstance*> objects;
  bool bLeaveArgument = false;
  bool bCallProperty(SProcedureRef* pProcedure, CInstance* pObject, uint32_t nArguments, uint32_t nResults,
                     const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    // Logged on entry, so an empty list proves that no call was made at all.
    objects.push_back(pObject);
    if (nArguments == 1) {
      // The argument is the entry just below the stack top, and it must be read before the pop.
      written.push_back(pContext->m_pStackTop[-1].Get<int32_t>());
      if (!bLeaveArgument) pContext->Pop();
    }
    // A failing procedure returns without pushing a result, though its argument has already been
    // taken.
    if (pProcedure->nResult) {
      SetVmError(pError, 2423, pszName);
      return false;
    }
    for (uint32_t i = 0; i < nResults; ++i) pContext->bPushInt32(pProcedure->nReturns, nullptr);
    return true;
  }
};

class PropertyVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    descriptor.pszName = u"Largeur";
    // The 0x0100 bit belongs to the declared type only: the variable reports plain 8, and so does
    // the value it reads.
    descriptor.type = CValueType(8 | 0x0100, 0);
    descriptor.anIdentifiers[0] = 7;
    descriptor.anIdentifiers[1] = 9;
    index.pGetter = procedures.pAdd(u"get", 42);
    index.pSetter = procedures.pAdd(u"set");
  }
  CProcedureCallsDouble procedures;
  SPropertyCallsDouble calls;
  SIndexDouble index;
  SPropertyDescriptor descriptor;
  CExecContext context;
  CXError error;
};

// Two reads need a single getter lookup, because the variable remembers the procedure it found.
TEST_F(PropertyVariableTest, ElementPropertyReadsAndWritesThroughItsProcedures) {
  CElementPropertyVariable* pVariable = CElementPropertyVariable::pCreate(descriptor, &index);
  ASSERT_NE(pVariable, nullptr);
  EXPECT_EQ(pVariable->nGetKind(), kVariableKindProperty);
  EXPECT_EQ(pVariable->nGetTypeCode(nullptr), 8);

  for (int i = 0; i < 2; ++i) {
    CStackEntry out{};
    ASSERT_TRUE(pVariable->bGetPropriete(&out, &context, &error, 0));
    EXPECT_EQ(out.nKind(), 8);
    EXPECT_EQ(out.Get<int32_t>(), 42);
  }
  EXPECT_EQ(index.lookups, (std::vector<uint32_t>{kPropertyGetter}));  // looked up once
  EXPECT_EQ(index.anSeen[0], 7u);
  EXPECT_EQ(index.anSeen[1], 9u);
  EXPECT_EQ(context.nStackDepth(), 0u);

  CStackEntry value{};
  value.SetInt32(5);
  EXPECT_TRUE(pVariable->bSetPropriete(value, &context, &error, 0));
  calls.bLeaveArgument = true;  // a call that leaves its argument is cleaned up after
  EXPECT_TRUE(pVariable->bSetPropriete(value, &context, &error, 0));
  EXPECT_EQ(calls.written, (std::vector<int32_t>{5, 5}));
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_EQ(pVariable->Release(), 0);
}

// Only a procedure that was found is remembered. A missing setter is looked up again on each
// write, giving two lookups, and each write fails before a call is made.
TEST_F(PropertyVariableTest, MissingProceduresAnswerFalseWithoutACallAndAreAskedAgain) {
  index.pSetter = nullptr;
  CElementPropertyVariable* pVariable = CElementPropertyVariable::pCreate(descriptor, &index);
  CStackEntry value{};
  value.SetInt32(1);
  EXPECT_FALSE(pVariable->bSetPropriete(value, &context, &error, 0));
  EXPECT_FALSE(pVariable->bSetPropriete(value, &context, &error, 0));
  EXPECT_TRUE(calls.objects.empty());
  EXPECT_EQ(index.lookups, (std::vector<uint32_t>{kPropertySetter, kPropertySetter}));
  pVariable->Release();
}

// Variables made from one class record use the cache inside it, so the getter found by the first
// also serves the second: two reads, one lookup. The record therefore has to outlive them both.
TEST_F(PropertyVariableTest, InstancePropertySharesTheClassCacheAndReceivesTheContextError) {
  SClassPropertyRecord record;
  record.descriptor = descriptor;
  record.pClassIndex = &index;
  record.nFlags = 0x40;
  CInstancePropertyVariable* pFirst = CInstancePropertyVariable::pCreate(record, nullptr);
  CInstancePropertyVariable* pSecond = CInstancePropertyVariable::pCreate(record, nullptr);
  EXPECT_EQ(pFirst->nGetFlags(), 0x40u);
  CStackEntry out{};
  ASSERT_TRUE(pFirst->bGetPropriete(&out, &context, &error, 0));
  ASSERT_TRUE(pSecond->bGetPropriete(&out, &context, &error, 0));
  EXPECT_EQ(index.lookups.size(), 1u);
  // Slot 0 of the cache holds the getter.
  EXPECT_EQ(record.apCache[0], index.pGetter);

  // The procedure now fails with 2423. The code must reach the context's own error as well as the
  // caller's, and the stack must be back at its former depth.
  index.pGetter->nResult = 1;
  EXPECT_FALSE(pFirst->bGetPropriete(&out, &context, &error, 0));
  EXPECT_EQ(error.nCode, 2423);
  EXPECT_EQ(context.m_clError.nCode, 2423);
  EXPECT_EQ(context.nStackDepth(), 0u);
  pFirst->Release();
  pSecond->Release();
}

}  // namespace
