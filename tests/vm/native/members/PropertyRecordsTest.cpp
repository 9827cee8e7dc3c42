// Properties of the current object through a property access record: the
// accessor looked up once per class part and kept in the record, the
// getter's result left on top, the setter taking the value, the errors, and
// the current object given back.
#include "vm/native/members/PropertyRecords.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/classes/Instance.h"

namespace {

using sourcetest::SProcedureSpec;

constexpr uint32_t kGaugeElement = 50;
constexpr uint32_t kDialElement = 52;  // a class derived from Gauge
constexpr uint32_t kLevelGetter = 11;  // answers 42
constexpr uint32_t kLevelSetter = 12;  // accepts 1 only
constexpr uint32_t kGhostGetter = 13;  // a getter whose code the store lacks

SProcedureSpec Accessor(uint32_t nCode, std::string text, uint8_t nParameters) {
  SProcedureSpec spec = sourcetest::Procedure(u"Level", u"Gauge", kGaugeElement, std::move(text), nParameters);
  spec.nCodeId = nCode;
  return spec;
}

void AddAccessor(CClassDescription* pClass, const std::u16string& name, uint32_t nCode, uint32_t nKind) {
  testclasses::AddMethod(pClass, name, nCode)->nKindWord = nKind;
}

class PropertyRecordsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Accessor(kLevelGetter, "OP_PUSH_INT32 42\nOP_RETURN_VALUE\n", 0));
    project.Add(Accessor(kLevelSetter, "OP_PUSH_LOCAL_INT32 0\nOP_SERVICE b:50 d:1 d:8 d:0\nOP_RETURN\n", 1));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    gauge = testclasses::NewClass(u"Gauge");
    gauge->m_nCodeId = kGaugeElement;
    AddAccessor(gauge, u"Level", kLevelGetter, kPropertyReadKind);
    AddAccessor(gauge, u"Level", kLevelSetter, kPropertyWriteKind);
    AddAccessor(gauge, u"Fixed", kLevelGetter, kPropertyReadKind);
    AddAccessor(gauge, u"Ghost", kGhostGetter, kPropertyReadKind);
    testclasses::Finish(gauge);
    dial = testclasses::NewClass(u"Dial", {gauge});
    dial->m_nCodeId = kDialElement;
    testclasses::Finish(dial);
  }
  void TearDown() override {
    h.context.PopN(h.context.nStackDepth());
    testclasses::Free({dial, gauge});
    CRaisedErrorsTest::TearDown();
  }
  // Makes the instance the current object with a count of its own.
  void SetCurrent(CInstance* pInstance) {
    h.context.m_CurrentObject = {kHolderInstanceReference, pInstance, nullptr, nullptr};
    TakeObjectReference(h.context.m_CurrentObject);
  }

  sourcetest::CProcedureProject project;
  CInterpreterHarness h;
  CClassDescription* gauge = nullptr;
  CClassDescription* dial = nullptr;
};

TEST_F(PropertyRecordsTest, GettersRunOnTheCurrentObject) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    bool bDone;
    int32_t nError;
  } const cases[] = {
      {"declared by the class", u"Level", true, 0},
      {"other case", u"LEVEL", true, 0},
      {"no such property", u"Width", false, int32_t(kErrNoPropertyMember)},
      {"getter without code", u"Ghost", false, int32_t(kErrPropertyReadRefused)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    CInstance* pInstance = CInstance::pNew(gauge);
    SetCurrent(pInstance);
    SPropertyAccessRecord record;
    record.pszName = c.pszName;
    EXPECT_EQ(CallPropertyGetterByRecord(&h.context, &record, 0), c.bDone);
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    EXPECT_EQ(h.context.nStackDepth(), c.bDone ? 1u : 0u);
    if (c.bDone) EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 42);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    h.context.PopN(h.context.nStackDepth());
  }
}

TEST_F(PropertyRecordsTest, TheRecordKeepsTheAccessorPerClassPart) {
  SPropertyAccessRecord record;
  record.pszName = u"Level";
  CInstance* pGauge = CInstance::pNew(gauge);
  CInstance* pDial = CInstance::pNew(dial);
  SetCurrent(pGauge);
  ASSERT_TRUE(CallPropertyGetterByRecord(&h.context, &record, 0));
  EXPECT_EQ(record.pGetterFoundFor, gauge);
  EXPECT_EQ(record.getter.pClass, gauge);
  // A record whose kept accessor names no code would fail if it were used
  // again for another class part: it is looked up afresh.
  record.getter.nCodeId = kGhostGetter;
  SetCurrent(pDial);
  ASSERT_TRUE(CallPropertyGetterByRecord(&h.context, &record, 0));
  EXPECT_EQ(record.pGetterFoundFor, dial);
  // For the same part the kept accessor is used as it stands.
  record.getter.nCodeId = kGhostGetter;
  SetCurrent(pDial);
  EXPECT_FALSE(CallPropertyGetterByRecord(&h.context, &record, 0));
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrPropertyReadRefused));
  EXPECT_EQ(h.context.nStackDepth(), 2u);  // the two results
  for (CInstance* p : {pGauge, pDial}) {
    EXPECT_EQ(p->nObjectCount(), 1);
    CInstance::Release(p, 0, nullptr, nullptr);
  }
}

TEST_F(PropertyRecordsTest, SettersTakeTheValueOnTop) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    int32_t nValue;
    bool bDone;
  } const cases[] = {
      {"accepted value", u"Level", 1, true},
      {"property without setter", u"Fixed", 1, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    CInstance* pInstance = CInstance::pNew(dial);
    SetCurrent(pInstance);
    h.context.bPushInt32(c.nValue, nullptr);
    SPropertyAccessRecord record;
    record.pszName = c.pszName;
    EXPECT_EQ(CallPropertySetterByRecord(&h.context, &record, 0), c.bDone);
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the write consumes the value";
    if (c.bDone) {
      EXPECT_EQ(record.pSetterFoundFor, dial);
    } else {
      EXPECT_TRUE(h.context.m_clError.bIsError());
    }
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    h.context.PopN(h.context.nStackDepth());
  }
}

}  // namespace
