// The variable's slots that reach its owner, the instance a reference holds
// and the automation proxy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/model/VariableProxy.h"

namespace {

struct SOwner final : IVariableParent {
  void AppendFullName(std::u16string* pOut) noexcept override { *pOut += u"Window"; }
  // The answer depends on whether both arguments are equal, so a result of 1 shows that the two
  // pointers arrived as they were passed.
  intptr_t nForwardFirst(void* pA, void* pB) noexcept override { return pA == pB ? 1 : 10; }
  intptr_t nForwardSecond(void*, void*) noexcept override { return 20; }
  CExecContext* pOwnerExecContext() noexcept override { return pContext; }
  CExecContext* pContext = nullptr;
};

// The order of the members matters: storage is declared first, so it is zeroed before the variable
// is made over it. The destructor releases the variable while storage still exists.
struct SVariable {
  explicit SVariable(uint16_t nCode) : p(pAllocVariable(CValueType(nCode, 0), storage, nullptr, 0)) {}
  ~SVariable() { p->Release(); }
  alignas(8) uint8_t storage[16] = {};
  CVariable* p;
};

TEST(VariableOwner, OwnerGivesContextFullNameAndForwardedOperations) {
  SVariable v(8);
  v.p->m_name.nAssignWideZ(u"Count");
  // Without an owner the forwarded operation answers 0, a value that SOwner never returns.
  EXPECT_EQ(v.p->nParentOperationA(nullptr, nullptr), 0) << "nothing to forward to without an owner";
  CRefString alone;
  v.p->AppendFullName(&alone, nullptr);
  EXPECT_EQ(std::u16string(alone.pszGet()), u"Count");

  SOwner owner;
  CExecContext context;
  owner.pContext = &context;
  // The owner is linked after the variable was used alone, so the same object shows both
  // behaviours. With an owner its name comes first, followed by a dot: Window.Count.
  v.p->m_pParent = &owner;
  EXPECT_EQ(v.p->pGetExecutionContextOf(), &context);
  int a = 0;
  EXPECT_EQ(v.p->nParentOperationA(&a, &a), 1);
  EXPECT_EQ(v.p->nParentOperationB(&a, nullptr), 20);
  CRefString full;
  v.p->AppendFullName(&full, nullptr);
  EXPECT_EQ(std::u16string(full.pszGet()), u"Window.Count");

  // A duplicate keeps the owner.
  CVariable* pCopy = v.p->pDuplicate();
  EXPECT_EQ(pCopy->pGetExecutionContextOf(), &context);
  pCopy->Release();
}

// A proxy that counts its references and tells when it ends.
struct SProxy final : IVariableProxy {
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override {
    // Reaching zero is only recorded. The proxies are static objects, so their counts can still be
    // read afterwards.
    if (--nRefs == 0) ++gnEnded;
  }
  void* pGetInterface() noexcept override { return &nInterface; }
  int nRefs = 1;
  int nInterface = 0;
  static int gnEnded;
};
int SProxy::gnEnded = 0;

// The factory hands these out in order without a bound, so a test may cause at most four to be
// made.
SProxy gProxies[4];
int gnMade = 0;

class VariableProxy : public ::testing::Test {
 protected:
  void SetUp() override {
    gnMade = 0;
    SProxy::gnEnded = 0;
    // The proxies are shared by the tests, so each starts with its count back at 1, which stands
    // for the reference the factory's caller receives.
    for (SProxy& proxy : gProxies) proxy.nRefs = 1;
    SetVariableProxyFactory([](IVariable*) noexcept -> IVariableProxy* { return &gProxies[gnMade++]; });
  }
  // The factory is global, so it is removed to keep variables of other tests from getting these
  // proxies.
  void TearDown() override { SetVariableProxyFactory(nullptr); }
};

TEST_F(VariableProxy, MadeOnceKeptAndReleasedWithTheVariable) {
  {
    // The inner block ends the variable before the last check, which counts the proxies that have
    // ended.
    SVariable v(8);
    IVariableValue* pValue = v.p;
    EXPECT_EQ(pValue->pGetValueProxy(), &gProxies[0]);
    void* pInterface = v.p->pGetAutomationProxy();
    EXPECT_EQ(pInterface, &gProxies[0].nInterface);
    EXPECT_EQ(pValue->pGetValueProxy(), &gProxies[0]);
    EXPECT_EQ(gnMade, 1) << "the proxy is made on the first request only";
    // The pointer returned is the proxy's interface, but the reference is counted on the proxy
    // itself: 1 for the variable and 1 for the caller.
    EXPECT_EQ(gProxies[0].nRefs, 2) << "the interface handed out carries a reference";
    gProxies[0].Release();  // the caller's reference

    // A duplicate has no proxy of its own yet.
    CVariable* pCopy = v.p->pDuplicate();
    // The copy asks the factory for the next proxy and does not share the first. Releasing the
    // copy therefore ends one proxy, and the original's is the second.
    EXPECT_EQ(static_cast<IVariableValue*>(pCopy)->pGetValueProxy(), &gProxies[1]);
    pCopy->Release();
    EXPECT_EQ(SProxy::gnEnded, 1);
  }
  EXPECT_EQ(SProxy::gnEnded, 2) << "the variable released its proxy when it ended";
}

TEST_F(VariableProxy, PropertyVariablesHandOutNoInterface) {
  SVariable v(26);
  CXError error;
  IVariable* pProperty = v.p->pGetProperty(0, &error);
  ASSERT_NE(pProperty, nullptr);
  EXPECT_EQ(pProperty->pGetAutomationProxy(), nullptr);
  pProperty->Release();
  // This variable has not asked for a proxy yet, so removing the factory leaves it nothing to
  // return.
  SetVariableProxyFactory(nullptr);
  EXPECT_EQ(v.p->pGetAutomationProxy(), nullptr) << "without a bridge there is no proxy";
}

class VariableObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    description = testclasses::NewClass(u"Shape");
    testclasses::Finish(description);
    instance = CInstance::pNew(description);
  }
  void TearDown() override {
    // The instance goes before its description, because releasing it may still need the class.
    CInstance::Release(instance, 0, nullptr, nullptr);
    testclasses::Free({description});
  }
  CClassDescription* description = nullptr;
  CInstance* instance = nullptr;
};

TEST_F(VariableObjects, ReferencePairAnswersItsInstanceAndState) {
  SVariable v(37);
  // The pointer starts out non-null, so the check below proves that the call cleared it.
  void* pObject = &v;
  // The states seen here are 2 for a reference without an instance, 3 for one that holds an
  // instance, and 0 for a type that is no reference.
  EXPECT_EQ(v.p->nGetObjectState(&pObject, nullptr), 2);
  EXPECT_EQ(pObject, nullptr);
  // The address is copied in without counting a reference, so the storage is zeroed before the
  // variable ends. The instance still belongs to the fixture.
  std::memcpy(v.storage, &instance, sizeof instance);
  EXPECT_EQ(v.p->nGetObjectState(&pObject, nullptr), 3);
  EXPECT_EQ(pObject, instance);

  SVariable other(8);
  EXPECT_EQ(other.p->nGetObjectState(&pObject, nullptr), 0);
  EXPECT_EQ(pObject, nullptr);
  std::memset(v.storage, 0, sizeof v.storage);
}

TEST_F(VariableObjects, ObjectReferenceHandsOutTheInstanceWithAReference) {
  SVariable v(111);
  EXPECT_EQ(v.p->pGetObjectRef(nullptr, nullptr), nullptr);
  std::memcpy(v.storage, &instance, sizeof instance);
  const int32_t nBefore = instance->nObjectCount();
  EXPECT_EQ(v.p->pGetObjectRef(nullptr, nullptr), instance);
  EXPECT_EQ(instance->nObjectCount(), nBefore + 1);
  // This returns the reference that the call handed out. The fixture's own remains for TearDown.
  CInstance::Release(instance, 0, nullptr, nullptr);

  // The storage holds the same instance, but the added bit makes the code 367, and the lookup
  // compares the whole code.
  SVariable nullMarked(111 | 0x100);
  std::memcpy(nullMarked.storage, &instance, sizeof instance);
  EXPECT_EQ(nullMarked.p->pGetObjectRef(nullptr, nullptr), nullptr) << "only code 111 exactly";
  // Neither variable was given a reference of its own, so both are emptied before they are
  // released.
  std::memset(v.storage, 0, sizeof v.storage);
  std::memset(nullMarked.storage, 0, sizeof nullMarked.storage);
}

}  // namespace
