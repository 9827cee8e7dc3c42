// The service operations that make a variable, global or local by index, a
// new associative array of its declared type, with or without creation
// parameters from the stack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Checks that four service operations replace the array held by a variable, and that a refused
// operation leaves the local's array in place. The fixture declares one array type and binds it to
// a global once; Load then assembles the code, gives it fresh locals and records the current
// arrays, so it has to come before each run. The tests compare the arrays found afterwards with
// that record or with the declared options.
constexpr uint16_t kIntKey = 8;
constexpr uint32_t kDeclaredOptions = 0x10;

// An array of integers by integer keys, declared with kDeclaredOptions:
// local 0 and global 0 of the code are of its type; local 1 is an integer.
class ServiceContainersTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    ASSERT_TRUE(bMakeAssociativeType(new CAssociativeArray(CValueType(8, 0), kIntKey, kDeclaredOptions, 0), &type));
    // A temporary declaration for global 0. Its reference to the type is released after the frame
    // has bound it, while the fixture's own reference stays until TearDown.
    SCodeVariable global;
    global.type.Assign(type);
    global.nStorageSize = type.nStorageSize();
    ASSERT_TRUE(h.context.m_clDefaultInstance.frame.bBind(global, nullptr, &h.context, &h.context.m_clError));
    global.type.Release();
  }
  void TearDown() override {
    type.Release();
    CRaisedErrorsTest::TearDown();
  }
  // Loads the code with its two locals.
  void Load(const std::string& text) {
    h.Load(text + "OP_RETURN\n", 600);
    for (uint32_t i = 0; i < 2; ++i) {
      const CValueType localType = i == 0 ? type : CValueType(8, 0);
      // Zeroed storage for the variable's value; bAdoptLocal receives it together with the
      // variable, and nothing is freed here.
      void* pStorage = std::calloc(1, 32);
      CVariable* pLocal = pAllocVariable(localType, pStorage, nullptr, 0);
      ASSERT_EQ(pLocal->bInitVariable(0, nullptr, &h.context.m_clError), 1);
      ASSERT_TRUE(h.code->bAdoptLocal(i, pLocal, pStorage));
    }
    // Taken after the variables are initialised and before the code runs. The tests compare these
    // pointers without reading through them, since a replaced array may be gone.
    before = {pArrayOf(h.code->pLocal(0)), pArrayOf(h.context.m_clDefaultInstance.frame.pAt(0))};
  }
  static CAssociativeArray* pArrayOf(CVariable* pVariable) { return pStoredAssociativeArray(pVariable->pGetData()); }
  CAssociativeArray* pLocalArray() { return pArrayOf(h.code->pLocal(0)); }
  CAssociativeArray* pGlobalArray() { return pArrayOf(h.context.m_clDefaultInstance.frame.pAt(0)); }

  CValueType type;
  CInterpreterHarness h;
  std::pair<CAssociativeArray*, CAssociativeArray*> before;
};

TEST_F(ServiceContainersTest, TheVariableGetsANewArrayOfItsDeclaredType) {
  // Operation 37 addresses a local and 36 a global, each by the index in its operand.
  Load("OP_SERVICE b:37 w:0\nOP_SERVICE b:36 w:0\n");
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  ASSERT_NE(pLocalArray(), nullptr);
  ASSERT_NE(pGlobalArray(), nullptr);
  EXPECT_NE(pLocalArray(), before.first);
  EXPECT_NE(pGlobalArray(), before.second);
  EXPECT_EQ(pLocalArray()->nOptions(), kDeclaredOptions);
  EXPECT_EQ(pLocalArray()->nRefCount(), 1);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ServiceContainersTest, CreationParametersComeFromTheStackAndEmptyOnesKeepTheDeclaration) {
  // Pushed deepest first: key type, capacity hint, default value, options.
  Load("OP_PUSH_INT32 8\nOP_PUSH_INT32 100\nOP_PUSH_INT32 5\nOP_PUSH_INT32 3\nOP_SERVICE b:39 w:0\n"
       "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:38 w:0\n");
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  // Options 3 replace the declared 0x10, and the hint of 100 is a lower bound for the capacity.
  // The four empty entries leave the global at 0x10 with a capacity below 100.
  EXPECT_EQ(pLocalArray()->nOptions(), 3u);
  EXPECT_GE(pLocalArray()->nCapacity(), 100u);
  EXPECT_EQ(pGlobalArray()->nOptions(), kDeclaredOptions);
  EXPECT_LT(pGlobalArray()->nCapacity(), 100u);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ServiceContainersTest, RefusedVariablesAndParametersAreRaisedWithTheirSlotsPopped) {
  // A type object: a value that no number can be read from.
  const std::string kNoNumber = "OP_SERVICE b:65 d:2 r:0800\n";
  struct SCase {
    const char* pszWhat;
    std::string code;
    int32_t nError;
  } const cases[] = {
      {"no such local", "OP_SERVICE b:37 w:2\n", 1001},
      {"no such global", "OP_SERVICE b:36 w:1\n", 1001},
      {"fewer slots than parameters", "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:39 w:0\n", 1001},
      {"an integer local", "OP_SERVICE b:37 w:1\n", 1081},
      {"an integer local with parameters",
       "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:39 w:1\n", 1081},
      {"options no integer", "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\n" + kNoNumber + "OP_SERVICE b:39 w:0\n", 0},
      {"capacity no integer", "OP_PUSH_EMPTY\n" + kNoNumber + "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:39 w:0\n", 0},
      {"no key type", "OP_PUSH_INT32 99\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:39 w:0\n", 0},
      {"a key type wider than a type code",
       "OP_PUSH_INT32 65544\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_SERVICE b:39 w:0\n", 1001},
  };
  // Local 2 and global 1 lie just past the declared ones. The key type 65544 is 65536 + 8: cut to
  // 16 bits it would pass for the integer key 8, so 1001 shows that the whole number counts.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    Load(c.code);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    // A row with 0 requires that an error is raised but leaves its code open.
    if (c.nError) EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(pLocalArray(), before.first) << "the variable keeps its array";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
