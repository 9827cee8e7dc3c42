// The declaration instructions on one variable: opcode 84 of the version-7
// and version-8 tables and the base-table forms that prepare, construct and
// initialise a local or global variable.
#include <gtest/gtest.h>


#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

// Runs short instruction texts through CInterpreterHarness and checks what the declaration
// instructions do to one variable: its storage-ready flag, its value and the errors they raise. A
// test adds its variables to a new harness, loads the text for a table version and calls bRun;
// version 102 selects the base-table forms and the versions from 103 up OP_VARIABLE. Errors are
// collected in the shared gRaised, which outlives a harness, so the tests whose rows raise errors
// reset it before each row.
class DeclarationInstructionsTest : public CRaisedErrorsTest {};

// Versions of the version-7 and version-8 tables, at their edges.
const uint32_t kVariableTableVersions[] = {103, 509, 510, 600};

TEST_F(DeclarationInstructionsTest, AnUnpreparedLocalIsPreparedAndStoredInOneStep) {
  // In the first row 7 is pushed, b:4 prepares local 0 and stores the 7 into it, and OP_PUSH_LOCAL
  // reads it back. After b:1 alone the local reads as 0.
  struct SCase {
    const char* pszWhat;
    const char* pszCode;
    int32_t nExpected;
  } const cases[] = {
      {"value store", "OP_PUSH_INT32 7\nOP_VARIABLE b:4 w:0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 7},
      {"prepare only", "OP_VARIABLE b:1 w:0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 0},
      {"prepared without storage, then stored",
       "OP_VARIABLE b:6 w:0\nOP_PUSH_INT32 3\nOP_VARIABLE b:4 w:0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE", 3},
  };
  for (uint32_t nVersion : kVariableTableVersions) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pszWhat << ", version " << nVersion);
      CInterpreterHarness h;
      CVariable* pLocal = h.AddLocal(kTypeInt32);
      // Without this the local could have its storage already, and the flag check after the run
      // would prove nothing about OP_VARIABLE.
      pLocal->FreeVariableStorage();
      ASSERT_EQ(pLocal->nGetFlags() & kVarStorageReady, 0u);
      h.Load(c.pszCode, nVersion);
      ASSERT_TRUE(h.bRun());
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.result.Get<int32_t>(), c.nExpected);
      EXPECT_NE(pLocal->nGetFlags() & kVarStorageReady, 0u);
      // The store has consumed the pushed number and OP_RETURN_VALUE has taken the local's value,
      // so nothing may be left over.
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

TEST_F(DeclarationInstructionsTest, FailuresAreRaised) {
  // The harness has one local, number 0, and no global, so w:5 and each global form name a
  // variable that does not exist (1001). 0x84 is the store b:4 with bit 0x80 added, which turns it
  // to a global.
  struct SCase {
    const char* pszWhat;
    uint32_t nVersion;
    const char* pszCode;
    uint32_t nError;
  } const cases[] = {
      {"unknown sub-operation", 600, "OP_VARIABLE b:7 w:0", 1050},
      {"values into an integer", 600, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_VARIABLE b:3 w:0 b:2", 1050},
      {"a local the code does not have", 600, "OP_PUSH_INT32 1\nOP_VARIABLE b:4 w:5", 1001},
      {"a global without globals", 103, "OP_PUSH_INT32 1\nOP_VARIABLE b:0x84 w:0", 1001},
      {"base table: values into an integer", 102, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_INIT_LOCAL 0 2", 1050},
      {"base table: a global without globals", 102, "OP_PUSH_INT32 1\nOP_INIT_GLOBAL 0 1", 1001},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // The count would otherwise carry over from the row before, and the check for exactly one
    // error would fail.
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    // The 9 is a marker: it becomes the result only if the code runs on past the failing
    // instruction.
    h.Load(std::string(c.pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", c.nVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    EXPECT_NE(h.result.Get<int32_t>(), 9) << "the code stops";
  }
}

// A constructor runs only on a variable that holds an object.
TEST_F(DeclarationInstructionsTest, ConstructingAVariableWithoutAnObjectIsRaised) {
  // An int32 local has no object to construct, so the base-table form, b:2 and b:2 with bit 0x20
  // added (0x22) must all end in the same error.
  struct SCase {
    const char* pszCode;
    uint32_t nVersion;
  } const cases[] = {{"OP_CONSTRUCT_LOCAL 0", 102},
                     {"OP_VARIABLE b:2 w:0", 600},
                     {"OP_VARIABLE b:0x22 w:0 d:1", 103}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.Load(std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 0\n") + c.pszCode + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE",
           c.nVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(2403)) << "the variable gives no object";
    EXPECT_NE(h.result.Get<int32_t>(), 9);
  }
}

// The base-table preparations go on quietly when there is no variable.
TEST_F(DeclarationInstructionsTest, BaseTablePreparationsIgnoreAMissingVariable) {
  CInterpreterHarness h;
  CVariable* pLocal = h.AddLocal(kTypeInt32);
  pLocal->FreeVariableStorage();
  // Local 9 and global 0 do not exist. The third instruction prepares the real local, so its flag
  // at the end shows that the run got past both.
  h.Load("OP_PREPARE_LOCAL 9\nOP_PREPARE_GLOBAL 0\nOP_PREPARE_LOCAL 0\nOP_PUSH_INT32 7\nOP_RETURN_VALUE", 102);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(gRaised.nCount, 0);
  // Quiet means both that nothing was raised and that no error is left behind in the context.
  EXPECT_FALSE(h.context.m_clError.bIsError());
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_NE(pLocal->nGetFlags() & kVarStorageReady, 0u);
}

// A released local frees its value at once and is prepared again, empty, by
// the next declaration instruction.
TEST_F(DeclarationInstructionsTest, AReleasedLocalGivesUpItsValueUntilPreparedAgain) {
  CInterpreterHarness h;
  CVariable* pLocal = h.AddLocal(16);
  // The text is stored, released, prepared again and read. Releasing local 7, which does not
  // exist, must not stop the run.
  h.Load("OP_PUSH_TEXT t:\"abc\" d:0\nOP_VARIABLE b:4 w:0\nOP_RELEASE_LOCAL 0\nOP_RELEASE_LOCAL 7\n"
         "OP_VARIABLE b:1 w:0\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(gRaised.nCount, 0);
  CRefString text;
  ASSERT_EQ(h.result.nToRefString(&text, 0), 0);
  // An empty string may give a null pointer, from which a std::u16string must not be built.
  EXPECT_EQ(std::u16string(text.pszGet() ? text.pszGet() : u""), u"");
  EXPECT_NE(pLocal->nGetFlags() & kVarStorageReady, 0u);
  h.result.Clear(&h.context);
}

// A global declared without a fixed type, not prepared yet, takes the type
// of the first value stored into it; a reference store takes only objects.
TEST_F(DeclarationInstructionsTest, AnUntypedGlobalIsPreparedForTheValueItStores) {
  // Both operations carry bit 0x80 for a global; the low part is 4 for a value store and 5 for a
  // reference store.
  struct SCase {
    const char* pszWhat;
    const char* pszStore;
    uint32_t nError;
  } const cases[] = {
      {"value store", "OP_VARIABLE b:0x84 w:0", 0},
      {"reference store", "OP_VARIABLE b:0x85 w:0", 1192},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    SCodeVariable declaration;
    declaration.pszName = u"gAny";
    declaration.nTypeCode = kTypeCountedObject;
    declaration.nStorageSize = CValueType(kTypeCountedObject, 0).nStorageSize();
    declaration.type = CValueType(kTypeCountedObject, 0);
    CXError error;
    ASSERT_TRUE(h.context.m_pDefaultInstance->frame.bReserve(1));
    // Room for the variable is reserved before it is bound; it then sits at index 0.
    ASSERT_TRUE(h.context.m_pDefaultInstance->frame.bBind(declaration, nullptr, &h.context, &error));
    CVariable* pGlobal = h.context.m_pDefaultInstance->frame.pAt(0);
    // The store has to meet a global without storage, since it is the preparation that takes over
    // the value's type.
    pGlobal->FreeVariableStorage();
    h.Load(std::string("OP_PUSH_TEXT t:\"abc\" d:0\n") + c.pszStore + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, c.nError ? 1 : 0);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    // The refused row stops before the 9 is pushed and stores nothing, so there is no more to
    // check.
    if (c.nError) continue;
    EXPECT_EQ(h.result.Get<int32_t>(), 9);
    EXPECT_EQ(pGlobal->m_type.nCode(), 16) << "the text's type was taken";
    CStackEntry value{};
    ASSERT_TRUE(pGlobal->bGetPropriete(&value, &h.context, &error, 0));
    CRefString text;
    ASSERT_EQ(value.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet()), u"abc");
    value.Clear(&h.context);
  }
}

}  // namespace
