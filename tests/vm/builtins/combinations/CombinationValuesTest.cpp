/*
 * Checks how combination types find their members and how sets of those members are read from
 * text, joined, compared, retyped and summed. Most tests work on the fixture's two linked types,
 * style and ext, where ext takes in the members of style and adds Barré. Values share
 * reference-counted sets, so several tests compare set pointers or read a value again after a copy
 * of it was changed. The last two tests start eight threads behind a latch to check that finding
 * members and keeping sets give one shared result.
 */
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/combinations/CombinationFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/declarations/TypeRefTable.h"

namespace {

using combinations::CCombinationTest;

// Three simple members come first and the composite follows with index -1, so Members() is longer
// than nSimpleCount(). In ext the four members of style take places 0 to 3 and Barré takes place
// 4. The lookup of "barre" finds Barré, so names match without regard to case or accents.
TEST_F(CCombinationTest, MembersAreBuiltOnceWithCompositesLast) {
  ASSERT_TRUE(bResolveMembers(*style));
  ASSERT_EQ(style->Members().size(), 4u);
  EXPECT_EQ(style->nSimpleCount(), 3);
  EXPECT_EQ(style->Members()[3]->Name(), u"GrasItalique");
  EXPECT_EQ(style->Members()[3]->nIndex(), -1);
  ASSERT_EQ(ext->Members().size(), 5u) << "the linked type's members, then its own";
  EXPECT_EQ(ext->Members()[0]->pOrigin(), style->Members()[0].get());
  EXPECT_EQ(ext->Members()[4]->Name(), u"Barré");
  EXPECT_EQ(pFindMemberByName(*ext, u"GRAS", true), nullptr) << "linked members passed over";
  EXPECT_EQ(pFindMemberByName(*ext, u"barre", true), ext->Members()[4].get());

}

// The library answers any number with the type under test, so its single link component leads back
// to itself. Resolving has to end with false instead of recursing without end, and the type must
// not count as resolved afterwards.
TEST(CombinationTypeTest, TypesLinkedInACycleAreRefused) {
  struct SelfLibrary : ICombinationLibrary {
    CCombinationType* p = nullptr;
    CCombinationType* pTypeByNumber(int32_t) noexcept override { return p; }
    CCombinationTypeRef* pTypeRefByNumber(int32_t) noexcept override { return nullptr; }
  } library;
  CCombinationType* looped = new CCombinationType(u"Loop", &library);
  // The type needs the library's address when it is made, so the library gets its pointer back
  // afterwards, before anything is resolved.
  library.p = looped;
  SCombinationComponent self;
  self.nKind = kCombinationComponentLink;
  looped->Components().push_back(std::move(self));
  EXPECT_FALSE(bResolveMembers(*looped));
  EXPECT_FALSE(looped->bResolved());
  looped->Release();
}

// The rows fix three rules. Repeated names collapse into one member, null text reads as an empty
// set without an error, and kFromTextSkipUnknown excuses unknown names but not members that
// exclude one another. In "Gras+ Italique" the second piece keeps its leading space, so it is
// unknown: an error without the option, dropped with it.
TEST_F(CCombinationTest, TextsConvertBothWays) {
  struct Case {
    const char16_t* text;
    uint32_t nOptions;
    bool bRead;
    const char16_t* expected;
    uint32_t nError;
  } cases[] = {
      {u"", 0, true, u"", 0},
      {nullptr, 0, true, u"", 0},
      {u"Italique+gras", 0, true, u"Gras+Italique", 0},  // sorted, names as declared
      {u"Gras+Gras", 0, true, u"Gras", 0},
      {u"Gras+ Italique", 0, false, nullptr, kErrCombinationMemberName},  // pieces are not trimmed
      {u"Gras+ Italique", kFromTextSkipUnknown, true, u"Gras", 0},
      {u"Gras+Souligné", kFromTextSkipUnknown, false, nullptr, kErrIncompatibleMembers},
      {u"GrasItalique", 0, true, u"GrasItalique", 0},
  };
  for (const Case& c : cases) {
    CXError error;
    CCombinationValue value(pCombinationFromText(*style, c.text, u"+", c.nOptions, &error));
    // An empty text still yields a set object, so a null pointer here means failure and not
    // emptiness.
    EXPECT_EQ(value.pSet() != nullptr, c.bRead) << (c.text ? "text" : "null");
    if (c.bRead) {
      std::u16string text;
      nCombinationToText(value, &text, u"+", u"");
      EXPECT_EQ(text, c.expected);
    } else {
      EXPECT_EQ(error.nCode, int32_t(c.nError));
    }
  }
  // Display text differs from the stored form: a value without a set shows as "0", and names are
  // joined with spaces around the plus sign.
  EXPECT_EQ(CombinationDisplayText(CCombinationValue()), u"0");
  EXPECT_EQ(CombinationDisplayText(Value(*style, u"Souligné+Italique")), u"Italique + Souligné");
}

TEST_F(CCombinationTest, UnionDifferenceInclusionAndEquality) {
  CCombinationValue grasItalique = Value(*style, u"Gras+Italique");
  CCombinationValue gras = Value(*style, u"Gras");
  CCombinationValue empty;
  EXPECT_TRUE(bCombinationContains(grasItalique, gras));
  EXPECT_FALSE(bCombinationContains(gras, grasItalique));
  // Containment of an empty value is false here, although in set theory the empty set is part of
  // any set. Callers that want the other answer must test for emptiness first.
  EXPECT_FALSE(bCombinationContains(grasItalique, empty)) << "an empty other value gives 0";
  // A value with no set at all equals one that holds a set without members.
  EXPECT_TRUE(bCombinationEqual(empty, CCombinationValue(new CCombinationSet())));
  EXPECT_FALSE(bCombinationEqual(gras, grasItalique));
  EXPECT_TRUE(bCombinationEqual(gras, Value(*ext, u"Gras"))) << "the same member through a linked type";

  CCombinationValue shared = gras;  // shares the set
  CCombinationValue italique = Value(*style, u"Italique");
  // shared and gras point to the same set at this moment, so the union must give shared a set of
  // its own before it inserts Italique.
  ASSERT_TRUE(bCombinationUnion(shared, italique, style, nullptr));
  EXPECT_EQ(Text(shared), u"Gras+Italique");
  EXPECT_EQ(Text(gras), u"Gras") << "copy on write";
  CCombinationValue souligne = Value(*style, u"Souligné");
  CXError error;
  EXPECT_FALSE(bCombinationUnion(shared, souligne, style, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrIncompatibleMembers));
  CCombinationValue into;
  ASSERT_TRUE(bCombinationUnion(into, gras, style, nullptr));
  EXPECT_EQ(into.pSet(), gras.pSet()) << "an empty value shares the other's set";

  // The refused union left shared at Gras+Italique, so taking Gras away leaves exactly Italique.
  // Had Souligné slipped in, it would show up in this text.
  CombinationRemove(shared, gras);
  EXPECT_EQ(Text(shared), u"Italique");
  EXPECT_EQ(Text(gras), u"Gras");
  // Both arguments are the same value, so the removal must cope with the set it walks being the
  // set it changes.
  CombinationRemove(gras, gras);
  EXPECT_TRUE(gras.bEmpty());
}

TEST_F(CCombinationTest, AssignmentRetypesAndRefusesOtherValues) {
  CTypedValue zero, one, text, source;
  zero.SetInt32(0);
  one.SetInt32(1);
  text.SetString(u"Gras");
  CombinationToTypedValue(Value(*style, u"Gras+Italique"), &source);
  CCombinationValue target = Value(*ext, u"Barré");
  // The rows depend on their order, because they all assign to the same target. The first replaces
  // Barré, the integer 0 then empties it, and the two refused rows expect the empty text that row
  // left behind.
  struct Case {
    const char* what;
    const CTypedValue* pSource;
    bool bAssigned;
    const char16_t* expected;
  } cases[] = {
      {"a combination retyped to the target type", &source, true, u"Gras+Italique"},
      {"the integer 0 empties", &zero, true, u""},
      {"the integer 1 is refused", &one, false, u""},
      {"a text is refused", &text, false, u""},
  };
  for (const Case& c : cases) {
    CXError error;
    EXPECT_EQ(bAssignCombination(target, ext, *c.pSource, &error), c.bAssigned) << c.what;
    EXPECT_EQ(error.bIsError(), !c.bAssigned) << c.what;
    EXPECT_EQ(Text(target), c.expected) << c.what;
  }
  ASSERT_TRUE(bAssignCombination(target, ext, source, nullptr));
  // Retyping replaces the members by those of the target type: the source came from style, yet its
  // first member now belongs to ext.
  EXPECT_EQ(target.pSet()->Members()[0]->pOwner(), ext);

  CCombinationValue barre = Value(*ext, u"Barré+Gras");
  ASSERT_TRUE(bRetypeCombination(*style, barre, nullptr));
  EXPECT_EQ(Text(barre), u"Gras") << "a member the target lacks is dropped";
  // Losing the last member is still a success, so a caller has to look at bEmpty() and not at the
  // result to notice it.
  CCombinationValue onlyBarre = Value(*ext, u"Barré");
  ASSERT_TRUE(bRetypeCombination(*style, onlyBarre, nullptr));
  EXPECT_TRUE(onlyBarre.bEmpty());

  CCombinationValue taken;
  // Taking moves the set out of the source, unlike the assignments above, which left source usable
  // for another round.
  ASSERT_TRUE(bTakeCombination(taken, source, nullptr));
  EXPECT_EQ(Text(taken), u"Gras+Italique");
  CCombinationValue left;
  EXPECT_TRUE(bTakeCombination(left, source, nullptr)) << "the source was left empty";
  EXPECT_TRUE(left.bEmpty());
  EXPECT_FALSE(bTakeCombination(left, one, nullptr));
}

TEST_F(CCombinationTest, ValueOfACombinationAddsAssociatedValues) {
  CTypedValue sum;
  // The values of the two members add up to 3. A return of 0 from nGetInt32 means the number could
  // be read.
  GetCombinationValue(Value(*style, u"Gras+Italique"), &sum);
  int32_t n = 0;
  ASSERT_EQ(sum.nGetInt32(&n), 0);
  EXPECT_EQ(n, 3);
  // The same sum variable is used again, so its type must change from integer to text when there
  // is nothing to add.
  GetCombinationValue(Value(*ext, u"Barré"), &sum);
  EXPECT_EQ(sum.nType(), kTypeOwnWideText) << "no member has a value";
  GetCombinationValue(CCombinationValue(), &sum);
  EXPECT_EQ(sum.nType(), kTypeOwnWideText);
  CStackEntry entry{};
  SetBooleanValue(&entry, true);
  EXPECT_EQ(entry.nKind(), 1);
  EXPECT_EQ(entry.Get<int32_t>() != 0, true);
}

// Name 3 of the reference has no matching member in the type. Names 0 to 2 stay usable, and the
// error appears when index 3 is asked for. Indexes 4 and -1 lie outside the four names and give a
// different error.
TEST_F(CCombinationTest, TypeReferencesBindNamesAndFailOnlyWhenAMissingOneIsUsed) {
  ASSERT_EQ(ref->nCount(), 4);
  CCombinationSet* pItalique = pMemberByIndex(*ref, 1, nullptr);
  ASSERT_NE(pItalique, nullptr);
  EXPECT_EQ(pItalique->Members().size(), 1u);
  // The returned set carries a reference for the caller, who must release it.
  pItalique->Release();
  struct Case {
    int32_t nIndex;
    uint32_t nError;
  } cases[] = {{3, kErrCombinationMemberName}, {4, kErrCombinationIndex}, {-1, kErrCombinationIndex}};
  for (const Case& c : cases) {
    CXError error;
    EXPECT_EQ(pMemberByIndex(*ref, c.nIndex, &error), nullptr) << c.nIndex;
    EXPECT_EQ(error.nCode, int32_t(c.nError)) << c.nIndex;
  }
  CCombinationSet* pBoth = pMemberSet(*style->Members()[3], this, nullptr);
  ASSERT_NE(pBoth, nullptr);
  EXPECT_EQ(pBoth->Members().size(), 2u) << "a composite stands for the union of its parts";
  pBoth->Release();

  STypeRefEntry entry;
  entry.nKind = kTypeRefWithTable;
  entry.name = u"Style";
  entry.libraryName = u"LIB";
  std::unique_ptr<CCombinationTypeRef> fromTable = pMakeCombinationTypeRef(entry);
  ASSERT_NE(fromTable, nullptr);
  ASSERT_TRUE(fromTable->bEnsureResolved(*this, 0, nullptr));
  EXPECT_EQ(fromTable->nCount(), 4);
  // Of the two kinds tried, the plain one yields no combination reference, although the names are
  // unchanged.
  entry.nKind = kTypeRefPlain;
  EXPECT_EQ(pMakeCombinationTypeRef(entry), nullptr);

  // Making a reference to an unknown type succeeds; the failure comes when it is resolved.
  CCombinationTypeRef missing(u"Autre", u"LIB", 0);
  CXError error;
  EXPECT_FALSE(missing.bEnsureResolved(*this, 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrCombinationTypeNotFound));
}

// Threads that use a type first at once all find its members, and each
// member's set is made once.
TEST(CombinationTypeTest, ThreadsResolveOneTypeAtOnce) {
  // A type is resolved for the first time just once, so each round needs a fresh type to give the
  // race another chance.
  for (int nRound = 0; nRound < 20; ++nRound) {
    auto* type = new CCombinationType(u"Flags", nullptr);
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
      SCombinationComponent component;
      component.pItem = std::make_unique<CCombinationItemDesc>();
      component.pItem->name = name;
      type->Components().push_back(std::move(component));
    }
    constexpr size_t kThreads = 8;
    std::latch start(kThreads);
    // Ints are used because neighbouring elements of a vector<bool> can share a byte, and threads
    // writing them at once would race.
    std::vector<int> resolved(kThreads, 0);
    std::vector<CCombinationSet*> sets(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it while the threads run.
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        resolved[t] = bResolveMembers(*type) && type->Members().size() == 4;
        if (resolved[t]) sets[t] = pMemberSet(*type->Members()[2], nullptr, nullptr);
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < kThreads; ++t) {
      EXPECT_TRUE(resolved[t]) << "thread " << t << " round " << nRound;
      EXPECT_EQ(sets[t], sets[0]);
      // Each successful pMemberSet call handed out its own reference, even though all threads got
      // the same set.
      if (sets[t]) sets[t]->Release();
    }
    type->ClearCachedSets();
    type->Release();
  }
}

// Threads storing equal values at once get one kept set per value, held
// once by the type.
TEST_F(CCombinationTest, KeptSetsAreSharedAcrossThreads) {
  // The members must already be found at this point, since their number fixes how many choices
  // there are.
  const auto& members = style->Members();
  // Bit m of a choice stands for member m. With four members this is (1 << 4) - 1 = 15, and choice
  // 5, binary 101, takes members 0 and 2. Place 0 of each thread's list stays unused.
  const uint32_t nValues = (1u << members.size()) - 1;  // every non-empty choice
  constexpr size_t kThreads = 8;
  std::vector<std::vector<CCombinationSet*>> kept(kThreads, std::vector<CCombinationSet*>(nValues + 1));
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (uint32_t i = 0; i < nValues; ++i) {
        // Even threads count up from 1 to 15 and odd ones down from 15 to 1, so a value may be
        // stored first from either side.
        const uint32_t nChoice = (t % 2 ? nValues - i : i + 1);
        // Each thread builds its own set, so a shared pointer can only come from pKeptSet
        // comparing contents.
        CCombinationValue value(new CCombinationSet());
        for (size_t m = 0; m < members.size(); ++m)
          if (nChoice & (1u << m)) value.pSet()->bInsert(members[m].get());
        // The returned pointer is borrowed and not released here; the count of 1 checked below
        // relies on that. Each thread writes to its own list, so no lock is needed.
        kept[t][nChoice] = style->pKeptSet(*value.pSet());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<CCombinationSet*> distinct;
  for (uint32_t nChoice = 1; nChoice <= nValues; ++nChoice) {
    CCombinationSet* set = kept[0][nChoice];
    ASSERT_NE(set, nullptr);
    for (size_t t = 1; t < kThreads; ++t) EXPECT_EQ(kept[t][nChoice], set) << "choice " << nChoice;
    EXPECT_EQ(set->nRefs(), 1) << "held by the type alone";
    distinct.insert(set);
  }
  // Fifteen different pointers show that no two choices were merged into one kept set.
  EXPECT_EQ(distinct.size(), nValues);
}

}  // namespace
