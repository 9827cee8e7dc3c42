// Automation objects created into a local variable (one that keeps object
// handles) by the automation instruction's sub-operation 0, and into a
// global by sub-operation 1: the class name on top is popped, the variable
// holds the made object until it goes, and failures raise their error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

class CObjectDouble final : public IAutomationObject {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nCallByNumber(int32_t, CStackEntry*, int32_t, SAutomationCallError*) noexcept override { return 0; }
  int32_t nPropertyByNumber(int32_t, CStackEntry*, int32_t, int32_t, SAutomationCallError*) noexcept override {
    return 0;
  }
  int32_t nCallByName(const char16_t*, CStackEntry*, int32_t, const int32_t*, SAutomationCallError*) noexcept override {
    return 0;
  }
  int32_t nPropertyByName(const char16_t*, CStackEntry*, int32_t, const int32_t*,
                          SAutomationCallError*) noexcept override {
    return 0;
  }
  int32_t nRefs = 0;
};

// Makes the object for the class "Known.Class" only.
class CRoutinesDouble final : public IAutomationRoutines {
 public:
  bool bEnsureGate(CExecContext*, CXError*) noexcept override { return true; }
  IAutomationObject* pObjectOf(CExecContext*, CStackEntry*) noexcept override { return nullptr; }
  IAutomationObject* pCreateObject(CExecContext*, const char16_t* pszClass) noexcept override {
    asked = pszClass;
    if (asked != u"Known.Class") return nullptr;
    object.AddRef();
    return &object;
  }
  IAutomationObject* pControlObject(CExecContext*, const char16_t*) noexcept override { return nullptr; }
  bool bCallByNumber(CExecContext*, IAutomationObject*, int32_t, int32_t) noexcept override { return false; }
  bool bPropertyByNumber(CExecContext*, int32_t, bool) noexcept override { return false; }
  bool bCallByName(CExecContext*, IAutomationObject*, const char16_t*, int32_t, const int32_t*) noexcept override {
    return false;
  }
  bool bPropertyByName(CExecContext*, IAutomationObject*, const char16_t*, int32_t,
                       const int32_t*) noexcept override {
    return false;
  }
  CObjectDouble object;
  std::u16string asked;
};

class AutomationVariables : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    m_pSaved = pAutomationRoutines();
    InstallAutomationRoutines(&m_routines);
  }
  void TearDown() override {
    InstallAutomationRoutines(m_pSaved);
    CRaisedErrorsTest::TearDown();
  }
  void* pStored(const CInterpreterHarness& h) {
    void* p = nullptr;
    std::memcpy(&p, h.pLocalStorage(0), sizeof p);
    return p;
  }

  CRoutinesDouble m_routines;
  IAutomationRoutines* m_pSaved = nullptr;
};

TEST_F(AutomationVariables, TheObjectGoesIntoTheLocal) {
  {
    CInterpreterHarness h;
    h.AddLocal(kVtAutomation);
    h.Load("OP_PUSH_INT32 7\nOP_PUSH_TEXT t:\"Known.Class\" d:0\nOP_AUTOMATION b:0 w:0\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(pStored(h), static_cast<IValueInterface*>(&m_routines.object));
    EXPECT_EQ(m_routines.object.nRefs, 1) << "the variable holds the creation's reference";
    EXPECT_EQ(h.result.Get<int32_t>(), 7) << "the name slot is popped";
  }
  EXPECT_EQ(m_routines.object.nRefs, 0) << "the variable gives the object back when it goes";
}

TEST_F(AutomationVariables, FailuresPopTheNameAndAreRaised) {
  struct Case {
    const char* pszName;
    std::string name;
    int nLocal;
    int32_t nError;
  } cases[] = {
      {"no object of the class", "OP_PUSH_TEXT t:\"Other.Class\" d:0", 0, 2202},
      {"the name is no text", "OP_PUSH_EMPTY", 0, 2201},
      {"no such local", "OP_PUSH_TEXT t:\"Known.Class\" d:0", 1, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(kVtAutomation);
    h.Load("OP_PUSH_INT32 7\n" + c.name + "\nOP_AUTOMATION b:0 w:" + std::to_string(c.nLocal) +
               "\nOP_RETURN_VALUE",
           600);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(pStored(h), nullptr);
    EXPECT_EQ(m_routines.object.nRefs, 0);
  }
}

// Sub-operation 1 names a global of the running code: the global holds
// the object while the context lives; an index past the globals is 1001.
TEST_F(AutomationVariables, TheObjectGoesIntoTheGlobal) {
  struct Case {
    int nGlobal;
    int32_t nError;
    int32_t nRefsWhileRunning;
  } const cases[] = {{0, 0, 1}, {1, 1001, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nGlobal);
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      SCodeVariable declaration;
      declaration.pszName = u"gObject";
      declaration.type = CValueType(kVtAutomation, 0);
      declaration.nStorageSize = sizeof(void*);
      CXError error;
      ASSERT_TRUE(h.context.m_clDefaultInstance.frame.bBind(declaration, nullptr, &h.context, &error));
      h.Load("OP_PUSH_INT32 7\nOP_PUSH_TEXT t:\"Known.Class\" d:0\nOP_AUTOMATION b:1 w:" +
                 std::to_string(c.nGlobal) + "\nOP_RETURN_VALUE",
             600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (c.nError == 0) EXPECT_EQ(h.result.Get<int32_t>(), 7) << "the name slot is popped";
      EXPECT_EQ(m_routines.object.nRefs, c.nRefsWhileRunning);
    }
    EXPECT_EQ(m_routines.object.nRefs, 0) << "the global gives the object back when the context goes";
  }
}

}  // namespace
