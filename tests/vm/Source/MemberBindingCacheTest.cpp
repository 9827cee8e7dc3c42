// The per-site member bindings: kept for the site, the class's layout and
// the view, and found only while all three and the name text still match.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/Source/MemberBindingCache.h"
#include "vm/types/classes/ClassDescription.h"

namespace {

TEST(MemberBindingCache, AKeptBindingIsFoundOnlyForItsSiteClassViewAndName) {
  CClassDescription* point = testclasses::NewClass(u"Point");
  CClassDescription* other = testclasses::NewClass(u"Other");
  testclasses::Finish(point);
  testclasses::Finish(other);
  // The site is the address of the name in the code, so two arrays with equal text stand for two
  // sites. The array is writable because its text is changed in place further down.
  char16_t site[] = u"x";
  char16_t sameText[] = u"x";
  const CMemberTable* pView = &point->MemberTable();
  // Kept under a null view, so a lookup with the class's own member table as the view has to miss.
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
  EXPECT_EQ(pKeptBinding(site, *point, nullptr), nullptr) << "another name at the site";
  site[0] = u'x';
  // Restoring the text finds the binding again, so the failed lookup before it must not have
  // dropped the entry.
  EXPECT_NE(pKeptBinding(site, *point, nullptr), nullptr);

  // The class's layout emptied: its serial changes.
  const uint32_t nSerial = point->nLayoutSerial();
  // Site, name and view stay as they were, which leaves the changed serial as the only reason for
  // the miss that follows.
  point->Clear();
  EXPECT_NE(point->nLayoutSerial(), nSerial);
  EXPECT_EQ(pKeptBinding(site, *point, nullptr), nullptr) << "a cleared class";
  testclasses::Free({point, other});
}

TEST(MemberBindingCache, NamesPastTheKeptLengthAreNotKept) {
  CClassDescription* point = testclasses::NewClass(u"Point");
  testclasses::Finish(point);
  for (size_t nLength : {39u, 40u, 41u}) {
    const std::u16string name(nLength, u'n');
    // The lookup passes the same pointer, class and view, so only the length decides: 39 and 40
    // characters are found, 41 is not.
    KeepBinding(name.c_str(), *point, nullptr, {0, 8, 4});
    EXPECT_EQ(pKeptBinding(name.c_str(), *point, nullptr) != nullptr, nLength <= 40) << nLength;
  }
  testclasses::Free({point});
}

TEST(MemberBindingCache, EveryDescriptionHasItsOwnSerial) {
  CClassDescription* a = testclasses::NewClass(u"A");
  CClassDescription* b = testclasses::NewClass(u"B");
  // Neither class has been finished, so the serials already differ and are nonzero before any
  // layout is done.
  EXPECT_NE(a->nLayoutSerial(), b->nLayoutSerial());
  EXPECT_NE(a->nLayoutSerial(), 0u);
  testclasses::Free({a, b});
}

}  // namespace
