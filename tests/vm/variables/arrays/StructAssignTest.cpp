// Assignment into a structure of list literals and of values of another
// kind, the latter bound member by member through the thread's member links.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/StructBinding.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/StorageValues.h"

using namespace arraytest;

namespace {

// A PAIR structure on a private block, released at the end of the scope.
class CHeldPair {
 public:
  CHeldPair() : m_pScope(NewPairStructure()), m_pRef(CStructRef::pNewOwned(m_pScope, nullptr, &error)) {}
  ~CHeldPair() {
    m_pRef->Release(nullptr);
    m_pScope->Release();
  }
  CStructRef* operator->() const { return m_pRef; }
  int32_t A() const { return LoadStorage<int32_t>(m_pRef->pData()); }
  int32_t B() const { return LoadStorage<int32_t>(m_pRef->pData() + 4); }
  void Set(int32_t a, int32_t b) {
    StoreStorage(m_pRef->pData(), a);
    StoreStorage(m_pRef->pData() + 4, b);
  }
  CXError error;

 private:
  CMemberScope* m_pScope;
  CStructRef* m_pRef;
};

TEST(StructAssign, ListLiteralsFillTheMembersInOrder) {
  CLists l;
  const struct {
    const char* pszName;
    CStackEntry list;
    bool bOk;
    int32_t a, b;
  } cases[] = {
      {"all members", l.Ints({7, 8, 9}), true, 7, 8},
      {"fewer items keep the rest", l.Ints({7}), true, 7, 2},
      {"empty list", l.List({}), true, 1, 2},
      {"more items than members", l.Ints({7, 8, 9, 10}), false, 7, 8},
  };
  for (const auto& c : cases) {
    CHeldPair pair;
    pair.Set(1, 2);
    EXPECT_EQ(pair->bAssign(c.list, nullptr, &pair.error), c.bOk) << c.pszName;
    if (!c.bOk) {
      EXPECT_EQ(pair.error.nCode, kErrStructNotAssignable) << c.pszName;
    }
    EXPECT_EQ(pair.A(), c.a) << c.pszName;
    EXPECT_EQ(pair.B(), c.b) << c.pszName;
  }
}

TEST(StructAssign, NestedListsFillInlineStructureMembers) {
  CMemberScope* pPair = NewPairStructure();
  auto* pOuter = new CMemberScope();
  pOuter->SetName(u"OUTER");
  auto* pNumber = new CVariableEntry(pOuter, u"n", 2);
  pNumber->type.SetCode(8);
  auto* pInner = new CVariableEntry(pOuter, u"p", 2);
  CValueType pairType = StructureType(pPair);
  pInner->type.Assign(pairType);
  pairType.Release();
  pInner->nOffset = 4;
  pOuter->m_variables = {pNumber, pInner};
  pOuter->m_nInstanceSize = 16;
  CXError error;
  CExecContext context;
  uint8_t block[16] = {};  // plain integers: zero bytes are their empty values
  CStructRef* pRef = CStructRef::pFind(block, pOuter);
  ASSERT_NE(pRef, nullptr);
  CLists l;
  ASSERT_TRUE(pRef->bAssign(l.List({l.Int(5), l.Ints({7, 8})}), &context, &error));
  EXPECT_EQ(LoadStorage<int32_t>(pRef->pData()), 5);
  EXPECT_EQ(LoadStorage<int32_t>(pRef->pData() + 4), 7);
  EXPECT_EQ(LoadStorage<int32_t>(pRef->pData() + 8), 8);
  pRef->Release(&context);
  pOuter->Release();
  pPair->Release();
}

// A source object of the test: named integer members whose values the test
// sets; counts how often links asked it for a member.
std::map<std::u16string, int32_t> g_sourceValues;
int g_nMemberQueries = 0;

class CValueNode final : public ILinkNode {
 public:
  explicit CValueNode(std::u16string name) : m_name(std::move(name)) {}
  void AddRef() noexcept override { ++m_nRefs; }
  void Release() noexcept override {
    if (--m_nRefs == 0) delete this;
  }
  bool bBind(CLinkContext&) noexcept override { return true; }
  bool bGet(CStackEntry* pOut, CLinkContext&) noexcept override {
    pOut->SetInt32(g_sourceValues[m_name]);
    return true;
  }
  bool bSet(const CStackEntry&, uint32_t, CLinkContext&) noexcept override { return false; }

 private:
  int m_nRefs = 1;
  std::u16string m_name;
};

class CTestSource final : public ILinkSource {
 public:
  explicit CTestSource(std::u16string key) : m_key(std::move(key)) {}
  int32_t nKind() noexcept override { return 2; }
  const std::u16string& KeyName() noexcept override { return m_key; }
  int32_t nFindMember(const std::u16string& name, CMemberLinkAccessor** ppOut, CLinkContext&) noexcept override {
    ++g_nMemberQueries;
    *ppOut = nullptr;
    if (!g_sourceValues.count(name)) return 1;
    auto* pNode = new CValueNode(name);
    *ppOut = CMemberLinkAccessor::pNew(ELinkVariant::kValue, pNode);
    pNode->Release();
    return 0;
  }

 private:
  std::u16string m_key;
};

// The type visitor of the test: code 2 values are bound whole (3), code 3
// values carry a source (1), others cannot be bound (0).
int32_t nTestVisit(const CStackEntry& value, IValueBindingVisitor& visitor, CExecContext*, CXError*) noexcept {
  if (value.nKind() == 2) return 3;
  if (value.nKind() == 3) return visitor.nVisitLinkSource(*static_cast<CTestSource*>(value.pPointer()));
  return 0;
}

CStackEntry SourceValue(CTestSource* pSource) {
  CStackEntry value;
  value.SetRaw(3, &pSource, sizeof pSource, 0);
  return value;
}

class StructBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetValueBindingVisit(nTestVisit);
    g_sourceValues.clear();
    g_nMemberQueries = 0;
  }
  void TearDown() override { SetValueBindingVisit(nullptr); }
};

TEST_F(StructBindingTest, MembersOfTheSameNameAreCopiedAndTheLinksKept) {
  CTestSource source(u"LinkedPoint");
  g_sourceValues = {{u"a", 11}, {u"b", 12}, {u"z", 13}};
  CHeldPair pair;
  const CStackEntry value = SourceValue(&source);
  ASSERT_TRUE(pair->bAssign(value, nullptr, &pair.error, kAssignBindOtherKinds));
  EXPECT_EQ(pair.A(), 11);
  EXPECT_EQ(pair.B(), 12);
  const int nQueries = g_nMemberQueries;
  EXPECT_EQ(nQueries, 3);  // one per member of the structure

  // The same pair of types again: the cached links are used on the new block.
  CHeldPair other;
  g_sourceValues = {{u"a", 21}, {u"b", 22}};
  ASSERT_TRUE(other->bAssign(value, nullptr, &other.error, kAssignBindOtherKinds));
  EXPECT_EQ(other.A(), 21);
  EXPECT_EQ(other.B(), 22);
  EXPECT_EQ(g_nMemberQueries, nQueries);
  EXPECT_EQ(pair.A(), 11);
}

TEST_F(StructBindingTest, VisitAnswersDecideTheAssignment) {
  CHeldPair pair;
  pair.Set(1, 2);
  CStackEntry whole;
  const int32_t nWord = 0;
  whole.SetRaw(2, &nWord, sizeof nWord, 0);
  EXPECT_TRUE(pair->bAssign(whole, nullptr, &pair.error, kAssignBindOtherKinds));
  CStackEntry number;
  number.SetInt32(5);
  EXPECT_FALSE(pair->bAssign(number, nullptr, &pair.error, kAssignBindOtherKinds));
  EXPECT_EQ(pair.error.nCode, kErrStructNotAssignable);
  // Without the flag no value of another kind is offered to the visitor.
  CXError error;
  EXPECT_FALSE(pair->bAssign(whole, nullptr, &error));
  EXPECT_EQ(error.nCode, kErrStructNotAssignable);
  EXPECT_EQ(pair.A(), 1);
  EXPECT_EQ(pair.B(), 2);
}

TEST_F(StructBindingTest, NoVisitorInstalledRefusesTheValue) {
  SetValueBindingVisit(nullptr);
  CTestSource source(u"UnvisitedPoint");
  CHeldPair pair;
  EXPECT_FALSE(pair->bAssign(SourceValue(&source), nullptr, &pair.error, kAssignBindOtherKinds));
  EXPECT_EQ(pair.error.nCode, kErrStructNotAssignable);
  EXPECT_EQ(g_nMemberQueries, 0);
}

}  // namespace
