// Filling arrays of structures from an enumeration source, and the element
// names an array gives the value tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayFill.h"
#include "vm/variables/arrays/ArrayInterfaces.h"
#include "vm/variables/arrays/ArrayTree.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/StorageValues.h"

using arraytest::CHeldArray;

namespace {

// Delivers its values into member a of each new structure; can refuse or
// fail after a number of items.
class CValueSource final : public IArrayFillSource {
 public:
  explicit CValueSource(std::vector<int32_t> values) : m_values(std::move(values)) {}
  int32_t nApplies(IValueTypeDescription* pDescription, CExecContext*, CXError*) noexcept override {
    m_pAskedFor = pDescription;
    return m_nApplies;
  }
  int32_t nNext(CExecContext*, CXError*) noexcept override {
    if (m_nFailAt == m_nNext) return -1;
    return m_nNext < m_values.size() ? (++m_nNext, 1) : 0;
  }
  bool bCopyInto(IElement* pElement, CExecContext*, CXError*) noexcept override {
    // Elements of inline structures come as their structure references.
    StoreStorage(static_cast<CStructRef*>(pElement)->pData(), m_values[m_nNext - 1]);
    return true;
  }
  std::vector<int32_t> m_values;
  size_t m_nNext = 0;
  size_t m_nFailAt = SIZE_MAX;
  int32_t m_nApplies = 0;
  IValueTypeDescription* m_pAskedFor = nullptr;
};

struct CPairArray {
  CPairArray() : pScope(arraytest::NewPairStructure()) {
    CValueType type = arraytest::StructureType(pScope);
    pArray = new CHeldArray(type, {2});
    type.Release();
  }
  ~CPairArray() {
    delete pArray;
    pScope->Release();
  }
  std::vector<int32_t> MemberA() {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < (*pArray)->nRows(); ++i) values.push_back(LoadStorage<int32_t>((*pArray)->pData() + i * 12));
    return values;
  }
  CMemberScope* pScope;
  CHeldArray* pArray;
};

TEST(ArrayFill, ReplacesTheElementsWithTheSourceItems) {
  CPairArray pairs;
  CHeldArray& array = *pairs.pArray;
  IArrayEditor* pEditor = nullptr;
  ASSERT_EQ(nBindArrayEditor(array.get(), &pEditor, &array.error), 1);
  CValueSource source({7, 8, 9});
  ASSERT_EQ(pEditor->nFillFrom(&source, &array.context, &array.error), kCollectionDone);
  EXPECT_EQ(source.m_pAskedFor, pairs.pScope);
  EXPECT_EQ(pairs.MemberA(), (std::vector<int32_t>{7, 8, 9}));
  pEditor->Release();
}

TEST(ArrayFill, RefusalsAndFailures) {
  {
    CPairArray pairs;  // a source that does not apply leaves the array alone
    CValueSource source({1});
    source.m_nApplies = 1;
    EXPECT_FALSE(bFillFromSource(**pairs.pArray, &source, nullptr, nullptr));
    EXPECT_EQ(pairs.MemberA().size(), 2u);
  }
  {
    CPairArray pairs;  // a failing source keeps what was filled before
    CValueSource source({1, 2, 3});
    source.m_nFailAt = 2;
    EXPECT_FALSE(bFillFromSource(**pairs.pArray, &source, nullptr, nullptr));
    EXPECT_EQ(pairs.MemberA(), (std::vector<int32_t>{1, 2}));
  }
  CHeldArray numbers(8, {2});  // plain elements: nothing to fill
  numbers.SetInts({4, 5});
  CValueSource source({1});
  EXPECT_TRUE(bFillFromSource(*numbers, &source, nullptr, nullptr));
  EXPECT_EQ(numbers.Ints(), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(source.m_pAskedFor, nullptr);
}

class CTree final : public IValueTreeBuilder {
 public:
  void* pAddNode(const void* pAddress, int32_t nKind, uint64_t nSize, const char16_t* pszName) noexcept override {
    nodes.push_back({pAddress, nKind, nSize, pszName});
    return reinterpret_cast<void*>(nodes.size());
  }
  void Attach(void* pParent, void* pChild) noexcept override {
    links.emplace_back(reinterpret_cast<size_t>(pParent), reinterpret_cast<size_t>(pChild));
  }
  struct SNode {
    const void* pAddress;
    int32_t nKind;
    uint64_t nSize;
    std::u16string name;
  };
  std::vector<SNode> nodes;
  std::vector<std::pair<size_t, size_t>> links;
};

TEST(ArrayTree, OneNamedChildPerElementInStorageOrder) {
  CHeldArray grid(8, {2, 2});
  CTree tree;
  DescribeElements(*grid, u"tab", &tree);
  ASSERT_EQ(tree.nodes.size(), 5u);
  EXPECT_EQ(tree.nodes[0].nKind, kTreeNodeArray);
  EXPECT_EQ(tree.nodes[0].nSize, grid->nByteSize());
  EXPECT_EQ(tree.nodes[1].name, u"tab[1]");
  EXPECT_EQ(tree.nodes[4].name, u"tab[4]");
  EXPECT_EQ(tree.nodes[4].pAddress, grid->pData() + 12);
  EXPECT_EQ(tree.links, (std::vector<std::pair<size_t, size_t>>{{1, 2}, {1, 3}, {1, 4}, {1, 5}}));
}

}  // namespace
