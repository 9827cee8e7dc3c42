// Equality of class instances held by handle (code 111) through the value
// comparisons: a class whose capability level allows it decides whether two
// of its instances are equal; any other instance equals only itself.
#include <gtest/gtest.h>

#include <map>

#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/instances/ValueClassFixture.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/values/ValueExports.h"

using namespace testclasses;

namespace {

// Its instances are equal when they carry the same key.
class CKeyedClass final : public CValueClass {
 public:
  int32_t nCapabilityLevel(CInstance*) noexcept override { return level; }
  // The call counter shows whether the comparison asked the class at all. Looking up an instance
  // missing from keys adds it with key 0, so tests give a key to each instance whose result
  // matters.
  int32_t nInstancesEqual(CInstance* first, CInstance* second) noexcept override {
    ++calls;
    return keys[first] == keys[second];
  }

  int32_t level = 4;
  std::map<CInstance*, int> keys;
  int calls = 0;
};

// Instances in a belong to a class served by the keyed machinery, those in b to a class without
// any. Keys 1, 1 and 2 make a[0] and a[1] equal and a[2] different.
class InstanceEquality : public ::testing::Test {
 protected:
  void SetUp() override {
    keyed = NewClass(u"Keyed");
    Finish(keyed);
    keyed->m_nOwnerComponent = 3;
    keyed->m_nTypeIndex = 1;
    keyed->m_pComponentClass = &machinery;
    compiled = NewClass(u"Compiled");
    Finish(compiled);
    for (CInstance*& instance : a) instance = CInstance::pNew(keyed);
    for (CInstance*& instance : b) instance = CInstance::pNew(compiled);
    machinery.keys = {{a[0], 1}, {a[1], 1}, {a[2], 2}};
  }
  void TearDown() override {
    for (CInstance* instance : a) CInstance::Release(instance, 0, nullptr, nullptr);
    for (CInstance* instance : b) CInstance::Release(instance, 0, nullptr, nullptr);
    Free({keyed, compiled});
  }
  static int32_t Equal(const void* left, const void* right, int* pResult = nullptr) {
    // Starting at -1 makes a result that was never written differ from both 0 and 1.
    int32_t r = -1;
    // The comparison takes the address of each handle, not the instance pointer itself.
    const int result = nEgalite(&left, 111, &right, 111, &r, nullptr);
    if (pResult) *pResult = result;
    return r;
  }

  CKeyedClass machinery;
  CClassDescription* keyed = nullptr;
  CClassDescription* compiled = nullptr;
  CInstance* a[3] = {};
  CInstance* b[2] = {};
};

TEST_F(InstanceEquality, TheClassDecidesFromItsCapabilityLevel) {
  struct Row {
    const char* why;
    int32_t level;
    int left, right;  // indexes into a; -1 for none
    int32_t equal;
  };
  // Level 4 is the lowest at which the class is asked: the same two keys give 1 at 4 and 0 at 3.
  // Identity needs no level, but two null handles are not equal to each other.
  const Row rows[] = {
      {"same key at level 4", 4, 0, 1, 1},
      {"same key at level 7", 7, 1, 0, 1},
      {"same key below level 4", 3, 0, 1, 0},
      {"other keys", 4, 0, 2, 0},
      {"an instance equals itself at any level", 0, 2, 2, 1},
      {"against no instance", 4, 0, -1, 0},
      {"no instance against one", 4, -1, 0, 0},
      {"no instance against none", 4, -1, -1, 0},
  };
  for (const Row& row : rows) {
    machinery.level = row.level;
    int result = -1;
    EXPECT_EQ(Equal(row.left < 0 ? nullptr : a[row.left], row.right < 0 ? nullptr : a[row.right], &result),
              row.equal)
        << row.why;
    // Null handles and low levels are ordinary unequal results, so the call itself still returns
    // 0.
    EXPECT_EQ(result, 0) << row.why;
  }
}

TEST_F(InstanceEquality, ADestroyedInstanceEqualsNoOther) {
  CInstance* gone = CInstance::pNew(keyed);
  // The storage reference keeps the memory readable after the last ordinary release, so the flags
  // can still be checked.
  gone->AddStorageRef();
  CInstance::Release(gone, 0, nullptr, nullptr);  // destroyed, its memory kept
  ASSERT_NE(gone->nFlags() & kInstanceDestroyed, 0u);
  machinery.keys[gone] = 1;
  const int calls = machinery.calls;
  EXPECT_EQ(Equal(gone, a[0]), 0) << "same key, but destroyed";
  // The unchanged counter proves that the class was not even asked about a destroyed instance.
  EXPECT_EQ(machinery.calls, calls);
  EXPECT_EQ(Equal(a[0], a[1]), 1) << "the live ones still compare";
  // Gives up the memory, so it must come after the last use of the instance.
  gone->ReleaseStorage();
}

TEST_F(InstanceEquality, InstancesOfOtherClassesEqualOnlyThemselves) {
  EXPECT_EQ(Equal(b[0], b[1]), 0);
  EXPECT_EQ(Equal(b[0], b[0]), 1);
  const int calls = machinery.calls;
  // The left class has no machinery, so the keyed class on the right is not consulted.
  EXPECT_EQ(Equal(b[0], a[0]), 0) << "the left instance's class decides";
  EXPECT_EQ(machinery.calls, calls);
  int32_t r = 0;
  const void* left = a[0];
  const void* right = a[1];
  // These two would be equal under nEgalite, yet both ordering calls return 106.
  EXPECT_EQ(nSuperieur(&left, 111, &right, 111, &r, nullptr), 106) << "instances have no order";
  EXPECT_EQ(nComparaison(&left, 111, &right, 111, &r, nullptr), 106);
}

}  // namespace
