// FOR EACH over collection members of an instance that walk values (no
// element objects), and the index variable of a loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/collections/CollectionProtocol.h"

using namespace collectiontest;

namespace {

// The text a string local's storage holds.
std::u16string WideOf(const uint8_t* pStorage) {
  const auto& text = *reinterpret_cast<const CRefString*>(pStorage);
  return text.pszGet() ? std::u16string(text.pszGet(), text.nWideLength()) : u"";
}

// Instances under the keys "x", "y", "z" (read only).
class CKeyedItems final : public IKeyedListSource {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return int32_t(items.size()); }
  IElement* pElementByKey(const CTypedValue&, CCallBlock*, CXError*) noexcept override { return nullptr; }
  IElement* pElementAt(int32_t n, CCallBlock*, CXError*) noexcept override {
    return n >= 0 && n < int32_t(items.size()) ? new CInstanceElement(items[size_t(n)].second) : nullptr;
  }
  uint32_t nKeyAt(int32_t n, CTypedValue* key, CCallBlock*, CXError*) noexcept override {
    key->SetString(items[size_t(n)].first.c_str());
    return kCollectionDone;
  }
  std::vector<std::pair<std::u16string, CInstance*>> items;
  int32_t refs = 1;
};

class MemberLoopTest : public ListMember {
 protected:
  // The owner's only member becomes the given one.
  void Only(CCollectionMember& m, int32_t nKind, CValueType elementType, void* pData, PfnCollectionAccessor give) {
    m.m_pOwner = owner;
    m.m_name = u"Walked";
    m.m_nKind = nKind;
    m.m_elementType = elementType;
    m.m_pfnAccessor = give;
    m.m_pAccessorData = pData;
    table.m_members = {&m};
  }
  // Local 0 the loop variable, 1 an integer result, 2 the instance, 3 the
  // index variable (of the given code); the body runs for each element.
  void Run(uint16_t nIndexCode, const std::string& startWords, const std::string& body) {
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddLocal(kTypeInt32);
    h.AddObjectLocal(111, instance);
    h.AddLocal(nIndexCode);
    h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 1\nOP_REF_LOCAL 2\nOP_FOREACH_START b:1 " + startWords +
               " d:0 d:0 d:0 d:0 d:0 d:0 j:@exit\nbody:\n" + body +
               "\nOP_FOREACH_NEXT 1 @body\nexit:\nOP_PUSH_LOCAL_INT32 1\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.context.m_clError.nCode, 0);
    result = h.result.Get<int32_t>();
    index = nIndexCode == kTypeString ? WideOf(h.pLocalStorage(3)) : u"";
  }

  int32_t result = 0;
  std::u16string index;
};

// result = result * 100 + the value read
const char* const kCollectValue = R"(
    OP_PUSH_LOCAL_INT32 1
    OP_PUSH_INT32 100
    OP_MUL_INT
    %s
    OP_ADD_INT
    OP_STORE_LOCAL 1)";

std::string Collect(const char* pszRead) {
  char text[256];
  std::snprintf(text, sizeof text, kCollectValue, pszRead);
  return text;
}

TEST_F(MemberLoopTest, ValueWalksGiveTheirValuesAndKeys) {
  CKeyedValues values;
  CCollectionMember walked;
  Only(walked, 21, CValueType(kTypeInt32, 0), &values, Give<CKeyedValues>);
  // The loop variable takes each value; the text index variable each key.
  Run(kTypeString, "w:1 w:0 w:3", Collect("OP_PUSH_LOCAL_INT32 0"));
  EXPECT_EQ(result, 1020);
  EXPECT_EQ(index, u"b");
  // The element and second-value reads answer the same.
  Run(kTypeString, "w:1 w:65535 w:65535", Collect("OP_LOOP_ELEMENT 0"));
  EXPECT_EQ(result, 1020);
  EXPECT_EQ(values.refs, 1);
}

TEST_F(MemberLoopTest, IndexVariableOfAKeyedMemberIsThePositionWhenNumeric) {
  CKeyedItems keyed;
  for (const char16_t* key : {u"x", u"y", u"z"}) {
    CInstance* p = CInstance::pNew(item);
    keyed.items.emplace_back(key, p);
  }
  CCollectionMember walked;
  Only(walked, 17, CValueType(111, 7), &keyed, Give<CKeyedItems>);
  // An integer index variable counts the positions: 1, 2, 3.
  Run(kTypeInt32, "w:1 w:65535 w:3", Collect("OP_PUSH_LOCAL_INT32 3"));
  EXPECT_EQ(result, 10203);
  // A text index variable gets the keys.
  Run(kTypeString, "w:1 w:65535 w:3", "OP_PUSH_INT32 0\nOP_STORE_LOCAL 1");
  EXPECT_EQ(index, u"z");
  for (auto& [key, p] : keyed.items) p->Release();
  EXPECT_EQ(keyed.refs, 1);
}

}  // namespace
