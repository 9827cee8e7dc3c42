// Instances of native classes created by assembled byte code from the class
// identity (the native-class instruction's sub-operations 2 and 20), the
// constructor chosen by the arguments or named by the code, and the reset
// of their native objects; failures raise the creation's error.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/NativeClassDouble.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/slots/TypeObjects.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using nativeclass::CCountedClass;

class NativeInstances : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    ASSERT_TRUE(bRegisterClassIdentity(m_class.pDescription));
  }
  void TearDown() override {
    UnregisterClassIdentity(m_class.pDescription);
    CRaisedErrorsTest::TearDown();
  }
  // Runs "<arguments> OP_PUSH_INT32 n OP_NATIVE_CLASS <sub> ..." and
  // returns the code's result (the pushed instance).
  bool bCreate(CInterpreterHarness& h, const std::string& arguments, int nCount, uint32_t nClassId,
               int nSelector) {
    std::string code = "OP_PUSH_INT32 99\n" + arguments + "OP_PUSH_INT32 " + std::to_string(nCount) + "\n";
    code += nSelector < 0 ? "OP_NATIVE_CLASS b:2 d:" + std::to_string(nClassId) + " d:0\n"
                          : "OP_NATIVE_CLASS b:20 d:" + std::to_string(nClassId) + " d:0 b:" +
                                std::to_string(nSelector) + "\n";
    h.Load(code + "OP_RETURN_VALUE", 600);
    return h.bRun();
  }

  CCountedClass m_class{u"Counter", 14, 5};
};

constexpr uint32_t kIdentity = 14u << 24 | 5u;

TEST_F(NativeInstances, TheConstructorMakesTheNativeObject) {
  struct Case {
    const char* pszName;
    std::string arguments;
    int nCount;
    int nSelector;
    int32_t nValue;
  } cases[] = {
      {"no argument, by the arguments", "", 0, -1, 0},
      {"one argument, by the arguments", "OP_PUSH_INT32 5\n", 1, -1, 5},
      {"one argument, named constructor", "OP_PUSH_INT32 7\n", 1, 1, 7},
      {"no argument, named constructor", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    ASSERT_TRUE(bCreate(h, c.arguments, c.nCount, kIdentity, c.nSelector)) << gRaised.nCode;
    CInstance* pInstance = h.result.pGetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->pDescription(), m_class.pDescription);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the result slot holds the only count";
    ASSERT_NE(m_class.pObjectOf(pInstance), nullptr);
    EXPECT_EQ(*m_class.pObjectOf(pInstance), c.nValue);
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the arguments and the slot below them are popped";
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(m_class.nLiveObjects(), 0);
}

TEST_F(NativeInstances, FailuresAreRaised) {
  struct Case {
    const char* pszName;
    std::string arguments;
    int nCount;
    uint32_t nClassId;
    int nSelector;
    bool bInstantiable;
    int32_t nError;
  } cases[] = {
      {"unknown identity", "", 0, kIdentity + 1, -1, true, 3309},
      {"class cannot be instantiated", "", 0, kIdentity, -1, false, 3309},
      {"no constructor takes two arguments", "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\n", 2, kIdentity, -1, true, 1037},
      {"selector past the constructors", "", 0, kIdentity, 2, true, 1037},
      {"named constructor one argument short", "", 0, kIdentity, 1, true, 1037},
      {"named constructor one argument too many", "OP_PUSH_INT32 1\n", 1, kIdentity, 0, true, 1037},
      {"the constructor fails", "OP_PUSH_INT32 -1\n", 1, kIdentity, -1, true, 1021},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    m_class.bCanCreate = c.bInstantiable;
    CInterpreterHarness h;
    EXPECT_FALSE(bCreate(h, c.arguments, c.nCount, c.nClassId, c.nSelector));
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(m_class.nLiveObjects(), 0);
  }
}

// With no count of the code's own on the stack (only the run's result
// slot, which holds a stored list), the creation is refused with 1001
// before it takes anything: the result slot is neither read as the count
// nor dropped, and the run gives back the list it holds (a dropped slot
// would leak it).
TEST_F(NativeInstances, NoCountOfTheCodesOwnIsRefusedBeforeASlotIsTaken) {
  const struct {
    const char* pszName;
    std::string instruction;
  } cases[] = {
      {"pushed, by the arguments", "OP_NATIVE_CLASS b:2 d:" + std::to_string(kIdentity) + " d:0\n"},
      {"pushed, named constructor", "OP_NATIVE_CLASS b:20 d:" + std::to_string(kIdentity) + " d:0 b:0\n"},
      {"into a local", "OP_NATIVE_CLASS b:1 w:0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_MAKE_LIST_146 2\nOP_SET_RESULT\n" + c.instruction + "OP_RETURN", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, 1001);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(m_class.nLiveObjects(), 0);
    h.result.Clear(&h.context);
  }
}

// Sub-operations 1 and 19 (a local by number), 10 and 21 (the variable a
// reference on top designates): the instance goes into the object
// variable, which then holds its only count; the old one is released.
TEST_F(NativeInstances, ANewInstanceGoesIntoALocalVariable) {
  alignas(8) uint8_t storage[CObjectSlot::kSize + 4]{};
  InitObjectSlot(storage, 0);
  CValueType type(37, 0);
  type.SetDescription(m_class.pDescription);
  CVariable* pVariable = pAllocVariable(type, storage, nullptr, 0);
  for (const char* pszCreate : {"OP_NATIVE_CLASS b:1 w:0", "OP_NATIVE_CLASS b:19 b:1 w:0",
                                "OP_REF_LOCAL 0\nOP_NATIVE_CLASS b:10", "OP_REF_LOCAL 0\nOP_NATIVE_CLASS b:21 b:1"}) {
    SCOPED_TRACE(pszCreate);
    CInterpreterHarness h;
    h.AddLocal(8);
    h.Load(std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 6\nOP_PUSH_INT32 1\n") + pszCreate + "\nOP_RETURN", 600);
    h.code->SetLocal(0, pVariable);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    CInstance* pInstance = CObjectSlot(storage).pInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(*m_class.pObjectOf(pInstance), 6);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    EXPECT_EQ(m_class.nLiveObjects(), 1) << "the instance it replaced is gone";
  }
  ReleaseObjectSlot(storage, nullptr, nullptr);
  pVariable->Release();
  type.Release();
  EXPECT_EQ(m_class.nLiveObjects(), 0);
}

// Sub-operations 0 and 18 (a global by number): the instance goes into the
// global, which holds its only count until the context goes; a number past
// the globals is 1001 and makes nothing.
TEST_F(NativeInstances, ANewInstanceGoesIntoAGlobalVariable) {
  struct Case {
    const char* pszCreate;
    int32_t nError;
  } const cases[] = {
      {"OP_NATIVE_CLASS b:0 w:0", 0},
      {"OP_NATIVE_CLASS b:18 b:1 w:0", 0},
      {"OP_NATIVE_CLASS b:0 w:1", 1001},
      {"OP_NATIVE_CLASS b:18 b:1 w:1", 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszCreate);
    gRaised = SRaised{};
    {
      CInterpreterHarness h;
      SCodeVariable declaration;
      declaration.pszName = u"gCounter";
      declaration.type = CValueType(37, 0);
      declaration.type.SetDescription(m_class.pDescription);
      declaration.nStorageSize = CObjectSlot::kSize;
      CXError error;
      ASSERT_TRUE(h.context.m_clDefaultInstance.frame.bBind(declaration, nullptr, &h.context, &error));
      declaration.type.Release();  // the global keeps its own
      CVariable* pGlobal = h.context.m_clDefaultInstance.frame.pAt(0);
      h.Load(std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 6\nOP_PUSH_INT32 1\n") + c.pszCreate + "\nOP_RETURN", 600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      CInstance* pInstance = CObjectSlot(pGlobal->pGetData()).pInstance();
      if (c.nError == 0) {
        ASSERT_NE(pInstance, nullptr);
        EXPECT_EQ(*m_class.pObjectOf(pInstance), 6);
        EXPECT_EQ(pInstance->nObjectCount(), 1);
        EXPECT_EQ(m_class.nLiveObjects(), 1);
      } else {
        EXPECT_EQ(m_class.nLiveObjects(), 0);
      }
    }
    EXPECT_EQ(m_class.nLiveObjects(), 0) << "the global gives its instance back when the context goes";
  }
}

// Sub-operation 11: the type of the class's instances as a type object,
// which the slot gives back; an unknown identity is 3309 and pushes nothing.
TEST_F(NativeInstances, TheClassOfAnIdentityIsPushedAsAType) {
  struct Case {
    uint32_t nClassId;
    int32_t nError;
  } const cases[] = {{kIdentity, 0}, {kIdentity + 1, 3309}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nClassId);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_NATIVE_CLASS b:11 d:" + std::to_string(c.nClassId) + " d:0\nOP_RETURN_VALUE", 600);
    EXPECT_EQ(h.bRun(), c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    if (c.nError) continue;
    CTypeObject* pType = pTypeObjectOf(h.result);
    ASSERT_NE(pType, nullptr);
    EXPECT_EQ(pType->Type().nCode(), 37);
    EXPECT_EQ(pType->Type().pDescription(), static_cast<CKVUnknown*>(m_class.pDescription));
    h.result.Clear(&h.context);
  }
}

TEST_F(NativeInstances, ResetReinitialisesTheNativeObject) {
  CInterpreterHarness h;
  ASSERT_TRUE(bCreate(h, "OP_PUSH_INT32 5\n", 1, kIdentity, -1)) << gRaised.nCode;
  CInstance* pInstance = h.result.pGetInstance();
  CXError error;
  EXPECT_TRUE(bResetInstance(&h.context, pInstance, &error));
  EXPECT_EQ(*m_class.pObjectOf(pInstance), 0);
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "the guard gives its count back";

  *m_class.pObjectOf(pInstance) = nativeclass::kRefusesReset;
  EXPECT_FALSE(bResetInstance(&h.context, pInstance, &error));
  EXPECT_EQ(error.nCode, 1021);
  EXPECT_EQ(h.context.m_clError3.nLevel, kLevelNone) << "the status object is reset";

  // The instance's own reset goes through the class's function.
  InstallInstanceProcedures();
  *m_class.pObjectOf(pInstance) = 9;
  EXPECT_TRUE(pInstance->bReset(0, &h.context, &error));
  EXPECT_EQ(*m_class.pObjectOf(pInstance), 0);

  m_class.bResettable = false;
  EXPECT_FALSE(bResetInstance(&h.context, pInstance, &error));
  EXPECT_EQ(error.nCode, 3308);
  h.result.Clear(&h.context);
}

// Sub-operation 6: a static method of the class with the arguments below
// the count; the result slot stays only when the flags keep it.
TEST_F(NativeInstances, StaticMethodsAreCalledWithoutAnObject) {
  struct Case {
    const char* pszName;
    int32_t nFirst;
    uint32_t nClassId;
    uint32_t nFlags;
    int nMethod;
    bool bDone;
    int32_t nResult;  // the top after the call, or the raised error
    bool bOneShort = false;
  } cases[] = {
      {"result kept", 3, kIdentity, 2, 3, true, 7},
      {"result popped", 3, kIdentity, 0, 3, true, 99},
      {"the method fails", -1, kIdentity, 0, 3, false, 1021},
      {"unknown class", 3, kIdentity + 1, 2, 3, false, 3309},
      {"no such method", 3, kIdentity, 2, 4, false, 1037},
      {"one argument short", 3, kIdentity, 2, 3, false, 1037, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    CInterpreterHarness h;
    const std::string arguments = "OP_PUSH_INT32 " + std::to_string(c.nFirst) +
                                  (c.bOneShort ? "\nOP_PUSH_INT32 1" : "\nOP_PUSH_INT32 4\nOP_PUSH_INT32 2");
    h.Load("OP_PUSH_INT32 99\nOP_PUSH_EMPTY\n" + arguments + "\nOP_NATIVE_CLASS b:6 d:" + std::to_string(c.nClassId) +
               " d:0 d:" + std::to_string(c.nFlags) + " w:" + std::to_string(c.nMethod) + " b:1\nOP_RETURN_VALUE",
           600);
    ASSERT_EQ(h.bRun(), c.bDone);
    EXPECT_EQ(c.bDone ? h.result.Get<int32_t>() : gRaised.nCode, c.nResult);
  }
}

}  // namespace
