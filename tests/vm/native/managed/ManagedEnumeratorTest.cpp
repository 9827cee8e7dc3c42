#include "vm/native/managed/ManagedEnumerator.h"

#include "tests/vm/native/managed/ManagedFixture.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/managed/ManagedMemberRef.h"

namespace {

class ManagedEnumeratorTest : public ManagedFixture {
 protected:
  void SetUp() override {
    ManagedFixture::SetUp();
    collection.SetEmpty();
    SetManagedSlot(collection, hCollection);
    // GetEnumerator answers a new enumerator object; Reset succeeds.
    bridge.answers[u"GetEnumerator"] = [this](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
      hEnumerator = bridge.hNew();
      SetManagedSlot(*pResult, hEnumerator);
      return true;
    };
    bridge.answers[u"Reset"] = [](ManagedHandle, SManagedMethod&, CStackEntry*, CStackEntry*) { return true; };
  }
  void TearDown() override {
    bridge.Release(hCollection);
    EXPECT_TRUE(bridge.Held().empty());
    ManagedFixture::TearDown();
  }
  IIterator* pCreate() {
    SIterationDescriptor descriptor;
    descriptor.anWords[0] = 1;
    descriptor.anWords[5] = 77;
    return pCreateManagedEnumerator(descriptor, collection, &context);
  }

  ManagedHandle hCollection = bridge.hNew();
  ManagedHandle hEnumerator = 0;
  CStackEntry collection;
};

TEST_F(ManagedEnumeratorTest, MoveNextAnswersGiveTheStep) {
  struct SCase {
    const char* pszWhat;
    bool bCallSucceeds;
    uint16_t nType;
    int32_t nValue;
    int32_t nStep;
  };
  const SCase cases[] = {
      {"true", true, 1, 1, kStepElement},
      {"false", true, 1, 0, kStepOver},
      {"an integer", true, 8, 1, kStepFailed},
      {"a failure", false, 1, 1, kStepFailed},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    bridge.answers[u"MoveNext"] = [&c](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
      pResult->SetRaw(c.nType, &c.nValue, sizeof c.nValue, 0);
      return c.bCallSucceeds;
    };
    IIterator* pEnumerator = pCreate();
    ASSERT_NE(pEnumerator, nullptr);
    const uint32_t nDepth = context.nStackDepth();
    EXPECT_EQ(pEnumerator->nFirst(&context), c.nStep);
    EXPECT_EQ(pEnumerator->nNext(&context), c.nStep);
    EXPECT_EQ(context.nStackDepth(), nDepth);
    pEnumerator->Delete();
  }
}

TEST_F(ManagedEnumeratorTest, ItsCallsAndItsCurrentElementGoToTheEnumeratorObject) {
  bridge.answers[u"MoveNext"] = [](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
    pResult->SetBoolean(1);
    return true;
  };
  auto* pEnumerator = static_cast<CManagedEnumerator*>(pCreate());
  ASSERT_NE(pEnumerator, nullptr);
  EXPECT_EQ(pEnumerator->nStepWord(), 1u);
  EXPECT_EQ(pEnumerator->nOperandWord(), 77u);
  EXPECT_EQ(bridge.refs[hEnumerator], 1);  // the result slot's reference went with it
  ASSERT_EQ(pEnumerator->nFirst(&context), kStepElement);
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pEnumerator->bGetValue(&value, &context));
  EXPECT_EQ(value.Get<int32_t>(), int32_t(hEnumerator) * 100);
  EXPECT_TRUE(pEnumerator->bAssign(value, &context));

  const std::vector<std::string> operations{"call", "call", "call", "get property", "set property"};
  EXPECT_EQ(Operations(), operations);
  const std::u16string names[] = {u"GetEnumerator", u"Reset", u"MoveNext", u"Current", u"Current"};
  const ManagedHandle handles[] = {hCollection, hEnumerator, hEnumerator, hEnumerator, hEnumerator};
  for (size_t i = 0; i < bridge.calls.size(); ++i) {
    EXPECT_EQ(bridge.calls[i].name, names[i]);
    EXPECT_EQ(bridge.calls[i].h, handles[i]);
  }
  EXPECT_EQ(bridge.resultsWanted, (std::vector<bool>{true, false, true}));
  CStackEntry position;
  position.SetEmpty();
  EXPECT_TRUE(pEnumerator->bGetPosition(3, &position, &context));
  EXPECT_EQ(position.Get<int32_t>(), 3);
  EXPECT_EQ(pEnumerator->nPositionOfCount(5), 5);
  pEnumerator->Delete();
}

TEST_F(ManagedEnumeratorTest, NoEnumeratorWithoutAManagedObjectFromGetEnumerator) {
  struct SCase {
    const char* pszWhat;
    bool bSucceeds;
    bool bManaged;
  };
  const SCase cases[] = {{"an integer", true, false}, {"a failure", false, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    bridge.answers[u"GetEnumerator"] = [&](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
      if (c.bManaged)
        SetManagedSlot(*pResult, bridge.hNew());
      else
        pResult->SetInt32(4);
      return c.bSucceeds;
    };
    const uint32_t nDepth = context.nStackDepth();
    EXPECT_EQ(pCreate(), nullptr);
    EXPECT_EQ(context.nStackDepth(), nDepth);
  }
}

TEST_F(ManagedEnumeratorTest, AFailedResetIsAFailedFirstStep) {
  bridge.answers[u"Reset"] = [](ManagedHandle, SManagedMethod&, CStackEntry*, CStackEntry*) { return false; };
  IIterator* pEnumerator = pCreate();
  ASSERT_NE(pEnumerator, nullptr);
  EXPECT_EQ(pEnumerator->nFirst(&context), kStepFailed);
  pEnumerator->Delete();
}

TEST_F(ManagedEnumeratorTest, ForEachOverAManagedValueWalksItsEnumerator) {
  bridge.answers[u"MoveNext"] = [](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
    pResult->SetBoolean(0);
    return true;
  };
  SIterationDescriptor descriptor;
  IIterator* pLoop = pNewIteratorForValue(&context, collection, descriptor, 0);
  ASSERT_NE(pLoop, nullptr);
  EXPECT_EQ(pLoop->nFirst(&context), kStepOver);
  pLoop->Delete();
}

// The loop's steps over the enumerator, in code with locals: the step
// binds no loop variable (the enumerator is no collection iterator) and
// the loop ends with the enclosing state back.
TEST_F(ManagedEnumeratorTest, ForEachStepsWalkTheEnumeratorInCodeWithLocals) {
  int32_t nMoves = 0;
  bridge.answers[u"MoveNext"] = [&nMoves](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry*) {
    pResult->SetBoolean(++nMoves <= 2 ? 1 : 0);
    return true;
  };
  const uint8_t abCode[] = {0};
  SCodeBlock block;
  block.pCode = abCode;
  block.nSize = sizeof abCode;
  CRunningCode code(&block, 4);
  context.m_pCodeInstance = &code;
  SIterationDescriptor descriptor;
  descriptor.anWords[0] = 1;
  descriptor.anWords[2] = 1;
  IIterator* pEnumerator = pCreateManagedEnumerator(descriptor, collection, &context);
  ASSERT_NE(pEnumerator, nullptr);
  const uint32_t nDepth = context.nStackDepth();
  EXPECT_EQ(nForEachBegin(&context, pEnumerator, &descriptor), 1);
  EXPECT_EQ(nForEachNext(&context), 2);
  EXPECT_EQ(context.m_clLoopState.nCounter, 2);
  EXPECT_EQ(nForEachNext(&context), 3);
  EXPECT_EQ(nMoves, 3);
  EXPECT_TRUE(code.m_savedLoops.empty());
  EXPECT_EQ(context.nStackDepth(), nDepth);
  context.m_pCodeInstance = nullptr;
}

}  // namespace
