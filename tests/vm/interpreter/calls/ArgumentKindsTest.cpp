// Arguments of a procedure call checked against the declared parameter
// types while the interpreter binds them.
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kTake = 3;
constexpr int32_t kConversionRefused = 1021;
constexpr int32_t kDimensionCountsDiffer = 2338;
constexpr int32_t kDimensionSizeDiffers = 2339;

// The stream form of a value type (the type is released).
fixture::CodeBytes TypeBytes(CValueType type) {
  CBinaryStream stream(64);
  EXPECT_TRUE(type.Write(stream, 0, nullptr));
  type.Release();
  return fixture::CodeBytes(stream.pData(), stream.pData() + stream.nSize());
}

// Take(p): p of the given declared type; answers 1 once bound.
SProcedureSpec Take(const fixture::CodeBytes& parameter) {
  SProcedureSpec spec;
  spec.name = u"Take";
  spec.nObjectLow = kTake;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {parameter};
  spec.text = "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n";
  return spec;
}

class ArgumentKindsTest : public CRaisedErrorsTest {
 protected:
  // Calls Take(p) with the argument the text pushes (the caller's local 0
  // of the given type, when one is given): the call runs and answers 1, or
  // raises nRaised.
  void ExpectCall(const fixture::CodeBytes& parameter, const std::string& argument, int32_t nRaised,
                  const CValueType* pLocal = nullptr) {
    gRaised = SRaised{};
    CProcedureProject project;
    project.Add(Take(parameter));
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness run;
    if (pLocal) run.AddTypedLocal(*pLocal);
    project.Attach(run.context);
    run.Load(CallText(argument, 1, kTake) + "OP_RETURN_VALUE\n", 600);
    const bool bRan = run.bRun();
    EXPECT_EQ(bRan, nRaised == 0) << gRaised.nCode;
    if (bRan) EXPECT_EQ(run.result.Get<int32_t>(), 1);
    else EXPECT_EQ(gRaised.nCode, nRaised);
  }
};

TEST_F(ArgumentKindsTest, AnArgumentOfAKindTheParameterCannotTakeStopsTheCall) {
  struct SCase {
    const char* pszWhat;
    fixture::CodeBytes parameter;
    std::string argument;
    int32_t nRaised;  // 0: the call runs
  } const cases[] = {
      {"an integer for an integer", {8, 0}, "OP_PUSH_INT32 5\n", 0},
      {"a text for an integer", {8, 0}, "OP_PUSH_TEXT t:\"12\" d:0\n", 0},
      {"an integer for a variant", {31, 0}, "OP_PUSH_INT32 5\n", 0},
      {"an integer for an untyped parameter", {50, 0}, "OP_PUSH_INT32 5\n", 0},
      {"an integer for a font", {65, 0}, "OP_PUSH_INT32 5\n", kConversionRefused},
      {"a text for an object reference", {0x20, 0x10}, "OP_PUSH_TEXT t:\"x\" d:0\n", kConversionRefused},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ExpectCall(c.parameter, c.argument, c.nRaised);
  }
}

// An array of three integers given to an array parameter of declared
// dimensions: the dimension count and each declared size must match.
TEST_F(ArgumentKindsTest, AnArrayArgumentMustHaveTheDeclaredDimensions) {
  struct SCase {
    const char* pszWhat;
    fixture::CodeBytes parameter;
    int32_t nRaised;  // 0: the call runs
  } const cases[] = {
      {"three for three", TypeBytes(composite::ArrayType(4130, {3})), 0},
      {"one dimension for two", TypeBytes(composite::ArrayType(4130, {2, 3})), kDimensionCountsDiffer},
      {"three for four", TypeBytes(composite::ArrayType(4130, {4})), kDimensionSizeDiffers},
      {"three for two", TypeBytes(composite::ArrayType(4130, {2})), kDimensionSizeDiffers},
  };
  // The project's types read the arrays the declarations describe.
  struct SProjectTypes {
    SProjectTypes() { SetDefaultTypeContext(&types); }
    ~SProjectTypes() { SetDefaultTypeContext(pSaved); }
    IValueTypeContext* pSaved = pDefaultTypeContext();
    CClassTable classes;
    CProjectTypeContext types{classes};
  } const projectTypes;
  CValueType given = composite::ArrayType(4130, {3});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ExpectCall(c.parameter, "OP_PUSH_LOCAL 0\n", c.nRaised, &given);
  }
  given.Release();
}

}  // namespace
