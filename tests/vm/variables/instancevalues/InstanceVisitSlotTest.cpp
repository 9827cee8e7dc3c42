// The value visit of an instance: a usable instance reaches the visitor's
// instance slot, a value-wrapping one its wrapped-instance slot, and what
// those slots leave is told to the plain value slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"

using namespace testclasses;

namespace {

// Writes the slots into one string in the order they are called: "12," and "13," for the two
// instance slots, "0" for the plain value. "12,0" thus means that the instance slot ran first and
// left the value to the plain slot. The string is not reset between visits, so each visit needs
// its own log.
struct SSlotLog final : IVariableVisitor {
  bool bVisitValue(const char16_t*, IVariable* pValue, void* pArgument) noexcept override {
    calls += "0";
    valueSeen = pValue;
    argumentSeen = pArgument;
    return valueAnswer;
  }
  int32_t nVisitInstance(CInstance& instance, CClassDescription& description, void* pArgument) noexcept override {
    return nTell("12,", instance, description, pArgument);
  }
  int32_t nVisitWrapped(CInstance& instance, CClassDescription& description, void* pArgument) noexcept override {
    return nTell("13,", instance, description, pArgument);
  }
  // Both instance slots end here and differ just in their code. argumentSeen is shared with the
  // plain value slot, so after a visit it holds the argument of the last call.
  int32_t nTell(const char* pszSlot, CInstance& instance, CClassDescription& description, void* pArgument) noexcept {
    calls += pszSlot;
    instanceSeen = &instance;
    classSeen = &description;
    argumentSeen = pArgument;
    return slotAnswer;
  }

  std::string calls;
  IVariable* valueSeen = nullptr;
  CInstance* instanceSeen = nullptr;
  CClassDescription* classSeen = nullptr;
  void* argumentSeen = nullptr;
  int32_t slotAnswer = kVisitorNotHandled;
  bool valueAnswer = true;
};

// One row sets the two answers of the log and gives the expected result of bVisit with the
// expected calls. In the rows where the instance slot settles the visit, valueAnswer is the
// opposite of visited, so a result wrongly taken from the plain slot would fail the row.
struct SCase {
  int32_t slotAnswer;
  bool valueAnswer;
  bool visited;
  const char* calls;
};

class InstanceVisitSlot : public ::testing::Test {
 protected:
  CClassDescription* Class(const std::u16string& name, int32_t component = -1, int32_t type = -1) {
    CClassDescription* d = NewClass(name);
    Finish(d);
    // Set after Finish, so that the indexes chosen by the test are the ones the class keeps for
    // the visit. The list below lets TearDown free the class, and Check has released its instance
    // by then.
    d->m_nOwnerComponent = component;
    d->m_nTypeIndex = type;
    classes.push_back(d);
    return d;
  }
  void TearDown() override { Free(classes); }

  void Check(CClassDescription* description, const std::vector<SCase>& cases) {
    // One instance serves all rows, so a row also shows that the visits before it left the
    // instance usable. A null instance ends Check here, before anything uses it.
    CInstance* instance = CInstance::pNew(description);
    ASSERT_NE(instance, nullptr);
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "slot answer " << c.slotAnswer << ", value answer " << c.valueAnswer);
      SSlotLog log;
      log.slotAnswer = c.slotAnswer;
      log.valueAnswer = c.valueAnswer;
      int argument = 0;
      EXPECT_EQ(instance->bVisit(&log, &argument), c.visited);
      EXPECT_EQ(log.calls, c.calls);
      // These hold for each row, since even a visit that ends in the plain slot passes through an
      // instance slot first.
      EXPECT_EQ(log.instanceSeen, instance);
      EXPECT_EQ(log.classSeen, description);
      EXPECT_EQ(log.argumentSeen, &argument);
      // The instance codes end in a comma, so a last character of 0 can come just from the plain
      // slot. In the other rows valueSeen was not set and is not compared.
      if (log.calls.back() == '0') {
        EXPECT_EQ(log.valueSeen, static_cast<IVariable*>(instance));
      }
    }
    CInstance::Release(instance, 0, nullptr, nullptr);
  }

  std::vector<CClassDescription*> classes;
};

TEST_F(InstanceVisitSlot, UsableInstanceGoesToTheInstanceSlot) {
  Check(Class(u"Client"), {
                              {kVisitorDone, false, true, "12,"},
                              {kVisitorNotHandled, true, true, "12,0"},
                              {kVisitorNotHandled, false, false, "12,0"},
                              {kVisitorFailed, true, false, "12,"},
                              {kVisitorStop, true, false, "12,"},
                          });
}

// This class has owner component 0 and type index 9, where the one above keeps -1 for both.
// Besides the slot, the answer to kVisitorStop differs: bVisit gives false for the usable instance
// and true here.
TEST_F(InstanceVisitSlot, ValueWrappingInstanceGoesToTheWrappedSlot) {
  // 3 skips the instance: the visit goes on.
  Check(Class(u"MembreVariant", 0, 9), {
                                           {kVisitorDone, false, true, "13,"},
                                           {kVisitorNotHandled, true, true, "13,0"},
                                           {kVisitorNotHandled, false, false, "13,0"},
                                           {kVisitorStop, false, true, "13,"},
                                           {kVisitorFailed, true, false, "13,"},
                                       });
}

}  // namespace
