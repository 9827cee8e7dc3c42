// Properties of class instances read and written through their accessor
// procedures by the service instruction in assembled code, on the current
// object: the accessor found in the class or its bases, the value handed
// over, the errors, and the current object given back.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/instances/AttachedInstances.h"
#include "vm/interpreter/calls/PropertyCalls.h"
#include "vm/types/classes/Instance.h"

namespace {

using sourcetest::SProcedureSpec;

constexpr uint32_t kGaugeElement = 50;
constexpr uint32_t kDialElement = 52;  // a class derived from Gauge
constexpr uint32_t kLevelGetter = 11;  // 40 plus the number of instances attached to its object
constexpr uint32_t kLevelSetter = 12;  // accepts 1 only: any other value reaches an empty jump entry
constexpr uint32_t kGhostGetter = 13;  // a getter whose code the store lacks
constexpr uint16_t kObjectReference = 111;

SProcedureSpec Accessor(uint32_t nCode, std::string text, uint8_t nParameters) {
  SProcedureSpec spec = sourcetest::Procedure(u"Level", u"Gauge", kGaugeElement, std::move(text), nParameters);
  spec.nCodeId = nCode;
  return spec;
}

void AddAccessor(CClassDescription* pClass, const std::u16string& name, uint32_t nCode, uint32_t nKind) {
  testclasses::AddMethod(pClass, name, nCode)->nKindWord = nKind;
}

// The operands of the read and write forms up to the flags word.
std::string Plain(const std::string& name) { return " t:\"" + name + "\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0"; }
std::string Qualified(const std::string& qualifier, const std::string& name) {
  return " t:\"" + qualifier + "\" d:0 t:\"" + name + "\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0";
}

class PropertyCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Accessor(kLevelGetter, "OP_SERVICE b:84\nOP_PUSH_INT32 40\nOP_ADD_INT\nOP_RETURN_VALUE\n", 0));
    project.Add(Accessor(kLevelSetter, "OP_PUSH_LOCAL_INT32 0\nOP_SERVICE b:50 d:1 d:8 d:0\nOP_RETURN\n", 1));
    ASSERT_TRUE(project.bBuild());
    gauge = testclasses::NewClass(u"Gauge");
    gauge->m_nCodeId = kGaugeElement;
    AddAccessor(gauge, u"Level", kLevelGetter, kPropertyReadKind);
    AddAccessor(gauge, u"Level", kLevelSetter, kPropertyWriteKind);
    AddAccessor(gauge, u"Fixed", kLevelGetter, kPropertyReadKind);
    AddAccessor(gauge, u"Ghost", kGhostGetter, kPropertyReadKind);
    testclasses::AddMethod(gauge, u"Plain", kLevelGetter);  // a method, no accessor
    testclasses::Finish(gauge);
    dial = testclasses::NewClass(u"Dial", {gauge});
    dial->m_nCodeId = kDialElement;
    testclasses::Finish(dial);
  }
  void TearDown() override {
    testclasses::Free({dial, gauge});
    CRaisedErrorsTest::TearDown();
  }
  // Runs the text with the instance in local 0, the current object set
  // from it first; answers the result (-1 when the run failed).
  int32_t nRun(CInstance* pInstance, const std::string& text) {
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    project.Attach(h.context);
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + text, 600);
    const bool bDone = h.bRun();
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    return bDone ? h.result.Get<int32_t>() : -1;
  }

  sourcetest::CProcedureProject project;
  CClassDescription* gauge = nullptr;
  CClassDescription* dial = nullptr;
};

TEST_F(PropertyCallsTest, ReadsRunTheGetterOnTheObject) {
  struct SCase {
    const char* pszWhat;
    bool bDerived;
    std::string operands;
    int32_t nResult;  // -1: raised
    int32_t nError;
  } const cases[] = {
      {"own class", false, "b:54" + Plain("Level"), 42, 0},
      {"other case", false, "b:54" + Plain("LEVEL"), 42, 0},
      {"declared by the base class", true, "b:54" + Plain("Level"), 42, 0},
      {"qualified by the base class", true, "b:71" + Qualified("Gauge", "Level"), 42, 0},
      {"no such property", false, "b:54" + Plain("Width"), -1, 2422},
      {"a method that is no accessor", false, "b:54" + Plain("Plain"), -1, 2422},
      {"getter without code", false, "b:54" + Plain("Ghost"), -1, 2423},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInstance* pInstance = CInstance::pNew(c.bDerived ? dial : gauge);
    CInstance* pParts[2] = {CInstance::pNew(gauge), CInstance::pNew(gauge)};
    for (CInstance* pPart : pParts) ASSERT_TRUE(bAttachInstance(pInstance, pPart));
    EXPECT_EQ(nRun(pInstance, "OP_SERVICE " + c.operands + "\nOP_RETURN_VALUE\n"), c.nResult);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    for (CInstance* pPart : pParts) {
      EXPECT_EQ(pPart->nObjectCount(), 1);
      CInstance::Release(pPart, 0, nullptr, nullptr);
    }
  }
}

TEST_F(PropertyCallsTest, WritesHandTheValueToTheSetter) {
  struct SCase {
    const char* pszWhat;
    std::string operands;
    int32_t nValue;
    int32_t nError;
  } const cases[] = {
      {"accepted value", "b:55" + Plain("Level"), 1, 0},
      {"value the setter refuses", "b:55" + Plain("Level"), 2, 1148},
      {"qualified", "b:72" + Qualified("Gauge", "Level"), 1, 0},
      {"property without setter", "b:55" + Plain("Fixed"), 1, 2422},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInstance* pInstance = CInstance::pNew(dial);
    const int32_t nResult = nRun(pInstance, "OP_PUSH_INT32 " + std::to_string(c.nValue) + "\nOP_SERVICE " +
                                                c.operands + "\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n");
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (c.nError == 0) {
      EXPECT_EQ(nResult, 7) << "the write leaves nothing on the stack";
    }
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
}

}  // namespace
