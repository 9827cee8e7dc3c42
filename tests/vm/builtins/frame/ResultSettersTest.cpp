#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectResult.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/instancevalues/ObjectBaseDefaults.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/VmTypeInstance.h"

namespace {

class ResultSettersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override {
    while (context.nStackDepth()) {
      --context.m_pStackTop;
      context.m_pStackTop->Clear(&context);
    }
  }
  // The result entry and two arguments above it.
  CStackEntry& PushCall() {
    EXPECT_TRUE(context.bPushEmpty(nullptr));
    EXPECT_TRUE(context.bPushInt32(1, nullptr));
    EXPECT_TRUE(context.bPushString(u"argument", nullptr));
    return context.m_pStackTop[-3];
  }
  CExecContext context;
};

TEST_F(ResultSettersTest, EachResultCodeLandsInTheEntryBelowTheArguments) {
  const int32_t truth = 7, number = -5;
  const int64_t wide = int64_t(1) << 40;
  const double real = 2.5;
  struct SCase {
    uint32_t code;
    const void* value;
    size_t bytes;
  };
  const SCase cases[] = {{1, &truth, 0}, {8, &number, 4}, {9, &wide, 8}, {12, &real, 8}, {27, &wide, 8}};
  for (const SCase& c : cases) {
    CStackEntry& result = PushCall();
    ASSERT_TRUE(context.SetStackValue(2, c.value, c.code)) << c.code;
    EXPECT_EQ(result.nCode(), c.code);
    if (c.code == 1) {
      EXPECT_EQ(result.Get<int32_t>(), 1);
    }
    if (c.bytes) {
      EXPECT_EQ(std::memcmp(result.pValue(), c.value, c.bytes), 0) << c.code;
    }
    EXPECT_EQ(context.m_pStackTop[-1].nCode(), 16) << "the arguments stay as they were";
    TearDown();
  }
}

TEST_F(ResultSettersTest, TextsTakeTheirOwnReferenceAndReplaceAnOwnedResult) {
  CStackEntry& result = PushCall();
  CRefString first, second;
  first.nAssignWideZ(u"first");
  second.nAssignWideZ(u"second");
  ASSERT_TRUE(context.SetStackValue(2, &first, 16));
  ASSERT_TRUE(context.SetStackValue(2, &second, 16));
  EXPECT_EQ(result.nCode(), 16);
  CRefString read;
  result.nToRefString(&read, 0);
  EXPECT_EQ(std::u16string(read.pszGet()), u"second");
}

TEST_F(ResultSettersTest, CodesWithoutStoredFormStoreNothing) {
  CStackEntry& result = PushCall();
  const int32_t value = 3;
  for (uint32_t code : {0u, 75u, 140u}) EXPECT_FALSE(context.SetStackValue(2, &value, code)) << code;
  EXPECT_FALSE(context.SetStackValue(2, nullptr, 8));
  EXPECT_EQ(result.nCode(), 0);
}

TEST_F(ResultSettersTest, AnAccessRecordReceivesTheValueInItsSlot) {
  CStackEntry slot;
  slot.SetEmpty();
  SAccessRecord access{&slot, 0, &context};
  const int32_t value = 42;
  ASSERT_TRUE(access.pContext->SetAccessValue(&access, &value, 8));
  EXPECT_EQ(slot.nCode(), 8);
  EXPECT_EQ(slot.Get<int32_t>(), 42);
  SAccessRecord empty{nullptr, 0, &context};
  EXPECT_FALSE(context.SetAccessValue(&empty, &value, 8));
}

// What a component reaches through the context's table: a component's
// string result (121) arrives as a text, the other codes as SetAccessValue
// stores them.
TEST_F(ResultSettersTest, AComponentHandsItsResultBackThroughTheTable) {
  CStackEntry slot;
  slot.SetEmpty();
  SAccessRecord access{&slot, 0, &context};
  IExecContext* table = access.pContext;
  CRefString text;
  text.nAssignWide(u"entry.txt", 9);
  ASSERT_TRUE(table->SetCallResult(&access, &text, 121));
  EXPECT_EQ(slot.nCode(), kTypeString);
  const int64_t size = int64_t(1) << 40;
  ASSERT_TRUE(table->SetCallResult(&access, &size, kTypeInt64));
  EXPECT_EQ(slot.Get<int64_t>(), size);
  // A date-time: day, month, year, milliseconds since midnight.
  const uint8_t date[8] = {31, 12, 0xE3, 0x07, 0x10, 0x27, 0, 0};
  ASSERT_TRUE(table->SetCallResult(&access, date, kTypeDateTime));
  EXPECT_EQ(slot.nCode(), kTypeDateTime);
  EXPECT_EQ(std::memcmp(slot.m_abValue, date, sizeof date), 0);
  EXPECT_FALSE(table->SetCallResult(&access, &size, 0));
  SAccessRecord empty{nullptr, 0, &context};
  EXPECT_FALSE(table->SetCallResult(&empty, &size, kTypeInt64));
}

// An object of none of the kinds a result can hold.
class CForeignObject final : public CObjectBaseDefaults {
 public:
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  IElement* pGetElementRef() noexcept override { return nullptr; }
  void* pGetOwnerObject() noexcept override { return nullptr; }
  const void* pGetStaticTypeInfo() noexcept override { return &nRefs; }
  void* pGetOuter() noexcept override { return nullptr; }
  void SetOuter(void*) noexcept override {}
  IObjectBase* pObjectQuery11() noexcept override { return nullptr; }
  bool bCopyContent(IObjectBase*) noexcept override { return false; }
  int32_t nRefs = 1;
};

// A variant host that cannot make the instance standing for a node: with
// an error of its own (nError) or none (0).
class CRefusingHost final : public IVariantHost {
 public:
  explicit CRefusingHost(uint32_t nError) noexcept : m_nError(nError) {}
  CInstance* pInstanceForNode(CVariantMember&, CExecContext*, CXError* pError) noexcept override {
    if (m_nError) SetVmError(pError, m_nError);
    return nullptr;
  }
  IElement* pFindMember(const CTypedValue&, std::u16string_view, bool*, CExecContext*, CXError*) noexcept override {
    return nullptr;
  }

 private:
  uint32_t m_nError;
};

// An object result (111) is stored only when it can be held: a machine
// object with a count of its own, no object as the null object. A foreign
// object, or a variant member no instance can stand for, fails with its
// error (the host's own, else 1053) and leaves the null object; through the
// access record's setter the error is the context's, through a method's
// object result it is the method's.
TEST_F(ResultSettersTest, AnObjectThatCannotBeHeldFailsWithItsError) {
  CApiDescription* machineObject = CApiDescription::pCreate();
  ASSERT_NE(machineObject, nullptr);
  CForeignObject foreign;
  CVariantMember* member = CVariantMember::pNewRoot();
  ASSERT_NE(member, nullptr);
  CRefusingHost withError(kErrCannotAdopt), silent(0);
  IVariantHost* installed = pVariantHost();
  enum EHost { kNoHost, kWithError, kSilent };
  const struct {
    const char* label;
    IObjectBase* object;
    EHost host;
    bool bStored;
    uint32_t error;
  } cases[] = {
      {"no object", nullptr, kNoHost, true, 0},
      {"a machine object", machineObject, kNoHost, true, 0},
      {"a foreign object", &foreign, kNoHost, false, kErrNotAssignableType},
      {"a member, no host", member->pObject(), kNoHost, false, kErrNotAssignableType},
      {"a member, the host's error", member->pObject(), kWithError, false, kErrCannotAdopt},
      {"a member, the host silent", member->pObject(), kSilent, false, kErrNotAssignableType},
  };
  for (const bool bThroughMethod : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (bThroughMethod ? ", method result" : ", access setter"));
      SetVariantHost(c.host == kWithError ? &withError : c.host == kSilent ? &silent : nullptr);
      CStackEntry slot;
      slot.SetEmpty();
      SAccessRecord access{&slot, 0, &context};
      CXError methodError;
      context.m_clError.Reset();
      IObjectBase* object = c.object;
      const bool bStored = bThroughMethod ? bGiveObjectResult(&access, object, &methodError)
                                          : context.SetAccessValue(&access, &object, kTypeTypeValue);
      SetVariantHost(installed);
      EXPECT_EQ(bStored, c.bStored);
      const CXError& reported = bThroughMethod ? methodError : context.m_clError;
      EXPECT_EQ(reported.bIsError(), c.error != 0);
      if (c.error) {
        EXPECT_EQ(uint32_t(reported.nCode), c.error);
      }
      if (bThroughMethod) {
        EXPECT_FALSE(context.m_clError.bIsError()) << "the context's error is left alone";
      }
      if (c.object == machineObject) {
        EXPECT_EQ(CVmTypeInstance::pElementOfSlot(slot), static_cast<IElement*>(machineObject));
        EXPECT_EQ(machineObject->nRefCount(), 2);
      } else {
        EXPECT_EQ(slot.nCode(), kTypeTypeValue) << "the null object";
        EXPECT_EQ(slot.pPointer(), nullptr);
      }
      slot.Clear(&context);
    }
  }
  EXPECT_EQ(machineObject->Release(), 0);
  EXPECT_EQ(foreign.nRefs, 1);
  EXPECT_EQ(member->Release(), 0);
}

}  // namespace
