// The context's assignment of composite values through the context's
// table: a structure receives a value of another kind member by member
// through the thread's member links; a fixed-size array is refused with
// 2344; a destination with no composite contents, a source the type
// visitor does not take and missing values answer false.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructBinding.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// The value the type visitor of the test knows: named integer members.
std::map<std::u16string, int32_t> g_members;
constexpr int32_t kLinkedValue = 77;

class CMemberNode final : public ILinkNode {
 public:
  explicit CMemberNode(std::u16string name) : m_name(std::move(name)) {}
  void AddRef() noexcept override { ++m_nRefs; }
  void Release() noexcept override {
    if (--m_nRefs == 0) delete this;
  }
  bool bBind(CLinkContext&) noexcept override { return true; }
  bool bGet(CStackEntry* pOut, CLinkContext&) noexcept override {
    pOut->SetInt32(g_members[m_name]);
    return true;
  }
  bool bSet(const CStackEntry&, uint32_t, CLinkContext&) noexcept override { return false; }

 private:
  int m_nRefs = 1;
  std::u16string m_name;
};

class CMembersSource final : public ILinkSource {
 public:
  int32_t nKind() noexcept override { return 2; }
  const std::u16string& KeyName() noexcept override { return m_key; }
  int32_t nFindMember(const std::u16string& name, CMemberLinkAccessor** ppOut, CLinkContext&) noexcept override {
    *ppOut = nullptr;
    if (!g_members.count(name)) return 1;
    auto* pNode = new CMemberNode(name);
    *ppOut = CMemberLinkAccessor::pNew(ELinkVariant::kValue, pNode);
    pNode->Release();
    return 0;
  }

 private:
  std::u16string m_key = u"ComposedRecord";
};
CMembersSource g_source;

// The interpreter's type visitor stands for the value: the integer 77 is
// the record above, every other value has no members.
int32_t nVisit(const CStackEntry& value, IValueBindingVisitor& visitor, CExecContext*, CXError*) noexcept {
  if (value.nKind() == 8 && value.Get<int32_t>() == kLinkedValue) return visitor.nVisitLinkSource(g_source);
  return 0;
}

class ContextCompositeAssignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetValueBindingVisit(nVisit);
    g_members = {{u"a", 5}, {u"b", 6}, {u"z", 9}};
    ASSERT_TRUE(CStructRef::bStoreInTypedValue(m_pPair, &m_structure, nullptr, &m_error));
    m_source.SetInt32(kLinkedValue);
  }
  void TearDown() override {
    SetValueBindingVisit(nullptr);
    m_structure.SetType(0);
    m_pPair->Release(nullptr);
    m_pScope->Release();
  }
  bool bAssign(const CTypedValue* pDestination, const CTypedValue* pSource) {
    return static_cast<IExecContext&>(h.context).bAssignComposite(pDestination, pSource, &m_error);
  }
  int32_t nMember(uint32_t nOffset) const { return LoadStorage<int32_t>(m_pPair->pData() + nOffset); }

  CInterpreterHarness h;
  CXError m_error;
  CMemberScope* m_pScope = arraytest::NewPairStructure();
  CStructRef* m_pPair = CStructRef::pNewOwned(m_pScope, nullptr, &m_error);
  CTypedValue m_structure, m_source;
};

TEST_F(ContextCompositeAssignTest, AStructureReceivesTheMembersOfTheSameName) {
  EXPECT_TRUE(bAssign(&m_structure, &m_source));
  EXPECT_EQ(nMember(0), 5);
  EXPECT_EQ(nMember(4), 6);
  EXPECT_FALSE(m_error.bIsError());

  g_members = {{u"a", 15}, {u"b", 16}};
  EXPECT_TRUE(bAssign(&m_structure, &m_source)) << "the kept links serve again";
  EXPECT_EQ(nMember(0), 15);
  EXPECT_EQ(nMember(4), 16);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ContextCompositeAssignTest, RefusalsAnswerFalseAndLeaveTheDestination) {
  CTypedValue number, other;
  number.SetInt32(3);
  other.SetInt32(4);
  CArray* pFixed = pNewArray(kArrayFixedSize, CValueType(8, 0));
  ASSERT_NE(pFixed, nullptr);
  CTypedValue fixed;
  ASSERT_TRUE(CArray::bStoreInTypedValue(pFixed, &fixed, nullptr, &m_error));
  ASSERT_EQ(CArray::pFromTypedValue(fixed), pFixed) << "held once: shared, not copied";
  const struct {
    const char* what;
    const CTypedValue* pDestination;
    const CTypedValue* pSource;
    uint32_t nError;
  } cases[] = {
      {"a fixed-size array", &fixed, &m_source, kErrArrayKindRefused},
      {"a value with no composite contents", &number, &m_source, 0},
      {"a source the visitor does not take", &m_structure, &other, kErrStructNotAssignable},
      {"no destination", nullptr, &m_source, 0},
      {"no source", &m_structure, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_error.Reset();
    EXPECT_FALSE(bAssign(c.pDestination, c.pSource));
    EXPECT_EQ(m_error.nCode, c.nError);
    EXPECT_EQ(nMember(0), 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  fixed.SetType(0);
  pFixed->Release();
}

}  // namespace
