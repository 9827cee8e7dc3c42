#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/errors/ReferenceErrors.h"

namespace {

// Hosts: each context listed has a host instance whose self operation
// answers the given number; handed-out instances are counted back.
class CHostsDouble final : public IEventElementServices {
 public:
  int nFindElement(CExecContext*, const char16_t*, void**) noexcept override { return 1; }
  void ReleaseElement(void*) noexcept override {}
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void*) noexcept override { return {}; }
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }

  void* pHostInstance(CExecContext* pContext) noexcept override {
    ++nAsked;
    if (pContext == pRunWhenAsked) {
      pRunWhenAsked = nullptr;
      runWhenAsked();
    }
    auto it = hosts.find(pContext);
    if (it == hosts.end()) return nullptr;
    ++nHeld;
    return &it->second;
  }
  uintptr_t nSelfOperation(void* pInstance) noexcept override { return *static_cast<uintptr_t*>(pInstance); }
  void ReleaseInstance(void*) noexcept override { --nHeld; }

  std::map<CExecContext*, uintptr_t> hosts;
  int nHeld = 0;
  int nAsked = 0;
  // Runs once, when the host of that context is first asked for.
  CExecContext* pRunWhenAsked = nullptr;
  std::function<void()> runWhenAsked;
};

struct SInstalled {
  explicit SInstalled(IEventElementServices* p) { InstallElementServices(p); }
  ~SInstalled() { InstallElementServices(nullptr); }
};

class SelfInstancesTest : public ::testing::Test {
 protected:
  ~SelfInstancesTest() override {
    for (CInterpreterHarness* p : {&a, &b, &c}) {
      p->context.m_pCaller = nullptr;
      p->context.m_pOwnerContext = nullptr;
      p->context.m_pOwnerElement = nullptr;
      p->context.m_CurrentObject.pObject = nullptr;
    }
  }
  CInterpreterHarness a, b, c;
  CHostsDouble hosts;
  SInstalled installed{&hosts};
  int nElement = 0;
  int nObject = 0;
};

TEST_F(SelfInstancesTest, TheSearchGoesFromTheHostToTheCallerOrTheOwner) {
  struct SCase {
    const char* pszWhy;
    bool bHostA, bHostB, bHostC;
    bool bOwnElement, bCurrentObject;
    uintptr_t nAnswer;
  } const cases[] = {
      {"the context's own host", true, true, true, true, false, 1},
      {"own element, no current object: the caller", false, true, true, true, false, 2},
      {"own element and a current object: the owner", false, true, true, true, true, 3},
      {"no own element: the owner", false, true, true, false, false, 3},
      {"the caller answers for the context even without a host", false, false, true, true, false, 0},
      {"nothing hosts", false, false, false, false, false, 0},
  };
  // a's caller is b, a's owner is c.
  a.context.m_pCaller = &b.context;
  a.context.m_pOwnerContext = &c.context;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszWhy);
    hosts.hosts.clear();
    if (k.bHostA) hosts.hosts[&a.context] = 1;
    if (k.bHostB) hosts.hosts[&b.context] = 2;
    if (k.bHostC) hosts.hosts[&c.context] = 3;
    a.context.m_pOwnerElement = k.bOwnElement ? &nElement : nullptr;
    a.context.m_CurrentObject.pObject = k.bCurrentObject ? &nObject : nullptr;
    EXPECT_EQ(a.context.nSelfInstanceOperation(), k.nAnswer);
    EXPECT_EQ(hosts.nHeld, 0) << "every instance found is given back";
  }
}

TEST_F(SelfInstancesTest, NoInstanceIsError1010AndContextsNamingEachOtherEndTheSearch) {
  a.context.m_pOwnerContext = &b.context;
  b.context.m_pOwnerContext = &a.context;
  b.context.m_pOwnerElement = &nElement;
  b.context.m_pCaller = &a.context;
  CXError error;
  EXPECT_EQ(a.context.pFindSelfInstance(&error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), uint32_t(kErrNoSelfInstance));
  EXPECT_EQ(hosts.nAsked, 2) << "each context is asked once";
  EXPECT_EQ(a.context.pFindSelfInstance(&error), nullptr);
  EXPECT_EQ(hosts.nAsked, 4) << "nothing of the first search is left to stop the second";

  hosts.hosts[&b.context] = 7;
  void* pInstance = a.context.pFindSelfInstance(&error);
  ASSERT_NE(pInstance, nullptr);
  hosts.ReleaseInstance(pInstance);
  EXPECT_EQ(hosts.nHeld, 0);
}

TEST_F(SelfInstancesTest, AnotherThreadSearchesAContextThisThreadIsSearching) {
  // a and c share the owner b; while this thread asks for b's host, another
  // thread searches from c and must still reach b.
  a.context.m_pOwnerContext = &b.context;
  c.context.m_pOwnerContext = &b.context;
  hosts.hosts[&b.context] = 7;
  void* pOther = nullptr;
  CXError otherError;
  hosts.pRunWhenAsked = &b.context;
  hosts.runWhenAsked = [&] {
    std::thread other([&] { pOther = c.context.pFindSelfInstance(&otherError); });
    other.join();
  };
  CXError error;
  void* pInstance = a.context.pFindSelfInstance(&error);
  ASSERT_NE(pInstance, nullptr);
  hosts.ReleaseInstance(pInstance);
  ASSERT_NE(pOther, nullptr) << otherError.nCode;
  EXPECT_EQ(*static_cast<uintptr_t*>(pOther), 7u);
  hosts.ReleaseInstance(pOther);
  EXPECT_EQ(hosts.nHeld, 0);
}

}  // namespace
