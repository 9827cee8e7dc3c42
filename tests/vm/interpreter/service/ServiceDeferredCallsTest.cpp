// The service instruction's queued calls in assembled code: the procedure
// of three numbers goes into its queue, plain or on the running code's
// own object, and runs once the queue is run.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/classes/Instance.h"

namespace {

// Queues a procedure call from assembled code and follows it from the service instruction into the
// context's deferred queues and on to its run. The fixture builds a project with one procedure,
// which each round attaches to a new harness. One object serves all rounds, and its count shows
// whether a queued call holds it.
constexpr uint32_t kNothing = 2;
constexpr uint32_t kProcedureCode = 0x00010001;

class ServiceDeferredCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(sourcetest::Procedure(u"Nothing", u"", kNothing, "OP_RETURN\n"));
    ASSERT_TRUE(project.bBuild());
  }
  sourcetest::CProcedureProject project;
};

TEST_F(ServiceDeferredCallsTest, ProcedureOfThreeNumbersIsQueued) {
  struct SCase {
    const char* pszWhat;
    uint32_t nOperation;
    uint32_t nElement;
    uint32_t nQueue;  // where the call goes
    int32_t nError;
  } const cases[] = {
      {"plain call", 11, kNothing, 2, 0},
      {"call on the own object", 12, kNothing, 0, 0},
      {"no such procedure", 11, 99, 0, 1052},
      {"no such procedure on the own object", 12, 99, 0, 1052},
  };
  CClassDescription* shape = testclasses::NewClass(u"Shape");
  testclasses::Finish(shape);
  CInstance* pSelf = CInstance::pNew(shape);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    {
      // The harness has its own scope so that its context, with anything still queued, is gone
      // before the object's count is checked again.
      CInterpreterHarness h;
      project.Attach(h.context);
      h.Load("OP_SERVICE b:" + std::to_string(c.nOperation) + " d:" + std::to_string(c.nElement) + " d:0 d:" +
                 std::to_string(kProcedureCode) + "\nOP_PUSH_INT32 5\nOP_RETURN_VALUE\n",
             600);
      // Set for both operations: the plain call leaves the count at 1 although an own object is
      // there, while operation 12 raises it to 2.
      h.context.m_SelfValue = SObjectHolder{kHolderClassInstance, pSelf, nullptr, nullptr};
      h.context.m_pSelfCode = h.code.get();
      EXPECT_EQ(h.bRun(), c.nError == 0);
      h.context.m_SelfValue = SObjectHolder{};
      EXPECT_EQ(gRaised.nCode, c.nError);
      size_t nQueued = 0;
      // Adding up all queues shows that the call went into one queue and no other.
      for (uint32_t q = 0; q < kDeferredQueues; ++q) nQueued += h.context.m_aDeferredCalls[q].size();
      EXPECT_EQ(nQueued, c.nError ? 0u : 1u);
      if (c.nError == 0) {
        EXPECT_EQ(h.context.m_aDeferredCalls[c.nQueue].size(), 1u);
        EXPECT_EQ(pSelf->nObjectCount(), c.nOperation == 12 ? 2 : 1) << "the queued call holds its object";
        EXPECT_TRUE(h.context.bRunDeferredCalls(2));
        EXPECT_EQ(project.pEntry(kNothing)->pModule != nullptr, true) << "the procedure ran";
      }
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    EXPECT_EQ(pSelf->nObjectCount(), 1);
  }
  // The object goes before its class, which is freed next.
  CInstance::Release(pSelf, 0, nullptr, nullptr);
  testclasses::Free({shape});
}

}  // namespace
