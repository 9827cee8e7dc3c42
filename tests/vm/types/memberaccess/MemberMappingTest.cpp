/*
 * Checks how the members of two classes are paired by name, first through bMapClasses and its two
 * pair lists, then through CInstanceMemberMap, which offers the pairs from the side of either
 * instance. The fixture builds a customer class over a person base and an unrelated record class
 * that shares some member names with them. A fake request supplies the mapped names and collects
 * the warnings and the error. A test therefore fills the request first, runs the mapping, and then
 * looks at both the pairs and the request.
 */
#include "vm/types/memberaccess/MemberMapping.h"

#include <gtest/gtest.h>

#include <map>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/memberaccess/InstanceMemberMap.h"

using namespace testclasses;

namespace {

// Mapped-name attributes by "Class.Member".
class FakeRequest : public IMappingRequest {
 public:
  // A key that is not in the map means the member has no mapped name. That differs from a key with
  // an empty name, which returns true and, as Person.Code shows below, takes the member out of the
  // mapping.
  bool bMappedName(const CVariableEntry& entry, std::u16string* name) noexcept override {
    auto it = mapped.find(entry.pOwner->Name() + u"." + entry.name);
    if (it == mapped.end()) return false;
    *name = it->second;
    return true;
  }
  bool bAcceptsWarnings() noexcept override { return true; }
  void Warn(CXError& warning) noexcept override { warnings.push_back(warning.nCode); }
  CXError* pError() noexcept override { return &error; }

  std::map<std::u16string, std::u16string> mapped;
  std::vector<int32_t> warnings;
  CXError error;
};

// Lists the source's members in pair order. In pSourceFirst the first side of a pair belongs to
// the source, so pFirst can be cast to a class member here.
std::vector<std::pair<std::u16string, uint32_t>> SourceSide(const SMapping& m) {
  std::vector<std::pair<std::u16string, uint32_t>> out;
  for (const SMappedPair& p : m.pSourceFirst->Pairs()) {
    auto* v = static_cast<CMemberValue*>(p.pFirst);
    out.emplace_back(std::u16string(v->Name().pszGet()), v->nOffset());
  }
  return out;
}

class MemberMappingTest : public ::testing::Test {
 protected:
  // Customer has Name and Code through Person and Label of its own, while Record declares Name,
  // Code and Title itself. Without mapped names just Name and Code agree, and Label and Title are
  // left over.
  void SetUp() override {
    person = NewClass(u"Person");
    AddVariable(person, u"Name", 0);
    AddVariable(person, u"Code", 4);
    Finish(person);
    customer = NewClass(u"Customer", {person});
    AddVariable(customer, u"Label", 0);
    Finish(customer);
    record = NewClass(u"Record");
    AddVariable(record, u"Name", 0);
    AddVariable(record, u"Code", 4);
    AddVariable(record, u"Title", 8);
    Finish(record);
  }
  void TearDown() override { Free({customer, person, record}); }

  CClassDescription* person = nullptr;
  CClassDescription* customer = nullptr;
  CClassDescription* record = nullptr;
  FakeRequest request;
};

TEST_F(MemberMappingTest, PairsMembersByNameOwnFirstThenBases) {
  SMapping mapping;
  ASSERT_TRUE(bMapClasses(customer, record, request, &mapping));
  // Label has no counterpart; the base part lies at offset 0.
  EXPECT_EQ(SourceSide(mapping), (std::vector<std::pair<std::u16string, uint32_t>>{{u"Name", 0}, {u"Code", 4}}));
  ASSERT_EQ(mapping.pTargetFirst->Pairs().size(), 2u);
  // The two lists share their member objects: the second side of the target's first pair is the
  // same pointer as the first side of the source's first pair.
  EXPECT_EQ(mapping.pTargetFirst->Pairs()[0].pSecond, mapping.pSourceFirst->Pairs()[0].pFirst);
  EXPECT_EQ(static_cast<CMemberValue*>(mapping.pTargetFirst->Pairs()[1].pFirst)->nOffset(), 4u);
  EXPECT_TRUE(request.warnings.empty());
}

TEST_F(MemberMappingTest, MappedNameInTheDerivedClassHidesTheBases) {
  // The expected offset shows which member was chosen: Label lies at 8, behind the 8 bytes of the
  // Person part, while the hidden Name of Person would give 0.
  request.mapped = {{u"Customer.Label", u"Name"}, {u"Person.Code", u""}};
  SMapping mapping;
  ASSERT_TRUE(bMapClasses(customer, record, request, &mapping));
  // Label stands for Name (the base's Name is hidden); Code is left out.
  EXPECT_EQ(SourceSide(mapping), (std::vector<std::pair<std::u16string, uint32_t>>{{u"Name", 8}}));
}

TEST_F(MemberMappingTest, ClassWithMappedNamesIsTheSource) {
  request.mapped = {{u"Record.Title", u"Label"}, {u"Record.Name", u"Nickname"}};
  SMapping mapping;
  ASSERT_TRUE(bMapClasses(customer, record, request, &mapping));
  // Record is passed second, yet its mapped names make it the source. The offsets below are
  // therefore Record's: 4 for Code and 8 for Title under its mapped name.
  EXPECT_EQ(mapping.pSourceFirst->pFirstSide(), record);
  // Record's Code pairs with Person's; Nickname has no counterpart: a warning.
  EXPECT_EQ(SourceSide(mapping), (std::vector<std::pair<std::u16string, uint32_t>>{{u"Code", 4}, {u"Label", 8}}));
  // An unmatched mapped name does not fail the mapping, since the call above returned true.
  EXPECT_EQ(request.warnings, std::vector<int32_t>{2461});
}

TEST_F(MemberMappingTest, ConflictingMappedNamesFail) {
  // Both gets a Name from Person and another from Record, and neither base derives from the other,
  // so the name has no single owner.
  CClassDescription* both = NewClass(u"Both", {person, record});
  Finish(both);
  struct Case {
    std::map<std::u16string, std::u16string> mapped;
    CClassDescription* self;
    CClassDescription* other;
    int32_t error;
  } cases[] = {
      {{{u"Person.Name", u"X"}, {u"Record.Name", u"X"}}, person, record, 2454},  // both sides map
      {{{u"Person.Name", u"X"}, {u"Person.Code", u"X"}}, person, record, 2456},  // one name twice
      {{{u"Record.Title", u"Caption"}}, both, customer, 2457},  // Name in two unrelated bases
  };
  for (const Case& c : cases) {
    // A new request for each case keeps the error code of an earlier case from satisfying the
    // check.
    FakeRequest fresh;
    fresh.mapped = c.mapped;
    SMapping mapping;
    EXPECT_FALSE(bMapClasses(c.self, c.other, fresh, &mapping));
    EXPECT_EQ(fresh.error.nCode, c.error);
    EXPECT_EQ(mapping.pSourceFirst, nullptr);
  }
  Free({both});
}

// The map of two instances pairs their classes' members with either
// instance's side first, whichever class carries the mapped names; with no
// instance or on a conflict it holds nothing.
TEST_F(MemberMappingTest, AnInstanceMapGivesThePairsFromEitherInstance) {
  CInstance* pCustomer = CInstance::pNew(customer);
  CInstance* pRecord = CInstance::pNew(record);
  const struct {
    CInstance* pFirst;
    CInstance* pSecond;
    std::map<std::u16string, std::u16string> mapped;
    // With Title mapped to Label the pairs are Name, Code and Label, so 3 instead of 2.
    size_t nPairs;  // 0: not mapped
    int32_t nError;
  } cases[] = {
      {pCustomer, pRecord, {}, 2, 0},
      {pRecord, pCustomer, {}, 2, 0},
      {pCustomer, pRecord, {{u"Record.Title", u"Label"}}, 3, 0},  // the record is the source
      {pRecord, pCustomer, {{u"Record.Title", u"Label"}}, 3, 0},
      {pCustomer, pRecord, {{u"Person.Name", u"X"}, {u"Record.Name", u"X"}}, 0, 2454},
      {pCustomer, nullptr, {}, 0, 0},
      {nullptr, pRecord, {}, 0, 0},
  };
  for (const auto& c : cases) {
    FakeRequest fresh;
    fresh.mapped = c.mapped;
    CInstanceMemberMap map(c.pFirst, c.pSecond, fresh);
    SCOPED_TRACE(testing::Message() << "pairs " << c.nPairs << ", first is customer " << (c.pFirst == pCustomer));
    EXPECT_EQ(map.pFirst(), c.pFirst);
    EXPECT_EQ(map.pSecond(), c.pSecond);
    EXPECT_EQ(fresh.error.nCode, c.nError);
    // A null instance gives no pairs and no error, while a name conflict gives none and sets its
    // code. Both must skip the checks further down, which dereference the instances and the lists.
    if (c.nPairs == 0) {
      EXPECT_FALSE(map.bMapped());
      EXPECT_EQ(map.pFirstInstanceFirst(), nullptr);
      EXPECT_EQ(map.pSecondInstanceFirst(), nullptr);
      continue;
    }
    ASSERT_TRUE(map.bMapped());
    const CPairList* pFirstFirst = map.pFirstInstanceFirst();
    const CPairList* pSecondFirst = map.pSecondInstanceFirst();
    ASSERT_NE(pFirstFirst, nullptr);
    ASSERT_NE(pSecondFirst, nullptr);
    EXPECT_NE(pFirstFirst, pSecondFirst);
    // The lists are chosen by instance, not by source and target: even where the record is the
    // source, the first list starts with the class of the first instance.
    EXPECT_EQ(pFirstFirst->pFirstSide(), c.pFirst->pDescription());
    EXPECT_EQ(pSecondFirst->pFirstSide(), c.pSecond->pDescription());
    EXPECT_EQ(pFirstFirst->Pairs().size(), c.nPairs);
    EXPECT_EQ(pSecondFirst->Pairs().size(), c.nPairs);
  }
  CInstance::Release(pCustomer, 0, nullptr, nullptr);
  CInstance::Release(pRecord, 0, nullptr, nullptr);
}

}  // namespace
