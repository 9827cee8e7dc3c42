// The context's second interface (heap slots, array values, conversions)
// and its forwards to the project and the machine.
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/variables/arrays/Array.h"

namespace {

class CCounted final : public IValueInterface {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

class ContextMachine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override {
    context.PopN(context.nStackDepth());
    MachineObjects() = SMachineObjects{};
  }
  CExecContext context;
  IContextServices& services = context;
};

TEST_F(ContextMachine, HeapSlotsAreMadeEmptyAndFreedWithWhatTheyHold) {
  CStackEntry* pSlot = services.pNewSlot();
  ASSERT_NE(pSlot, nullptr);
  EXPECT_EQ(pSlot->nCode(), kTypeEmpty);
  CRefString text;
  text.nAssignWideZ(u"held");
  pSlot->SetString(text);
  EXPECT_EQ(text.nRefCount(), 2);
  services.FreeSlot(pSlot);
  EXPECT_EQ(text.nRefCount(), 1);
  services.FreeSlot(nullptr);
}

TEST_F(ContextMachine, ArrayValuesFilledFromNativeData) {
  const int32_t anData[3] = {4, 5, 6};
  void* pArray = services.pNewArrayValue(kTypeInt32, 3, anData);
  ASSERT_NE(pArray, nullptr);
  EXPECT_EQ(services.nArrayValueCount(pArray), 3u);
  CStackEntry element{};
  element.SetEmpty();
  CXError error;
  struct {
    uint32_t nIndex;
    bool bFound;
    int32_t nValue;
  } rows[] = {{0, true, 4}, {2, true, 6}, {3, false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nIndex);
    void* pElement = services.pArrayValueElement(pArray, row.nIndex, &element, &error);
    ASSERT_EQ(pElement != nullptr, row.bFound);
    if (row.bFound) {
      EXPECT_EQ(element.Get<int32_t>(), row.nValue);
    }
  }
  static_cast<CArray*>(pArray)->Release(&context);

  void* pEmpty = services.pNewArrayValue(kTypeInt32, 0, nullptr);
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(services.nArrayValueCount(pEmpty), 0u);
  static_cast<CArray*>(pEmpty)->Release(&context);
  EXPECT_EQ(services.pNewArrayValue(kTypeInt32, 2, nullptr), nullptr);  // a count without data
  EXPECT_EQ(services.nArrayValueCount(nullptr), 0u);
}

TEST_F(ContextMachine, ArrayValuesOfStringsShareTheirTexts) {
  CRefString texts[2];
  texts[0].nAssignWideZ(u"a");
  texts[1].nAssignWideZ(u"b");
  void* pArray = services.pNewArrayValue(kTypeString, 2, texts);
  ASSERT_NE(pArray, nullptr);
  EXPECT_EQ(texts[1].nRefCount(), 2);
  static_cast<CArray*>(pArray)->Release(&context);
  EXPECT_EQ(texts[1].nRefCount(), 1);
}

TEST_F(ContextMachine, SlotConversionAndResolution) {
  CStackEntry slot{};
  CRefString text;
  text.nAssignWideZ(u"31");
  slot.SetString(text);
  ASSERT_TRUE(services.bConvertSlot(&slot, kTypeInt32));
  EXPECT_EQ(slot.nCode(), kTypeInt32);
  EXPECT_EQ(slot.Get<int32_t>(), 31);
  EXPECT_EQ(services.nResolveSlot(&slot), 1);  // already plain
  text.nAssignWideZ(u"x");
  slot.SetString(text);
  EXPECT_FALSE(services.bConvertSlot(&slot, kTypeFont));
  EXPECT_EQ(slot.nCode(), kTypeString);
  slot.Clear(&context);
  EXPECT_FALSE(services.bConvertSlot(nullptr, kTypeInt32));
}

TEST_F(ContextMachine, InterfaceSlotsHoldOneReferenceEach) {
  CCounted first, second;
  context.SetInterfaceSlot(3, &first, false);
  EXPECT_EQ(first.nRefs, 2);
  EXPECT_EQ(context.pGetInterfaceSlot(3, false), &first);
  context.SetInterfaceSlot(3, &second, false);
  EXPECT_EQ(first.nRefs, 1);
  EXPECT_EQ(second.nRefs, 2);
  context.SetInterfaceSlot(8, &first, false);  // past the last slot: ignored
  EXPECT_EQ(first.nRefs, 1);
  EXPECT_EQ(context.pGetInterfaceSlot(8, false), nullptr);
  EXPECT_EQ(context.pGetInterfaceSlot(3, true), nullptr);
  context.SetInterfaceSlot(3, nullptr, false);
  EXPECT_EQ(second.nRefs, 1);
}

TEST_F(ContextMachine, ForwardsToTheProjectAndTheMachine) {
  EXPECT_EQ(context.nGetLanguage(), 0u);
  sourcetest::CTestProject project;
  SProjectLink* pLink = pNewProjectLink(&project);
  ASSERT_NE(pLink, nullptr);
  TakeProjectLink(pLink);
  context.m_pProjectLink = pLink;
  EXPECT_EQ(context.nGetLanguage(), 1u);

  int vm = 0, helper = 0, element = 0, owner = 0, current = 0;
  SThreadRecord mainThread, other;
  MachineObjects().pVM = &vm;
  MachineObjects().pHelperObject = &helper;
  MachineObjects().pDefaultElement = &element;
  MachineObjects().pMainThread = &mainThread;
  EXPECT_EQ(context.pGetVM(), &vm);
  EXPECT_EQ(context.pVMHelperObject(0), &helper);
  EXPECT_EQ(context.nVMRequestZero(), 0);
  EXPECT_EQ(context.pGetThreadsObject(), nullptr);  // one thread runs

  struct {
    SThreadRecord* pThread;
    bool bMain;
  } threads[] = {{nullptr, false}, {&other, false}, {&mainThread, true}};
  for (const auto& row : threads) {
    context.m_pThread = row.pThread;
    EXPECT_EQ(context.bOnMainThread(), row.bMain);
  }
  context.m_pThread = nullptr;

  EXPECT_EQ(context.pGetCurrentElement(), &element);
  context.m_pOwnerElement = &owner;
  EXPECT_EQ(context.pGetCurrentElement(), &owner);
  context.m_pCurrentElement = &current;
  EXPECT_EQ(context.pGetCurrentElement(), &current);
}

}  // namespace
