// The interpreter's services to collection members, as installed at library
// start: a class whose list member holds Person instances (a derived
// Customer fits, an unrelated Stranger does not), searched, sorted, added
// to and exchanged through the collection queries the language uses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/types/instances/InstanceEntry.h"

using collectiontest::CVectorList;

namespace {

constexpr uint32_t kNameChars = 8;  // a fixed wide text member of 8 characters

// The element type of a collection of instances of the class (no reference taken).
CValueType ClassType(CClassDescription* pClass) {
  CValueType type(111, 0);
  type.SetParameters(uint32_t(reinterpret_cast<uintptr_t>(pClass)));
  return type;
}

// Member data follows the data displacement of classes loaded by name.
uint8_t* pData(CInstance* p) { return p->pDataBase() + kLoadedByNameDisplacement; }
int32_t Age(CInstance* p) {
  int32_t n = 0;
  std::memcpy(&n, pData(p) + 2 * (kNameChars + 1), 4);
  return n;
}
std::u16string Name(CInstance* p) {
  std::u16string text(kNameChars, u'\0');
  std::memcpy(text.data(), pData(p), 2 * kNameChars);
  return text.substr(0, text.find(u'\0'));
}

class CollectionHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Person: sName (fixed wide text) then nAge; Customer adds nRank.
    auto* pName = new CVariableEntry(person, u"sName", 2);
    pName->type = CValueType(16, kNameChars);
    person->m_variables.push_back(pName);
    testclasses::AddVariable(person, u"nAge", 2 * (kNameChars + 1));
    customer = testclasses::NewClass(u"Customer", {person});
    testclasses::AddVariable(customer, u"nRank", 0);
    testclasses::AddVariable(stranger, u"nAge", 0);
    for (CClassDescription* d : {person, customer, stranger, owner}) testclasses::Finish(d);
    member = collectiontest::ListMemberOf(owner, u"Clients", ClassType(person), &list);
    instance = collectiontest::pRegisterMemberHost(table, member);
  }
  void TearDown() override {
    collectiontest::ReleaseMemberHost(instance, owner, list);
    testclasses::Free({customer, person, stranger, owner});
  }
  CInstance* New(CClassDescription* pClass, const std::u16string& name, int32_t nAge) {
    CInstance* p = CInstance::pNew(pClass);
    if (pClass != stranger) std::memcpy(pData(p), name.data(), 2 * name.size());
    std::memcpy(pData(p) + (pClass == stranger ? 0 : 2 * (kNameChars + 1)), &nAge, 4);
    return p;
  }
  void Add(CClassDescription* pClass, const std::u16string& name, int32_t nAge) {
    CInstance* p = New(pClass, name, nAge);
    list.nAddInstance(p, nullptr, nullptr, nullptr);
    p->Release();
  }
  std::u16string Names() {
    std::u16string out;
    for (CInstance* p : list.items) out += (out.empty() ? u"" : u",") + Name(p);
    return out;
  }
  // Seeks a text (mode 2, forward); the 1-based position, -1, or -99 on failure.
  int32_t SeekName(const char16_t* pszCriteria, const char16_t* pszName, CXError* pError) {
    CRefString criteria, name;
    criteria.nAssignWideZ(pszCriteria);
    name.nAssignWideZ(pszName);
    CStackEntry args[3], result;
    args[0].SetInt32(2);
    args[1].SetString(criteria);
    args[2].SetString(name);
    ICollectionInfo* pInfo = pQueryCollectionInfo(instance, nullptr, &context, pError);
    const uint32_t nAnswer = pInfo->nSeek(args, 3, &result, &context, pError);
    pInfo->Release();
    for (CStackEntry& a : args) a.Clear(nullptr);
    return nAnswer == kCollectionDone ? result.Get<int32_t>() : -99;
  }

  CClassDescription* person = testclasses::NewClass(u"Person");
  CClassDescription* customer = nullptr;
  CClassDescription* stranger = testclasses::NewClass(u"Stranger");
  CClassDescription* owner = testclasses::NewClass(u"Owner");
  CVectorList list;
  CCollectionMember member;
  CCollectionMemberTable table;
  CInstance* instance = nullptr;
  CExecContext context;
};

TEST_F(CollectionHost, SortsAndSearchesByMemberTexts) {
  // Sorting exchanges member data, which needs elements of one class.
  Add(person, u"Dora", 40);
  Add(person, u"Abel", 30);
  Add(person, u"Cora", 20);
  Add(person, u"Abel", 50);
  IArrayFunctions* pFunctions = pQueryArrayFunctions(instance, nullptr, &context, nullptr);
  ASSERT_NE(pFunctions, nullptr);
  struct {
    const char16_t* pszCriteria;
    const char16_t* pszNames;
    std::vector<int32_t> ages;
  } cases[] = {
      {u"sName;-nAge", u"Abel,Abel,Cora,Dora", {50, 30, 20, 40}},
      {u"NAGE", u"Cora,Abel,Dora,Abel", {20, 30, 40, 50}},
      {u"-sName;nAge", u"Dora,Cora,Abel,Abel", {40, 20, 30, 50}},
  };
  for (const auto& c : cases) {
    SSortRequest request;
    request.pszText = c.pszCriteria;
    CXError error;
    ASSERT_EQ(pFunctions->nSortByMembers(request, &context, &error), kCollectionDone) << error.nCode;
    EXPECT_EQ(Names(), c.pszNames);
    std::vector<int32_t> ages;
    for (CInstance* p : list.items) ages.push_back(Age(p));
    EXPECT_EQ(ages, c.ages);
  }
  CXError error;
  EXPECT_EQ(SeekName(u"sName", u"Cora", &error), 2);
  EXPECT_EQ(SeekName(u"sName", u"Zoe", &error), -1);
  // A member of a derived class is no member of the element class.
  SSortRequest request;
  request.pszText = u"nRank";
  EXPECT_EQ(pFunctions->nSortByMembers(request, &context, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 2405);
  pFunctions->Release();
}

TEST_F(CollectionHost, DerivedInstancesFitAndAreAddedAsCopies) {
  ICollectionHost* pHost = pCollectionHost();
  ASSERT_NE(pHost, nullptr) << "installed at library start";
  struct {
    CClassDescription* pClass;
    bool bFits;
  } cases[] = {{person, true}, {customer, true}, {stranger, false}};
  for (const auto& c : cases) {
    CInstance* given = New(c.pClass, u"Eve", 7);
    EXPECT_EQ(pHost->bInstanceFits(given, member.m_elementType), c.bFits) << c.pClass->Name().size();
    CStackEntry value{}, result{};
    SetInstanceEntry(&value, given, nullptr, 111);
    IArrayEditor* pEditor = nullptr;
    ASSERT_EQ(pQueryArrayEditor(instance, &pEditor, nullptr, &context, nullptr), 1);
    CXError error;
    const uint32_t nAnswer = pEditor->nAddValue(value, &result, &context, &error);
    pEditor->Release();
    value.Clear(nullptr);
    if (c.bFits) {
      ASSERT_EQ(nAnswer, kCollectionDone);
      CInstance* stored = list.items.back();
      EXPECT_NE(stored, given);
      EXPECT_EQ(stored->pDescription(), c.pClass);
      std::memset(pData(given), 0, 2 * kNameChars);
      EXPECT_EQ(Name(stored), u"Eve");
      EXPECT_EQ(Age(stored), 7);
    } else {
      EXPECT_EQ(nAnswer, kCollectionFailed) << "a conversion failure";
    }
    given->Release();
  }
  EXPECT_EQ(list.items.size(), 2u);
}

TEST_F(CollectionHost, NewInstancesAndExchangesGoThroughTheHost) {
  // The list cannot make elements itself: the adapter has the host make one.
  IArrayEditor* pEditor = nullptr;
  ASSERT_EQ(pQueryArrayEditor(instance, &pEditor, nullptr, &context, nullptr), 1);
  CStackEntry count{};
  CXError error;
  ASSERT_EQ(pEditor->nAdd(&count, nullptr, &context, &error), kCollectionDone) << error.nCode;
  pEditor->Release();
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0]->pDescription(), person);

  ICollectionHost* pHost = pCollectionHost();
  CInstance* made = pHost->pNewInstance(member.m_elementType.nParameters(), &context, &error);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pDescription(), person);
  EXPECT_EQ(pHost->pNewInstance(0, &context, &error), nullptr);
  EXPECT_NE(error.nCode, 0);

  CInstance* other = New(person, u"Finn", 3);
  ASSERT_TRUE(pHost->bExchangeInstances(made, other, &context, &error));
  EXPECT_EQ(Name(made), u"Finn");
  EXPECT_EQ(Age(made), 3);
  EXPECT_EQ(Name(other), u"");

  CStackEntry out;
  ASSERT_TRUE(pHost->bReadMemberPath(made, u"nAge", &out, &context, &error));
  EXPECT_EQ(out.Get<int32_t>(), 3);
  EXPECT_FALSE(pHost->bReadMemberPath(made, u"nMissing", &out, &context, &error));
  EXPECT_EQ(error.nCode, 2405);
  CXError callError;
  EXPECT_FALSE(pHost->bCallComparison(nullptr, made, other, &out, &context, &callError));
  EXPECT_NE(callError.nCode, 0) << "no procedure call exists: the failure is reported";
  other->Release();
  made->Release();
}

}  // namespace
