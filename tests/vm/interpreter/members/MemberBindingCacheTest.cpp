// The per-site member bindings: kept for the site, the class's layout and
// the view, and found only while all three and the name text still match.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/members/MemberBindingCache.h"
#include "vm/types/classes/ClassDescription.h"

namespace {

// The name text serves twice: its address identifies the site, and its characters are checked
// again on lookup. The misses below change one part of the key at a time, so a failing row names
// the part the cache ignored.
TEST(MemberBindingCache, AKeptBindingIsFoundOnlyForItsSiteClassViewAndName) {
  CClassDescription* point = testclasses::NewClass(u"Point");
  CClassDescription* other = testclasses::NewClass(u"Other");
  testclasses::Finish(point);
  testclasses::Finish(other);
  // Writable arrays, as the text is changed in place further down. Two equal literals might also
  // share one address, which would spoil the miss expected for sameText.
  char16_t site[] = u"x";
  char16_t sameText[] = u"x";
  const CMemberTable* pView = &point->MemberTable();
  KeepBinding(site, *point, nullptr, {12, 8, 4});

  const SKeptBinding* pKept = pKeptBinding(site, *point, nullptr);
  ASSERT_NE(pKept, nullptr);
  EXPECT_EQ(pKept->nOffset, 12u);
  EXPECT_EQ(pKept->nCode, 8u);
  EXPECT_EQ(pKept->nBytes, 4u);

  struct SMiss {
    const char* pszWhy;
    const char16_t* pszName;
    const CClassDescription* pClass;
    const CMemberTable* pView;
  } const misses[] = {
      {"another class", site, other, nullptr},
      {"another view", site, point, pView},
      {"the same text at another site", sameText, point, nullptr},
  };
  for (const SMiss& miss : misses) EXPECT_EQ(pKeptBinding(miss.pszName, *miss.pClass, miss.pView), nullptr) << miss.pszWhy;

  // Code loaded again at the same place with another name.
  site[0] = u'y';
  // Address, class and view are the same as when the binding was kept, so comparing the characters
  // is what gives this miss. The hit after the x is put back shows that a failed lookup leaves the
  // entry in place.
  EXPECT_EQ(pKeptBinding(site, *point, nullptr), nullptr) << "another name at the site";
  site[0] = u'x';
  EXPECT_NE(pKeptBinding(site, *point, nullptr), nullptr);

  // The class's layout emptied: its serial changes.
  const uint32_t nSerial = point->nLayoutSerial();
  // The class pointer stays the same; the new serial alone makes the old binding, and its offset
  // 12, unreachable.
  point->Clear();
  EXPECT_NE(point->nLayoutSerial(), nSerial);
  EXPECT_EQ(pKeptBinding(site, *point, nullptr), nullptr) << "a cleared class";
  testclasses::Free({point, other});
}

// Threads running the same code keep their own entries for a site.
TEST(MemberBindingCache, EachThreadKeepsItsOwnEntries) {
  CClassDescription* classes[] = {testclasses::NewClass(u"A"), testclasses::NewClass(u"B")};
  static const char16_t kSite[] = u"x";
  bool abSeen[2] = {};
  std::thread threads[2];
  for (uint32_t i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      EXPECT_EQ(pKeptBinding(kSite, *classes[i], nullptr), nullptr) << "a new thread keeps nothing";
      for (int n = 0; n < 1000; ++n) {
        KeepBinding(kSite, *classes[i], nullptr, {4 * i, 8, 4});
        const SKeptBinding* pKept = pKeptBinding(kSite, *classes[i], nullptr);
        // Thread 0 expects offset 0 and thread 1 offset 4, both at the same site. The other
        // thread's class must miss here. The loop stops at the first failure, so the flag keeps it
        // for the checks after join.
        abSeen[i] = pKept && pKept->nOffset == 4 * i && !pKeptBinding(kSite, *classes[1 - i], nullptr);
        if (!abSeen[i]) break;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(abSeen[0]);
  EXPECT_TRUE(abSeen[1]);
  testclasses::Free({classes[0], classes[1]});
}

TEST(MemberBindingCache, NamesPastTheKeptLengthAreNotKept) {
  CClassDescription* point = testclasses::NewClass(u"Point");
  testclasses::Finish(point);
  for (size_t nLength : {39u, 40u, 41u}) {
    // The string must outlive both calls, since its address is the site. Lengths 39 and 40 are
    // found again, 41 is not.
    const std::u16string name(nLength, u'n');
    KeepBinding(name.c_str(), *point, nullptr, {0, 8, 4});
    EXPECT_EQ(pKeptBinding(name.c_str(), *point, nullptr) != nullptr, nLength <= 40) << nLength;
  }
  testclasses::Free({point});
}

TEST(MemberBindingCache, EveryDescriptionHasItsOwnSerial) {
  CClassDescription* a = testclasses::NewClass(u"A");
  CClassDescription* b = testclasses::NewClass(u"B");
  EXPECT_NE(a->nLayoutSerial(), b->nLayoutSerial());
  EXPECT_NE(a->nLayoutSerial(), 0u);
  testclasses::Free({a, b});
}

}  // namespace
