// Byte code reaching the members of a variant local: the reference to the
// local with a member path below the indirection instruction designates the
// member, which is then assigned or read through the reference.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/storage/StorageTypedValue.h"

namespace {

struct SVariantLocal {
  SVariantLocal() { h.AddLocal(kTypeVariant); }
  // Runs the code; the value it returns, or minus the error raised.
  int32_t nRun(const std::string& code) {
    h.Load(code + "\nOP_RETURN_VALUE", 600);
    gRaised = SRaised{};
    if (!h.bRun()) return -gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    CTypedValue value;
    int32_t n = -1;
    const bool bRead = h.result.bToTypedValue(&value, 0, &h.context, nullptr) && value.nGetInt32(&n) == 0;
    h.result.Clear(&h.context);
    return bRead ? n : -1;
  }
  static std::string Member(const std::string& path) {
    return "OP_REF_LOCAL 0\nOP_PUSH_TEXT t:\"" + path + "\" d:0\nOP_REF_INDIRECT";
  }
  int32_t nAssign(const std::string& path, int32_t n) {
    return nRun("OP_PUSH_INT32 " + std::to_string(n) + "\n" + Member(path) + "\nOP_ASSIGN_REF\nOP_PUSH_INT32 0");
  }
  int32_t nRead(const std::string& path) { return nRun(Member(path) + "\nOP_DEREF"); }
  CVariantMember* Root() const { return CVariantMember::pFromValue(CHeldTypedValue(h.pLocalStorage(0)).Value()); }

  CInterpreterHarness h;
};

using VariantMemberCode = CRaisedErrorsTest;

TEST_F(VariantMemberCode, MembersOfAVariantLocalAreWrittenAndReadByPath) {
  ASSERT_NE(pVariantHost(), nullptr) << "the machine installs its variant host when it starts";
  SVariantLocal v;
  ASSERT_EQ(v.nAssign("x.y", 5), 0) << "v.x.y = 5 on an empty variant";
  ASSERT_EQ(v.nAssign("x.z", 7), 0);
  EXPECT_EQ(v.nRead("x.y"), 5);
  EXPECT_EQ(v.nRead("X.Z"), 7) << "names compare loosely";
  CVariantMember* root = v.Root();
  ASSERT_NE(root, nullptr) << "the local became a tree";
  ASSERT_EQ(root->nChildCount(), 1);
  CVariantMember* x = root->pChild(0);
  EXPECT_EQ(x->Name(), u"x");
  EXPECT_EQ(x->nChildCount(), 2);
  EXPECT_EQ(root->nRefCount(), 1) << "only the local holds the root";
  EXPECT_EQ(x->nRefCount(), 1) << "no instance or reference kept a member";
  for (int32_t n = 0; n < x->nChildCount(); ++n) EXPECT_EQ(x->pChild(n)->nRefCount(), 1);
}

TEST_F(VariantMemberCode, AVariantLocalHoldingAValueHasNoMembers) {
  SVariantLocal v;
  ASSERT_EQ(v.nRun("OP_PUSH_INT32 3\nOP_REF_LOCAL 0\nOP_ASSIGN_REF\nOP_PUSH_INT32 0"), 0);
  EXPECT_EQ(v.nRead("x"), -2250);
  EXPECT_EQ(v.Root(), nullptr) << "the value stays as it was";
}

// A member given a tree it belongs to keeps what it had: it takes a copy.
TEST_F(VariantMemberCode, AMemberGivenItsOwnTreeTakesACopy) {
  const struct {
    const char* pszSource;  // "" for the variant itself
    const char* pszTarget;
    const char* pszCopied;  // the copy of y
  } cases[] = {
      {"x", "x", "x.y"},
      {"", "x", "x.x.y"},
      {"x", "x.z", "x.z.y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszSource) + " into " + c.pszTarget);
    SVariantLocal v;
    ASSERT_EQ(v.nAssign("x.y", 5), 0);
    const std::string source = *c.pszSource ? SVariantLocal::Member(c.pszSource) : "OP_REF_LOCAL 0";
    ASSERT_EQ(v.nRun(source + "\nOP_DEREF\n" + SVariantLocal::Member(c.pszTarget) + "\nOP_ASSIGN_REF\nOP_PUSH_INT32 0"),
              0);
    EXPECT_EQ(v.nRead(c.pszCopied), 5);
    if (*c.pszSource) EXPECT_EQ(v.nRead("x.y"), 5) << "the source kept its members";
    EXPECT_EQ(v.Root()->nRefCount(), 1) << "no node holds the tree it is in";
  }
}

}  // namespace
