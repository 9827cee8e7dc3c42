// The declared variables a frame binds without an argument start at their
// type's default: dates and times at the clock's date and time, class
// variables held by value with an instance of their own. Bound from an
// argument, a class parameter held by value gets a copy and an enumeration
// or combination takes the text that names its value.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/builtins/combinations/CombinationTypes.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// 29 February 2024, 13:45:02.123.
SDateTime FixedNow() noexcept { return SDateTime{{29, 2, 2024}, ((13 * 60 + 45) * 60 + 2) * 1000 + 123}; }

// Each test gets a fresh frame and error, because gtest builds a new fixture object per test.
// Variables bound by one test pile up in the same frame, and the pointers pBind returns lead into
// that frame, so they are used only before frame.Release.
class VariableFrameDefaults : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultValueClock(FixedNow); }
  // Passing null takes the fixed clock out again, so that it does not stay in force for tests that
  // run later.
  void TearDown() override { SetDefaultValueClock(nullptr); }

  // Binds a declared variable of the type (from the argument when given).
  CVariable* pBind(CValueType type, const CStackEntry* pArgument = nullptr) {
    SCodeVariable declaration;
    declaration.pszName = u"v";
    declaration.type = type;
    declaration.nStorageSize = type.nStorageSize();
    EXPECT_TRUE(frame.bBind(declaration, pArgument, nullptr, &error)) << error.nCode;
    // The helper releases the type it was handed, which is why callers pass a temporary such as
    // order.Type(37) and do not release it themselves.
    declaration.type.Release();
    // A new variable is added at the end, so the one just bound is at nCount() - 1.
    return frame.pAt(frame.nCount() - 1);
  }

  CVariableFrame frame;
  CXError error;
};

// Here n counts UTF-16 units, not bytes, hence the copy of 2 * n. The length is given because the
// stored digits are read without relying on a terminator.
std::u16string Wide(const void* p, size_t n) {
  std::u16string text(n, u'\0');
  std::memcpy(text.data(), p, 2 * n);
  return text;
}

TEST_F(VariableFrameDefaults, DatesAndTimesStartAtTheClock) {
  // The date is stored as eight digits, year first, and the time as nine: 13:45:02.123 gives
  // 134502123.
  EXPECT_EQ(Wide(pBind(CValueType(24, 0))->m_pStorage, 8), u"20240229");
  EXPECT_EQ(Wide(pBind(CValueType(25, 0))->m_pStorage, 9), u"134502123");
  // Type 26 is compared as a binary SDateTime instead of digits; its time is a count of
  // milliseconds, here 49502123.
  SDateTime stored;
  std::memcpy(&stored, pBind(CValueType(26, 0))->m_pStorage, sizeof stored);
  EXPECT_EQ(stored.date.nYear, 2024);
  EXPECT_EQ(stored.nTimeMs, FixedNow().nTimeMs);
  // Starting from -1 shows that the zero comes from the variable's storage and not from this
  // local.
  int32_t n = -1;
  std::memcpy(&n, pBind(CValueType(8, 0))->m_pStorage, 4);
  EXPECT_EQ(n, 0) << "an integer starts at zero";
}

TEST_F(VariableFrameDefaults, AnArgumentTakesThePlaceOfTheDefault) {
  CRefString text;
  // The date differs from the clock's 20240229, so a default left in place would be noticed.
  text.nAssignWideZ(u"20200101");
  CStackEntry argument{};
  argument.SetString(text);
  CVariable* pDate = pBind(CValueType(24, 0), &argument);
  EXPECT_EQ(Wide(pDate->m_pStorage, 8), u"20200101");
  argument.Clear(nullptr);
}

TEST_F(VariableFrameDefaults, AClassVariableHeldByValueStartsWithAnInstanceOfItsOwn) {
  composite::SClass order(u"Order", 1);
  // Types 37 and 4133 differ by 4096, a single bit; with it the variable refers to an instance and
  // starts with none.
  CVariable* pByValue = pBind(order.Type(37));
  CInstance* pInstance = CObjectSlot(pByValue->m_pStorage).pInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->pDescription(), order.p);
  CVariable* pReference = pBind(order.Type(4133));
  EXPECT_EQ(CObjectSlot(pReference->m_pStorage).pInstance(), nullptr) << "a reference starts empty";
  frame.Release(nullptr);
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0) << "the instance goes with the frame";
}

TEST_F(VariableFrameDefaults, AClassParameterHeldByValueGetsOneCopyOfItsArgument) {
  composite::SClass order(u"Order", 1);
  // The value 42 written into the source's data tells a true copy from a newly made instance.
  CInstance* pSource = CInstance::pCreate(order.p, nullptr, u"s", nullptr);
  *reinterpret_cast<int32_t*>(pSource->pDataBase() + order.p->nDataDisplacement()) = 42;
  composite::SEntry argument;
  SetInstanceEntry(&argument.e, pSource, nullptr);
  // This gives up the creator's hold only. The instance lives on through the argument entry, so
  // pSource can still be compared below.
  CInstance::Release(pSource, 0, nullptr, nullptr);  // the argument keeps it
  CInstance* pCopy = CObjectSlot(pBind(order.Type(37), &argument.e)->m_pStorage).pInstance();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pSource) << "the parameter holds a copy";
  EXPECT_EQ(*reinterpret_cast<int32_t*>(pCopy->pDataBase() + order.p->nDataDisplacement()), 42);
  // The source and its copy make 2. A default instance made first and then left behind by the copy
  // would make 3.
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 2) << "one instance for the parameter, none more";
  frame.Release(nullptr);
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 1) << "the argument's instance is left to its owner";
}

}  // namespace

namespace {

// A text given to an enumeration or combination parameter names its value,
// as it does when assigned; a name the type does not have is refused.
class NoBaseEnumerations : public IEnumerationSource {
 public:
  // Answers each lookup with null, which suffices because the enumeration built below has no base
  // to look up.
  CEnumeration* pEnumerationAt(int32_t) noexcept override { return nullptr; }
};

// Runs the same two names through an enumeration and a combination type. Green must bind and read
// back as Green; Blue, which neither set has, must make the bind fail.
TEST_F(VariableFrameDefaults, ATextNamesTheValueOfAnEnumerationParameter) {
  NoBaseEnumerations bases;
  SEnumMemberDef definitions[2];
  CEnumeration colours{u"Set", 0, false};
  // Unlike colours, which ends with its scope, this type is created with new and ended by the
  // Release at the end of the test.
  CCombinationType* options = new CCombinationType(u"Set", nullptr);
  const char16_t* const names[] = {u"Red", u"Green"};
  for (size_t i = 0; i < 2; ++i) {
    definitions[i].name = names[i];
    ASSERT_TRUE(AddOwnMember(colours, definitions[i], bases));
    SCombinationComponent component;
    component.pItem = std::make_unique<CCombinationItemDesc>();
    component.pItem->name = names[i];
    options->Components().push_back(std::move(component));
  }
  for (const uint16_t nCode : {uint16_t(kVtEnumeration), uint16_t(kVtCombination)}) {
    const void* pSet = nCode == kVtEnumeration ? static_cast<const void*>(&colours) : options;
    // The second value is the address of the set, held in 32 bits, so the set must stay alive and
    // in place as long as the type is used.
    const CValueType type(nCode, uint32_t(reinterpret_cast<uintptr_t>(pSet)));
    SCodeVariable declaration;
    declaration.pszName = u"v";
    declaration.type = type;
    declaration.nTypeCode = nCode;
    declaration.nStorageSize = type.nStorageSize();
    for (const char16_t* name : {u"Green", u"Blue"}) {
      const bool bKnown = name[0] == u'G';
      SCOPED_TRACE(bKnown ? "a name of the set" : "a name it does not have");
      composite::SEntry argument;
      CRefString text;
      text.nAssignWideZ(name);
      argument.e.SetString(text);
      // The error is shared by all rounds; without the reset, the code left by a refused Blue
      // would show up in the message of a later round.
      error.Reset();
      EXPECT_EQ(frame.bBind(declaration, &argument.e, nullptr, &error), bKnown) << error.nCode;
      if (bKnown) {
        std::vector<std::u16string> found;
        // Only a successful bind adds a variable, so the last one in the frame is read only when
        // the name is known.
        ASSERT_TRUE(pValueSetServices()->bValueNames(static_cast<uint8_t*>(frame.pAt(frame.nCount() - 1)->m_pStorage),
                                                     type, &found));
        EXPECT_EQ(found, std::vector<std::u16string>{u"Green"});
      }
    }
    // The bound variables go before the set that their type points to, which is released after the
    // loop.
    frame.Release(nullptr);
  }
  options->ClearCachedSets();
  options->Release();
}

}  // namespace
