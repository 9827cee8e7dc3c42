// Interfaces handed out by native objects: the interface-returning methods
// of a native class, late-bound calls by name through the dispatch
// interface (arguments read through the argument source, the result slot
// and the stack as the caller expects), the queries of a member interface
// and the objects their references stand for.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/native/NativeInterfaces.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace testclasses;

// The dispatch interface: "Sum" adds its integer arguments into the result;
// "Nothing" leaves the result empty; "Fail" answers a fatal error; "Twice"
// answers the retry level on its first call; "Again" asks for the name to
// be looked up again; "Odd" answers a level no call knows; "Drop" gives
// back the caller's count on the instance and then still uses it.
class CDispatch final : public CKVUnknown, public IDispatchTarget {
 public:
  void Invoke(const char16_t* pszName, CArgumentSource* pArguments, SNativeCallFrame* pFrame,
              CXError* pError) noexcept override {
    ++nCalls;
    bResultWasEmpty = pFrame->pResult->nKind() == 0;
    const std::u16string name(pszName);
    if (name == u"Fail") {
      SetVmError(pError, kErrVariableConversion);
      pError->nLevel = kLevelFatal;
      return;
    }
    if (name == u"Again") {
      SetVmError(pError, kErrVariableConversion);
      pError->nLevel = kLevelLookUpAgain;
      return;
    }
    if (name == u"Drop") {
      CInstance::Release(pFrame->pInstance, 0, nullptr, nullptr);
      nCountAfterDrop = pFrame->pInstance->nObjectCount();
      return;
    }
    if (name == u"Odd") {
      SetVmError(pError, kErrVariableConversion);
      pError->nLevel = 0x50000000;
      return;
    }
    if (name == u"Twice" && nCalls == 1) {
      pFrame->pResult->SetInt32(1);  // a result the call again must not see
      pError->nLevel = kLevelRetryCall;
      return;
    }
    if (name == u"Nothing") return;
    int32_t nSum = 0;
    for (int32_t i = 0; i < pArguments->nCount(); ++i) {
      CTypedValue value;
      int32_t n = 0;
      if (!pArguments->bGetArgument(i, &value, pError) || value.nGetInt32(&n) != 0) return;
      nSum += n;
    }
    CTypedValue result;
    result.SetInt32(nSum);
    pArguments->bSetResult(result, pError);
  }
  int nCalls = 0;
  bool bResultWasEmpty = false;  // at the last call
  int32_t nCountAfterDrop = 0;
};

// The class's interface-returning methods: member accessor 0 gives the
// dispatch interface, accessor 1 refuses with a fatal error.
using InterfaceFn = CKVUnknown* (*)(CDispatch* pDispatch, CXError* pError);
CKVUnknown* GiveDispatch(CDispatch* pDispatch, CXError*) {
  pDispatch->AddRef();
  return pDispatch;
}
CKVUnknown* Refuse(CDispatch*, CXError* pError) {
  SetVmError(pError, kErrVariableConversion);
  pError->nLevel = kLevelFatal;
  return nullptr;
}

class CDispatchClass final : public testclasses::CMemberlessClass, public INativeClassCalls {
 public:
  int32_t nTotalMemberCount() noexcept override { return 2; }
  int32_t nMemberTableCount() noexcept override { return 2; }
  const void* pMemberAccessor(int32_t k) noexcept override {
    return k >= 0 && k < 2 ? reinterpret_cast<const void*>(methods[k]) : nullptr;
  }
  CKVUnknown* pGetMemberCollection(CInstance*, const void* pAccessor, CExecContext*, CXError* pError) noexcept
      override {
    return reinterpret_cast<InterfaceFn>(const_cast<void*>(pAccessor))(&dispatch, pError);
  }
  void* pNativeObject(CInstance*) noexcept override { return &nativeObject; }
  const SOverloadEntry* pCallOperator() noexcept override { return nullptr; }
  int32_t nDispatchMember() noexcept override { return nDispatch; }

  CDispatch dispatch;
  InterfaceFn methods[2] = {&GiveDispatch, &Refuse};
  int32_t nDispatch = 0;
  int nativeObject = 0;
};

class NativeInterfaces : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    m_pClass = NewClass(u"Dispatching");
    m_pClass->m_pComponentClass = &m_class;
    m_pClass->m_nOwnerComponent = 14;
    m_pClass->m_nTypeIndex = 8;
    Finish(m_pClass);
    m_pInstance = CInstance::pNew(m_pClass);
    m_holder = {kHolderInstanceReference, m_pInstance, nullptr, nullptr};
  }
  void TearDown() override {
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "every count taken was given back";
    EXPECT_EQ(m_class.dispatch.nRefCount(), 1) << "every interface was released";
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    Free({m_pClass});
    CRaisedErrorsTest::TearDown();
  }
  // The empty result slot, the arguments and their count on the stack.
  void Push(std::initializer_list<int32_t> arguments) {
    CXError error;
    ASSERT_TRUE(h.context.bPushEmpty(&error));
    for (int32_t n : arguments) ASSERT_TRUE(h.context.bPushInt32(n, &error));
    ASSERT_TRUE(h.context.bPushInt32(int32_t(arguments.size()), &error));
  }

  CInterpreterHarness h;
  CDispatchClass m_class;
  CClassDescription* m_pClass = nullptr;
  CInstance* m_pInstance = nullptr;
  SObjectHolder m_holder{};
};

TEST_F(NativeInterfaces, AnInterfaceMethodGivesItsInterfaceOrItsStatus) {
  CXError error;
  CKVUnknown* pInterface = pCallInterfaceMethod(&h.context, m_pInstance, 0, &error);
  EXPECT_EQ(pInterface, static_cast<CKVUnknown*>(&m_class.dispatch));
  EXPECT_FALSE(error.bIsError());
  if (pInterface) pInterface->Release();
  EXPECT_EQ(pCallInterfaceMethod(&h.context, m_pInstance, 1, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrVariableConversion));
  EXPECT_FALSE(h.context.m_clError3.bIsError()) << "the status is handed over, not kept";
  CXError beyond;
  EXPECT_EQ(pCallInterfaceMethod(&h.context, m_pInstance, 2, &beyond), nullptr);
  EXPECT_EQ(beyond.nCode, int32_t(kErrNoPropertyBinding)) << "no such method";
  CXError none;
  EXPECT_EQ(pCallInterfaceMethod(&h.context, nullptr, 0, &none), nullptr);
  EXPECT_TRUE(none.bIsError()) << "no instance";
}

TEST_F(NativeInterfaces, ALateBoundCallLeavesTheStackAsTheCallerExpects) {
  struct Case {
    const char* pszWhat;
    const char16_t* pszName;
    bool bExpected;
    bool bDone;
    uint32_t nDepth;  // slots left
    int32_t nTop;     // the top slot's integer when slots are left
    int32_t nError;
    int nCalls;
  } const cases[] = {
      {"a result", u"Sum", true, true, 1, 12, 0, 1},
      {"no result wanted", u"Sum", false, true, 0, 0, 0, 1},
      {"an expected result that did not come", u"Nothing", true, false, 1, 0, int32_t(kErrFunctionGaveNoValue), 1},
      {"a failure", u"Fail", true, false, 3, 7, int32_t(kErrVariableConversion), 1},
      {"asked to call again", u"Twice", true, true, 1, 12, 0, 2},
      {"asked to look the name up again", u"Again", true, false, 3, 7, int32_t(kErrVariableConversion), 1},
      {"a level no call knows", u"Odd", true, false, 3, 7, int32_t(kErrVariableConversion), 1},
      {"a level no call knows, no result wanted", u"Odd", false, false, 3, 7, int32_t(kErrVariableConversion), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    m_class.dispatch.nCalls = 0;
    h.context.m_clError.Reset();
    Push({5, 7});
    EXPECT_EQ(nCallElementOnObject(&h.context, &m_holder, c.pszName, 2, c.bExpected, 0), c.bDone);
    EXPECT_EQ(m_class.dispatch.nCalls, c.nCalls);
    EXPECT_TRUE(m_class.dispatch.bResultWasEmpty) << "each call starts with an empty result slot";
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    EXPECT_EQ(h.context.nStackDepth(), c.nDepth);
    int32_t nTop = 0;
    if (c.nDepth && c.nTop) {
      EXPECT_TRUE(h.context.bGetInt32At(0, &nTop));
      EXPECT_EQ(nTop, c.nTop);
    }
    h.context.PopN(h.context.nStackDepth());
  }
}

TEST_F(NativeInterfaces, TheInstanceOutlivesALateBoundCallThatGivesBackItsLastCount) {
  CInstance* pHeld = CInstance::pNew(m_pClass);
  SObjectHolder holder{kHolderInstanceReference, pHeld, nullptr, nullptr};
  Push({});
  EXPECT_TRUE(nCallElementOnObject(&h.context, &holder, u"Drop", 0, false, 0));
  EXPECT_EQ(m_class.dispatch.nCountAfterDrop, 1) << "the call keeps its own count while the component runs";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The late-bound method call of byte code on a referenced instance of the
// class (the current object taken from a local) calls the name through
// the dispatch interface and raises what the call reports.
TEST_F(NativeInterfaces, TheLateBoundMethodCallReachesTheDispatchInterface) {
  struct Case {
    const char* pszWhat;
    const char16_t* pszName;
    int32_t nDispatch;
    uint32_t nCallFlags;
    int32_t nRaised;
    int nCalls;
    int32_t nResult;  // -1: the empty value
  } const cases[] = {
      {"a result", u"Sum", 0, 2, 0, 1, 12},
      {"asked to call again", u"Twice", 0, 2, 0, 2, 12},
      {"an empty result, which a run for a caller keeps", u"Nothing", 0, 2, 0, 1, -1},
      {"no result wanted: the slot below the call is returned", u"Sum", 0, 0, 0, 1, 9},
      {"a failure", u"Fail", 0, 2, int32_t(kErrVariableConversion), 1, 0},
      {"asked to look the name up again", u"Again", 0, 2, int32_t(kErrVariableConversion), 1, 0},
      {"a level no call knows", u"Odd", 0, 2, int32_t(kErrVariableConversion), 1, 0},
      {"a class without dispatch member", u"Sum", -1, 2, int32_t(kErrNoPropertyBinding), 0, 0},
  };
  h.AddObjectLocal(111, m_pInstance);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    m_class.nDispatch = c.nDispatch;
    m_class.dispatch.nCalls = 0;
    const std::string name(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName));
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_INT32 9\nOP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 7\n"
           "OP_PUSH_INT32 2\nOP_CALL_METHOD_BY_NAME_64 t:\"" +
               name + "\" d:0 d:0 d:" + std::to_string(c.nCallFlags) + "\nOP_RETURN_VALUE",
           300);
    EXPECT_EQ(h.bRun(), c.nRaised == 0);
    EXPECT_EQ(gRaised.nCode, c.nRaised);
    EXPECT_EQ(m_class.dispatch.nCalls, c.nCalls);
    if (c.nResult < 0) {
      EXPECT_EQ(h.result.nKind(), 0u);
    } else if (!c.nRaised) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    }
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "the current object was given back";
    h.result.Clear(&h.context);
  }
  m_class.nDispatch = 0;
}

// The count of a late-bound call on the native object may reach only the
// code's own slots (9, 1, 5 and 7 here, "Sum" adding the arguments into
// the slot below them): one reaching the run's result slot below them is
// refused before the dispatch interface is asked.
TEST_F(NativeInterfaces, ALateBoundCountReachingBelowTheCodesOwnSlotsIsRefused) {
  const struct {
    const char* pszName;
    int32_t nCount;
    int32_t nAnswer;  // 0: refused
  } cases[] = {
      {"the arguments pushed", 2, 12},
      {"the last that fits", 3, 13},
      {"reaching the run's result slot", 4, 0},
      {"the whole stack", 5, 0},
      {"past the stack's base", 6, 0},
  };
  h.AddObjectLocal(111, m_pInstance);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    m_class.dispatch.nCalls = 0;
    h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_INT32 9\nOP_PUSH_INT32 1\nOP_PUSH_INT32 5\nOP_PUSH_INT32 7\n"
           "OP_PUSH_INT32 " + std::to_string(c.nCount) + "\nOP_CALL_METHOD_BY_NAME_64 t:\"Sum\" d:0 d:0 d:2\n"
           "OP_RETURN_VALUE",
           300);
    EXPECT_EQ(h.bRun(), c.nAnswer != 0);
    EXPECT_EQ(m_class.dispatch.nCalls, c.nAnswer != 0 ? 1 : 0);
    if (c.nAnswer != 0) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.nAnswer);
    } else {
      EXPECT_EQ(gRaised.nCode, int32_t(kErrNoPropertyBinding));
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "the current object was given back";
    h.result.Clear(&h.context);
  }
}

// A procedure named at run time on an object that is no window (here a
// variable referring to an instance of the class) goes the same way.
TEST_F(NativeInterfaces, AProcedureCalledByNameOnTheObjectReachesTheDispatchInterface) {
  CVariable* pObject = h.AddObjectLocal(111, m_pInstance);
  struct Case {
    const char* pszWhat;
    const char16_t* pszName;
    bool bWithResult;
    int32_t nDone;
    uint32_t nDepth;
    int32_t nError;
  } const cases[] = {
      {"a result", u"Sum", true, 1, 1, 0},
      {"no result wanted", u"Sum", false, 1, 0, 0},
      {"a failure", u"Fail", true, 0, 3, int32_t(kErrVariableConversion)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    m_class.dispatch.nCalls = 0;
    Push({5, 7});
    EXPECT_EQ(h.context.CallObjectProcedure(pObject, c.pszName, c.bWithResult, 0), c.nDone);
    EXPECT_EQ(m_class.dispatch.nCalls, 1);
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    ASSERT_EQ(h.context.nStackDepth(), c.nDepth);
    if (c.nDone && c.bWithResult) {
      EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 12);
    }
    h.context.PopN(h.context.nStackDepth());
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "the object's holder was given back";
  }
}

TEST_F(NativeInterfaces, AnObjectWithoutDispatchInterfaceIsRefusedBeforeTheStackIsTouched) {
  SObjectHolder structure{11, m_pInstance, nullptr, nullptr};
  const struct Case {
    const char* pszWhat;
    SObjectHolder* pHolder;
    int32_t nDispatch;
  } cases[] = {
      {"no holder", nullptr, 0},
      {"a holder of another kind", &structure, 0},
      {"a class without dispatch member", &m_holder, -1},
      {"a dispatch member whose method refuses", &m_holder, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    m_class.nDispatch = c.nDispatch;
    h.context.m_clError.Reset();
    Push({1});
    EXPECT_FALSE(nCallElementOnObject(&h.context, c.pHolder, u"Sum", 1, true, 0));
    EXPECT_TRUE(h.context.m_clError.bIsError());
    EXPECT_EQ(h.context.nStackDepth(), 3u);
    h.context.PopN(3);
  }
  m_class.nDispatch = 0;
}

// A member interface whose queries answer references of the kind asked.
class CReference final : public IObjectReference {
 public:
  CReference(int32_t nKind, CInstance* pObject) : m_nKind(nKind), m_pObject(pObject) {}
  int32_t nKind() noexcept override { return m_nKind; }
  IVariable* pObject() noexcept override {
    m_pObject->AddRef();
    return m_pObject;
  }

 private:
  int32_t m_nKind;
  CInstance* m_pObject;
};

class CMembers final : public IMemberQueries {
 public:
  IObjectReference* pByName(const char16_t* pszName, uint32_t nFlags, SNativeCallFrame*, CXError*) noexcept override {
    name = pszName;
    flags = nFlags;
    return nullptr;
  }
  IObjectReference* pByKey(const CTypedValue& key, SNativeCallFrame*, CXError*) noexcept override {
    key.nGetInt32(&first);
    return nullptr;
  }
  IObjectReference* pByKeys(const CTypedValue& a, const CTypedValue& b, SNativeCallFrame*, CXError*) noexcept
      override {
    a.nGetInt32(&first);
    b.nGetInt32(&second);
    return nullptr;
  }
  std::u16string name;
  uint32_t flags = 0;
  int32_t first = 0;
  int32_t second = 0;
};

TEST_F(NativeInterfaces, TheQueriesHandTheirNameAndKeysToTheMemberInterface) {
  CMembers members;
  CXError error;
  EXPECT_EQ(pQueryMemberByName(&h.context, &members, u"Colour", 3, &error), nullptr);
  EXPECT_EQ(members.name, u"Colour");
  EXPECT_EQ(members.flags, 3u);
  // While a debugger's evaluation runs, bit 0 is set.
  h.Load("OP_RETURN", 600);
  h.context.m_pEvalInstance = h.code.get();
  EXPECT_EQ(pQueryMemberByName(&h.context, &members, u"Colour", 2, &error), nullptr);
  h.context.m_pEvalInstance = nullptr;
  EXPECT_EQ(members.flags, 3u);
  EXPECT_EQ(pQueryMemberByName(&h.context, &members, u"Colour", 2, &error), nullptr);
  EXPECT_EQ(members.flags, 2u);
  CStackEntry first{};
  CStackEntry second{};
  first.SetInt32(4);
  second.SetInt32(9);
  EXPECT_EQ(pQueryItemByKey(&h.context, &members, &first, &error), nullptr);
  EXPECT_EQ(members.first, 4);
  EXPECT_EQ(pQueryItemByKeys(&h.context, &members, &second, &first, &error), nullptr);
  EXPECT_EQ(members.first, 9);
  EXPECT_EQ(members.second, 4);
}

TEST_F(NativeInterfaces, AReferenceStandsForItsOwnObjectExceptTheNodeKinds) {
  for (int32_t nKind : {1, 3, 4}) {
    CReference reference(nKind, m_pInstance);
    EXPECT_EQ(pObjectFromReference(&reference), nullptr) << nKind;
  }
  CReference reference(21, m_pInstance);
  IVariable* pObject = pObjectFromReference(&reference);
  EXPECT_EQ(pObject, static_cast<IVariable*>(m_pInstance));
  EXPECT_EQ(m_pInstance->nObjectCount(), 2);
  CInstance::Release(m_pInstance, 0, nullptr, nullptr);
  EXPECT_EQ(pObjectFromReference(nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(NativeInterfaces, TheArgumentSourceReadsOnlyItsOwnArguments) {
  Push({5, 7});
  h.context.Pop();  // the count, as the late-bound call takes it
  CArgumentSource source(&h.context, 2);
  EXPECT_EQ(source.nVersion(), 2);
  EXPECT_EQ(source.nCount(), 2);
  EXPECT_EQ(source.pContext(), &h.context);
  const struct Case {
    int32_t i;
    bool bRead;
    int32_t nValue;
  } cases[] = {{-1, false, 0}, {0, true, 5}, {1, true, 7}, {2, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    CXError error;
    SetVmError(&error, kErrVariableConversion);
    CTypedValue value;
    int32_t n = 0;
    EXPECT_EQ(source.bGetArgument(c.i, &value, &error), c.bRead);
    EXPECT_EQ(source.bGetResolvedArgument(c.i, &value, &error), c.bRead);
    if (c.bRead) {
      EXPECT_TRUE(value.nGetInt32(&n) == 0 && n == c.nValue);
    } else {
      EXPECT_FALSE(error.bIsError()) << "out of range resets the error";
    }
  }
  EXPECT_EQ(h.context.nStackDepth(), 3u);
  h.context.PopN(3);
}

}  // namespace
