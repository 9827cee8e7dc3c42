// Objects of other components given to the collection functions: the
// object's class answers the requests, and a class whose objects are no
// collections is refused as any other value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/collections/CollectionRequests.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace builtincalls;

// How the class answers the requests.
enum class EAnswers {
  kList,                    // as a list of integers (below)
  kNone,                    // its objects are no collections
  kServedWithoutInterface,  // "served", giving nothing
  kRefusedLeavingOne,       // refused (2309), an interface left behind
  kNotServedLeavingOne,     // not served, an interface left behind
};

// A component class whose objects are lists of integers: it serves the
// read and list requests, refuses the table's (2309) and serves no other.
// It can also answer every request in one of the faulty ways above.
class CListClass final : public testclasses::CMemberlessClass, public INativeClassCalls {
 public:
  // The description is linked to this object through m_pComponentClass before Finish runs. Every
  // instance made from it then leads back here, which is how a request on the object reaches
  // nCollectionRequest.
  explicit CListClass(EAnswers answers) : m_answers(answers) {
    pDescription = testclasses::NewClass(u"ListOfComponent");
    pDescription->m_pComponentClass = this;
    pDescription->m_nOwnerComponent = 42;
    testclasses::Finish(pDescription);
  }
  // Frees the description the instances are built from, so an instance must be released before its
  // class is destroyed.
  ~CListClass() { testclasses::Free({pDescription}); }
  void* pNativeObject(CInstance*) noexcept override { return nullptr; }
  const SOverloadEntry* pCallOperator() noexcept override { return nullptr; }
  // Answers in two stages: the first switch deals with the faulty modes and returns, and only
  // kList goes on to the second, which chooses by the interface asked for. Each interface handed
  // out is a new heap object that the caller must give back through Release.
  int32_t nCollectionRequest(CInstance* pInstance, ECollectionInterface which, uint16_t, void** ppInterface,
                             CXError* pError) noexcept override {
    // Recorded before any answer is chosen, so that refused and unserved requests show up in the
    // lists as well.
    asked.push_back(which);
    instances.push_back(pInstance);
    counts.push_back(pInstance->nObjectCount());
    switch (m_answers) {
      case EAnswers::kList: break;
      // Uses the answer a component class gives when it does not override the request.
      case EAnswers::kNone: return INativeClassCalls::nCollectionRequest(pInstance, which, 0, ppInterface, pError);
      case EAnswers::kServedWithoutInterface: return kRequestServed;
      case EAnswers::kRefusedLeavingOne:
        *ppInterface = static_cast<ICollectionRead*>(new CRead(values));
        // The error is set although an interface was already stored, so the caller has to both
        // report the refusal and release what it received.
        SetVmError(pError, kErrArrayOneDimension);
        return kRequestRefused;
      case EAnswers::kNotServedLeavingOne:
        *ppInterface = static_cast<ICollectionRead*>(new CRead(values));
        return kRequestNotServed;
    }
    // An object here can be read and edited as a list. Reading is offered under two requests, and
    // both give the same kind of reader.
    switch (which) {
      case ECollectionInterface::kReadAny:
      case ECollectionInterface::kRead: *ppInterface = static_cast<ICollectionRead*>(new CRead(values)); break;
      // The cast to the interface type comes before the conversion to void*, because the receiver
      // will take the pointer for an IListEdit and not for a CList.
      case ECollectionInterface::kList: *ppInterface = static_cast<IListEdit*>(new CList(values)); break;
      case ECollectionInterface::kTable: SetVmError(pError, kErrArrayOneDimension); return kRequestRefused;
      default: return kRequestNotServed;
    }
    // Counts only the requests that really delivered an interface, since every other path has
    // returned by now.
    ++nServed;
    return kRequestServed;
  }

  CClassDescription* pDescription = nullptr;
  std::vector<int32_t> values{4, 5};
  std::vector<ECollectionInterface> asked;
  std::vector<CInstance*> instances;
  std::vector<int32_t> counts;  // the object's references when asked
  int nServed = 0;
  // Shared by both interface types and by all objects of the class. Constructors raise it and
  // Release lowers it, so any value but 0 at the end of a test means an interface was leaked or
  // released too often.
  static inline int gnLiveInterfaces = 0;

 private:
  struct CRead final : ICollectionRead {
    // Keeps a reference to the component's own vector, not a copy, so the component must outlive
    // the interface.
    explicit CRead(std::vector<int32_t>& v) : values(v) { ++gnLiveInterfaces; }
    void Release() noexcept override {
      --gnLiveInterfaces;
      delete this;
    }
    int32_t nCount() noexcept override { return int32_t(values.size()); }
    std::vector<int32_t>& values;
  };
  struct CList final : IListEdit {
    explicit CList(std::vector<int32_t>& v) : values(v) { ++gnLiveInterfaces; }
    void Release() noexcept override {
      --gnLiveInterfaces;
      delete this;
    }
    // Appends straight into the component's vector and answers with the new size: adding 9 to {4,
    // 5} gives 3.
    uint32_t nAddValue(const CStackEntry& value, CStackEntry* pResult, CExecContext*, CXError*) noexcept override {
      values.push_back(value.Get<int32_t>());
      pResult->SetInt32(int32_t(values.size()));
      return kCollectionDone;
    }
    std::vector<int32_t>& values;
  };
  EAnswers m_answers;
};

// Holds one object of the component class for each test and checks at the end that references and
// interfaces balance. Tests must call Hold first, as it creates both the class and the object.
class ComponentObjectCollectionsTest : public CBuiltinCallTest {
 protected:
  // Local 0: an object of the class, held as an object variable.
  CListClass& Hold(EAnswers answers) {
    m_pComponent = std::make_unique<CListClass>(answers);
    // The instance is built from the description, so the class has to exist first.
    m_pInstance = CInstance::pNew(m_pComponent->pDescription);
    EXPECT_NE(m_pInstance, nullptr);
    h.AddObjectLocal(111, m_pInstance);
    return *m_pComponent;
  }
  void TearDown() override {
    // The result goes first, so that a reference it might still hold does not count in the check
    // below.
    ReleaseResult();
    if (m_pInstance) {
      // The one reference left is the test's own, from pNew. A higher count would mean that a call
      // kept the object.
      EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "the calls gave their references back";
      CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    }
    // Checked after the object is released, so an interface still alive here has no owner left
    // that could release it.
    EXPECT_EQ(CListClass::gnLiveInterfaces, 0) << "every interface served was released";
    CBuiltinCallTest::TearDown();
  }
  std::unique_ptr<CListClass> m_pComponent;  // outlives the object
  CInstance* m_pInstance = nullptr;
};

TEST_F(ComponentObjectCollectionsTest, TheObjectsClassServesTheRequests) {
  CListClass& component = Hold(EAnswers::kList);
  // The rows share one component and build on each other: 102 leaves {4, 5, 9}, and 143 then
  // appends 7 and answers 4. Reordering them changes the expected results and contents.
  struct Case {
    const char* what;
    std::string code;
    int nArguments;
    uint32_t nElement;
    bool bDone;
    int32_t nResult;  // or the error raised
    std::vector<int32_t> after;
  } cases[] = {
      {"147 counts", "OP_REF_LOCAL 0", 1, 147, true, 2, {4, 5}},
      {"102 appends a value", "OP_REF_LOCAL 0\nOP_PUSH_INT32 9", 2, 102, true, 3, {4, 5, 9}},
      {"143 falls back to the list after the table's refusal", "OP_REF_LOCAL 0\nOP_PUSH_INT32 7", 2, 143, true, 4,
       {4, 5, 9, 7}},
      {"193 asks only for the table: its refusal stands", "OP_REF_LOCAL 0\nOP_PUSH_INT32 1", 2, 193, false,
       int32_t(kErrArrayOneDimension), {4, 5, 9, 7}},
      {"322 asks for an interface the class does not serve", "OP_REF_LOCAL 0", 1, 322, false, 1162, {4, 5, 9, 7}},
      {"106 deletes through the list, which does not offer it", "OP_REF_LOCAL 0\nOP_PUSH_INT32 1", 2, 106, false,
       1162, {4, 5, 9, 7}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that an error from an earlier row cannot satisfy this one.
    gRaised = SRaised{};
    ASSERT_EQ(bRunReturning(CallCode(c.code, c.nArguments, c.nElement, 0)), c.bDone) << c.what;
    if (c.bDone)
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult) << c.what;
    else
      EXPECT_EQ(gRaised.nCode, c.nResult) << c.what;
    // Also compared after the failing rows, to show that a refused call leaves the values alone.
    EXPECT_EQ(component.values, c.after) << c.what;
  }
  // 143 adds one to the count and not two, because the table's refusal returns before the counter.
  // 106 is counted although the call fails: the list was served, and only the deletion was not
  // available from it.
  EXPECT_EQ(component.nServed, 4) << "147, 102, 143 and 106";
  for (CInstance* pAsked : component.instances)
    EXPECT_EQ(pAsked, m_pInstance) << "each request names the object";
  // One more than the single reference TearDown expects, so the call takes its own before asking
  // and returns it afterwards.
  for (int32_t nCount : component.counts)
    EXPECT_EQ(nCount, 2) << "the call holds the object while its class serves it";
}

TEST_F(ComponentObjectCollectionsTest, AClassWhoseObjectsAreNoCollectionsIsRefused) {
  CListClass& component = Hold(EAnswers::kNone);
  // 147 needs only the object, while 209 also takes a value to put, hence the different code and
  // argument count below.
  for (uint32_t nElement : {147u, 209u}) {
    gRaised = SRaised{};
    const std::string code = nElement == 147 ? "OP_REF_LOCAL 0" : "OP_REF_LOCAL 0\nOP_PUSH_INT32 1";
    EXPECT_FALSE(bRunReturning(CallCode(code, nElement == 147 ? 1 : 2, nElement, 0))) << nElement;
    EXPECT_EQ(gRaised.nCode, 1162) << nElement;
  }
  // One request for each call, in the order of the loop: 147 asks to read and 209 asks for a
  // queue. Neither tries a second interface after the answer.
  EXPECT_EQ(component.asked, (std::vector<ECollectionInterface>{ECollectionInterface::kReadAny,
                                                                ECollectionInterface::kQueue}))
      << "the class was asked, the queue's request too";
}

// A class that answers "served" without an interface serves nothing, and
// an interface a class leaves behind with any other answer is released (the
// fixture checks that every interface and the object's references were
// given back).
struct SFaultyAnswer {
  EAnswers answers;
  // The code the caller must raise: the general 1162 when nothing was served, or the class's own
  // error when it refused.
  uint32_t nRaised;
};

// Inherits the TearDown checks, which is where a leaked interface or object reference would make
// these cases fail.
class FaultyCollectionAnswersTest : public ComponentObjectCollectionsTest,
                                    public testing::WithParamInterface<SFaultyAnswer> {};

TEST_P(FaultyCollectionAnswersTest, ServeNothingAndLeakNothing) {
  CListClass& component = Hold(GetParam().answers);
  EXPECT_FALSE(bRunReturning(CallCode("OP_REF_LOCAL 0", 1, 147, 0)));
  EXPECT_EQ(gRaised.nCode, GetParam().nRaised);
  // Exactly one request, so a faulty answer does not lead the call to try another interface.
  EXPECT_EQ(component.asked, std::vector<ECollectionInterface>{ECollectionInterface::kReadAny});
}

// Only the refusal carries an error of its own to pass on. The other two answers set none, so the
// caller supplies 1162 itself.
INSTANTIATE_TEST_SUITE_P(ComponentObjectCollections, FaultyCollectionAnswersTest,
                         testing::Values(SFaultyAnswer{EAnswers::kServedWithoutInterface, 1162},
                                         SFaultyAnswer{EAnswers::kRefusedLeavingOne, kErrArrayOneDimension},
                                         SFaultyAnswer{EAnswers::kNotServedLeavingOne, 1162}));

}  // namespace
