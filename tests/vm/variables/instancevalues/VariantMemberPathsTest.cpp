// Paths of members of a variant variable as the member instruction walks
// them: each step asks the value object on top for the accessor of the
// named member and the accessor takes the top's place; the last accessor
// is then written or read. The machine's own variant host stands behind.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/storage/StorageTypedValue.h"

namespace {

using Path = std::vector<const char16_t*>;

// A variant variable and the walks of its member paths.
struct SVariantPaths {
  // The accessor at the end of the path (with a reference), or null with error set.
  IVariable* pWalk(const Path& path) {
    IVariable* top = variant.p;
    top->AddRef();
    for (const char16_t* name : path) {
      CStackEntry slot{};
      slot.SetRaw(kSlotValueObject, &top, sizeof top, 0);
      IVariable* next = nullptr;
      error.Reset();
      const int answer = slot.nGetMemberAccessor(name, 1, &next, nullptr, &error);
      top->Release();
      if (answer != 1) return nullptr;
      top = next;
    }
    return top;
  }
  bool bWrite(const Path& path, int32_t n) {
    IVariable* member = pWalk(path);
    CStackEntry value{};
    value.SetInt32(n);
    const bool written = member && member->bSetPropriete(value, nullptr, &error, 0);
    if (member) member->Release();
    return written;
  }
  // The member's value as an integer; -1 when it reads empty, -2 when it fails.
  int32_t nRead(const Path& path) {
    IVariable* member = pWalk(path);
    CStackEntry value{};
    const bool read = member && member->bGetPropriete(&value, nullptr, &error, 0);
    if (member) member->Release();
    CTypedValue typed;
    const bool typedRead = read && value.bToTypedValue(&typed, 0, nullptr, nullptr);
    value.Clear(nullptr);
    int32_t n = -1;
    if (!typedRead) return -2;
    return typed.bIsEmpty() || typed.nGetInt32(&n) != 0 ? -1 : n;
  }
  CVariantMember* Root() const {
    return CVariantMember::pFromValue(CHeldTypedValue(variant.storage.data()).Value());
  }

  composite::SVariable variant{CValueType(31, 0)};
  CXError error;
};

class VariantMemberPaths : public ::testing::Test {
 protected:
  void SetUp() override { InstallVariantNodeHost(); }
};

TEST_F(VariantMemberPaths, WrittenMembersAreReadBackAndJoinTheTree) {
  struct SCase {
    std::vector<std::pair<Path, int32_t>> writes;
    Path read;
    int32_t nValue;
    int32_t nRootChildren;
  } const cases[] = {
      {{{{u"x", u"y"}, 5}}, {u"x", u"y"}, 5, 1},
      {{{{u"x", u"y"}, 5}}, {u"X", u"Y"}, 5, 1},  // names compare loosely
      {{{{u"a"}, 1}, {{u"b"}, 2}, {{u"a"}, 3}}, {u"a"}, 3, 2},
      {{{{u"a", u"b", u"c"}, 1}, {{u"a", u"d"}, 2}}, {u"a", u"b", u"c"}, 1, 1},
      {{{{u"a"}, 1}}, {u"x", u"y"}, -1, 1},  // a member never written reads empty
  };
  for (const SCase& c : cases) {
    SVariantPaths v;
    for (const auto& [path, n] : c.writes) ASSERT_TRUE(v.bWrite(path, n)) << v.error.nCode;
    EXPECT_EQ(v.nRead(c.read), c.nValue) << v.error.nCode;
    CVariantMember* root = v.Root();
    ASSERT_NE(root, nullptr) << "the empty variant became a tree";
    EXPECT_EQ(root->nChildCount(), c.nRootChildren) << "reads leave the tree as it was";
    EXPECT_EQ(root->nRefCount(), 1) << "only the variant holds the root";
    for (int32_t n = 0; n < root->nChildCount(); ++n)
      EXPECT_EQ(root->pChild(n)->nRefCount(), 1) << "no accessor kept a member";
  }
}

// A member holding a value has no members of its own, nor has a variant
// holding a plain value: both report 2250 and nothing changes.
TEST_F(VariantMemberPaths, PlainValuesHaveNoMembers) {
  SVariantPaths tree;
  ASSERT_TRUE(tree.bWrite({u"a"}, 1));
  EXPECT_EQ(tree.pWalk({u"a", u"b"}), nullptr);
  EXPECT_EQ(tree.error.nCode, 2250);
  EXPECT_EQ(tree.nRead({u"a"}), 1);
  EXPECT_EQ(tree.Root()->pChild(0)->nChildCount(), 0);

  SVariantPaths plain;
  CStackEntry number{};
  number.SetInt32(3);
  ASSERT_TRUE(plain.variant.bSet(number));
  EXPECT_EQ(plain.pWalk({u"a"}), nullptr);
  EXPECT_EQ(plain.error.nCode, 2250);
  EXPECT_EQ(plain.Root(), nullptr);
}

}  // namespace
