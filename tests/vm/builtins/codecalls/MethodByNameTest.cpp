#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kCallByName = 0;
constexpr int kMethodSyntax = 2;
constexpr uint32_t kShapeElement = 40;
constexpr uint32_t kDiffCode = 7;  // Shape.Diff(a, b): a - b
constexpr uint16_t kObjectReference = 111;
constexpr int32_t kErrNoSuchMethod = 1027;

// A variable holding an instance of Shape, whose method Diff is in the
// project's code store, an integer variable and an object variable holding
// no instance.
class MethodByNameTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    InstallInstanceProcedures();
    sourcetest::SProcedureSpec diff;
    diff.name = u"Diff";
    diff.nObjectLow = kShapeElement;
    diff.nCodeId = kDiffCode;
    diff.nMandatory = diff.nDeclared = 2;
    diff.locals = {{8, 0}, {8, 0}};
    diff.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_RETURN_VALUE\n";
    project.Add(diff);
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    shape = testclasses::NewClass(u"Shape");
    shape->m_nCodeId = kShapeElement;
    testclasses::AddMethod(shape, u"Diff", kDiffCode);
    testclasses::Finish(shape);
    instance = CInstance::pNew(shape);
    ASSERT_NE(instance, nullptr);
    h.AddObjectLocal(kObjectReference, instance);
    h.AddLocal(kTypeInt32);
    h.AddObjectLocal(kObjectReference, nullptr);
  }
  void TearDown() override {
    if (instance) {
      EXPECT_EQ(instance->nObjectCount(), 1) << "the calls gave back what they took";
      h.context.m_bHalted = true;
      CInstance::Release(instance, 0, nullptr, &h.context);
    }
    testclasses::Free({shape});
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CBuiltinCallTest::TearDown();
  }
  // Calls the method of the name on local n with 50 and 8.
  bool bCallMethod(int local, const std::string& method) {
    const std::string arguments = "OP_REF_LOCAL " + std::to_string(local) + "\nOP_PUSH_TEXT t:\"" + method +
                                  "\" d:0\nOP_PUSH_INT32 50\nOP_PUSH_INT32 8";
    return bRunReturning(CallCode(arguments, 4, kCallByName, kMethodSyntax));
  }

  sourcetest::CProcedureProject project;
  CClassDescription* shape = nullptr;
  CInstance* instance = nullptr;
};

TEST_F(MethodByNameTest, TheMethodGetsTheFurtherArgumentsInOrderAndGivesItsResult) {
  ASSERT_TRUE(bCallMethod(0, "Diff")) << gRaised.nCode;
  const CStackEntry& result = h.result;
  EXPECT_EQ(result.nKind() == kTypeInt64 ? result.Get<int64_t>() : result.Get<int32_t>(), 42) << result.nKind();
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(MethodByNameTest, AnUnknownMethodOrAVariableWithoutObjectIsRefused) {
  struct SCase {
    const char* what;
    int local;
    const char* method;
  } const cases[] = {{"no such method", 0, "Quadruple"}, {"an integer variable", 1, "Diff"},
                            {"an object variable holding none", 2, "Diff"}};
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bCallMethod(c.local, c.method)) << c.what;
    EXPECT_EQ(gRaised.nCode, kErrNoSuchMethod) << c.what;
    EXPECT_EQ(gRaised.nCount, 1) << c.what;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.what;
  }
}

}  // namespace
