// The index instructions on an array local: an element read, assigned and
// referred to at two indexes (the first the deepest), and the failures that
// stop the run before anything is popped.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/RaisedErrors.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/Source/InterpreterErrors.h"

namespace {

using composite::ArrayType;
using IndexInstructionsTest = CRaisedErrorsTest;

// The element (i, j) of local 0 pushed and read.
std::string Read(const char* pszI, const char* pszJ) {
  return std::string("OP_PUSH_LOCAL 0\nOP_PUSH_INT32 ") + pszI + "\nOP_PUSH_INT32 " + pszJ + "\nOP_INDEX_READ b:2\n";
}

TEST_F(IndexInstructionsTest, AnArraysElementIsReadAssignedAndReferredTo) {
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nResult;
  } cases[] = {
      {"assigned, read back", "OP_PUSH_INT32 7\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n" +
                                  Read("2", "1"),
       7},
      {"assigned, the transposed element untouched",
       "OP_PUSH_INT32 7\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n" + Read("1", "2"), 0},
      {"referred to, assigned through the reference",
       "OP_PUSH_INT32 4\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_INDEX_REF b:2\nOP_ASSIGN_REF\n" +
           Read("1", "3"),
       4},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType type = ArrayType(kVtDynamicArray, {2, 3});
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      h.Load(c.text + "OP_RETURN_VALUE", 600);
      EXPECT_TRUE(h.bRun()) << gRaised.nCode;
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    type.Release();
  }
}

TEST_F(IndexInstructionsTest, AFailedIndexingIsRaised) {
  std::string eleven = "OP_PUSH_LOCAL 0\n";
  for (int i = 0; i < 11; ++i) eleven += "OP_PUSH_INT32 1\n";
  const struct SCase {
    const char* what;
    std::string text;
    int32_t nError;
  } cases[] = {
      {"eleven indexes", eleven + "OP_INDEX_READ b:11\n", 1151},
      {"a value without elements", "OP_PUSH_INT32 5\nOP_PUSH_INT32 1\nOP_INDEX_READ b:1\n", 1151},
      // The conversion of an empty slot to an integer fails.
      {"an index that is no number", "OP_PUSH_LOCAL 0\nOP_PUSH_EMPTY\nOP_INDEX_READ b:1\n", 1021},
      {"more indexes than the stack holds", "OP_PUSH_INT32 1\nOP_INDEX_ASSIGN b:2\n", int32_t(kErrInvalidInstruction)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CValueType type = ArrayType(kVtDynamicArray, {2, 3});
    {
      CInterpreterHarness h;
      h.AddTypedLocal(type);
      h.Load(c.text + "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 600);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, c.nError);
    }
    type.Release();
  }
}

}  // namespace
