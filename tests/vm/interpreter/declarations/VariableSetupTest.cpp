#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/native/AutomationVariant.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/loop/ValueSizeTable.h"

namespace {

std::vector<uint32_t> gFatalCodes;
void RecordFatal(CXError* pError, bool) noexcept { gFatalCodes.push_back(pError->nCode); }

class VariableSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = InterpreterHooks();
    gFatalCodes.clear();
    InterpreterHooks().NotifyFatalError = RecordFatal;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(VariableSetupTest, InitVarCreatesTheVariableOnFirstUseAndAssignsLater) {
  struct SCase {
    const char* pszWhat;
    const char* pszCode;
    int32_t nExpected;
  } const cases[] = {
      {"created from the value", "OP_PUSH_INT32 7\nOP_INIT_VAR 1\nOP_PUSH_LOCAL 1\nOP_RETURN_VALUE", 7},
      {"assigned the second time", "OP_PUSH_INT32 7\nOP_INIT_VAR 1\nOP_PUSH_INT32 9\nOP_INIT_VAR 1\n"
                                   "OP_PUSH_LOCAL 1\nOP_RETURN_VALUE", 9},
      {"an existing local is assigned", "OP_PUSH_INT32 5\nOP_INIT_VAR 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 5},
  };
  for (uint32_t nVersion : AllTableVersions()) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pszWhat << ", version " << nVersion);
      CInterpreterHarness h;
      h.AddLocal(kTypeInt32);
      h.Load(c.pszCode, nVersion);
      ASSERT_TRUE(h.bRun());
      EXPECT_EQ(h.result.nKind(), kTypeInt32);
      EXPECT_EQ(h.result.Get<int32_t>(), c.nExpected);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

// A local without a type of its own (an untyped parameter that the call
// left out) takes the type of the first value it is given.
TEST_F(VariableSetupTest, InitVarGivesAnUntypedLocalTheTypeOfItsValue) {
  struct SCase {
    const char* pszValue;
    uint16_t nType;
  } const cases[] = {{"OP_PUSH_INT32 7", kTypeInt32}, {"OP_PUSH_TEXT t:\"z\" d:0", 16}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszValue);
    CInterpreterHarness h;
    h.AddLocal(50);
    h.Load(std::string(c.pszValue) + "\nOP_INIT_VAR 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun()) << (gFatalCodes.empty() ? 0 : gFatalCodes.back());
    EXPECT_EQ(h.result.nKind(), c.nType);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(VariableSetupTest, InitVarOfAStringOwnsItsValue) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_TEXT t:\"abc\" d:0\nOP_INIT_VAR 0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 600);
  ASSERT_TRUE(h.bRun());
  CRefString text;
  ASSERT_EQ(h.result.nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"abc");
  h.result.Clear(&h.context);
}

TEST(ValueSizeTableTest, SizesOfRawConstants) {
  struct SCase {
    uint8_t nCode;
    uint16_t nBytes;
  } const cases[] = {{2, 1}, {3, 2}, {8, 4}, {10, 10}, {24, 18}, {25, 20}, {31, 32}, {128, 9}, {150, 27}, {13, 0}};
  for (const SCase& c : cases) EXPECT_EQ(ValueSizeTable[c.nCode], c.nBytes) << int(c.nCode);
}

class CAutomation final : public IAutomationSupport {
 public:
  void VariantInit(SVariant* p) noexcept override { std::memset(p, 0, sizeof *p); }
  int32_t nVariantCopy(SVariant* pTarget, const SVariant* pSource) noexcept override {
    if (nCopyResult < 0) return nCopyResult;
    *pTarget = *pSource;
    ++nCopies;
    return 0;
  }
  void VariantClear(SVariant* p) noexcept override {
    cleared.push_back(p->nType);
    p->nType = 0;
  }
  int32_t nCopyResult = 0;
  int nCopies = 0;
  std::vector<uint16_t> cleared;
};

TEST_F(VariableSetupTest, VariantPushesAHeapCopyThatEachDuplicateCopiesAgain) {
  CAutomation automation;
  InstallAutomationSupport(&automation);
  CInterpreterHarness h;
  SVariant variant{};
  variant.nType = 3;
  variant.abValue[0] = 42;
  ASSERT_TRUE(h.context.bPushVariant(variant));
  const CStackEntry& top = h.context.m_pStackTop[-1];
  EXPECT_EQ(top.nCode(), 71);
  EXPECT_EQ(top.m_nOwns, 1);
  const auto* pCopy = static_cast<const SVariant*>(top.pPointer());
  ASSERT_NE(pCopy, &variant);
  EXPECT_EQ(pCopy->abValue[0], 42);

  CStackEntry duplicate{};
  duplicate.Duplicate(top);
  EXPECT_NE(duplicate.pPointer(), top.pPointer());
  EXPECT_EQ(automation.nCopies, 2);
  duplicate.Clear(&h.context);
  h.context.Pop();
  EXPECT_EQ(automation.cleared, (std::vector<uint16_t>{3, 3}));
  InstallAutomationSupport(nullptr);
}

TEST_F(VariableSetupTest, VariantThatCannotBeCopiedIsReported) {
  CAutomation automation;
  automation.nCopyResult = int32_t(0x80020005u);
  struct SCase {
    const char* pszWhat;
    IAutomationSupport* pSupport;
  } const cases[] = {{"no automation support", nullptr}, {"the copy fails", &automation}};
  for (const SCase& c : cases) {
    gFatalCodes.clear();
    InstallAutomationSupport(c.pSupport);
    CInterpreterHarness h;
    h.context.m_nRunFlags = 1;  // an embedding caller receives the error
    EXPECT_FALSE(h.context.bPushVariant(SVariant{})) << c.pszWhat;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.pszWhat;
    EXPECT_EQ(gFatalCodes, std::vector<uint32_t>{2211}) << c.pszWhat;
  }
  InstallAutomationSupport(nullptr);
}

// A VARIANT in storage (at an odd address, as inside records) loads as a
// heap copy of the slot's own; without support or with a failing copy the
// load is refused with error 2211 and the HRESULT.
TEST_F(VariableSetupTest, VariantInStorageLoadsAsACopyOrReportsTheFailure) {
  alignas(8) uint8_t abStorage[24] = {};
  SVariant variant{};
  variant.nType = 3;
  variant.abValue[0] = 42;
  std::memcpy(abStorage + 1, &variant, sizeof variant);
  CAutomation automation;
  InstallAutomationSupport(&automation);
  CStackEntry slot{};
  slot.SetEmpty();
  ASSERT_TRUE(bLoadRaw(&slot, abStorage + 1, 71));
  EXPECT_EQ(slot.nCode(), 71);
  EXPECT_EQ(slot.m_nOwns, 1);
  const auto* pCopy = static_cast<const SVariant*>(slot.pPointer());
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(static_cast<const void*>(pCopy), static_cast<const void*>(abStorage + 1));
  EXPECT_EQ(pCopy->abValue[0], 42);
  slot.Clear(nullptr);
  EXPECT_EQ(automation.cleared, std::vector<uint16_t>{3});

  automation.nCopyResult = int32_t(0x80020005u);
  for (IAutomationSupport* pSupport : {static_cast<IAutomationSupport*>(&automation),
                                       static_cast<IAutomationSupport*>(nullptr)}) {
    InstallAutomationSupport(pSupport);
    CXError error;
    CStackEntry refused{};
    refused.SetEmpty();
    EXPECT_FALSE(bLoadRaw(&refused, abStorage + 1, 71, nullptr, &error));
    EXPECT_EQ(error.nCode, 2211);
    EXPECT_EQ(refused.nCode(), 0);
  }
  InstallAutomationSupport(nullptr);
}

}  // namespace
