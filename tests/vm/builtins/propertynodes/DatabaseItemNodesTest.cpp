/*
 * Exercises nodes that stand for database elements against an in-memory engine keyed by element
 * name and property id. A node passes reads, writes and steps of its bound property to the engine,
 * and the tests compare the engine's stored values and read count with what the node answers.
 * Error cases separate what the engine reports itself, which must survive, from a bare refusal,
 * for which the node supplies its own code. Nodes and entries are reference counted, so tests
 * clear entries and release nodes as they go.
 */
#include "vm/builtins/propertynodes/DatabaseItemNodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/propertynodes/KeptExternalCheck.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A stand-in for the database engine: properties by element name and id.
class FakeEngine final : public IDatabaseElements {
 public:
  bool bReadElementProperty(const char16_t* pszElement, int32_t nId, CTypedValue* pOut, CExecContext*,
                            CXError* pError) noexcept override {
    // Counted before the lookup, so a refused read counts too and a total of 0 proves the engine
    // was not asked.
    ++reads;
    auto it = properties.find({pszElement, nId});
    if (it == properties.end()) {
      // With reportsErrors off, the refusal leaves pError untouched, which lets a test see the
      // error the node adds.
      if (reportsErrors) SetVmError(pError, 1056, nId);
      return false;
    }
    *pOut = it->second;
    return true;
  }
  bool bWriteElementProperty(const char16_t* pszElement, int32_t nId, const CTypedValue& value, CExecContext*,
                             CXError*) noexcept override {
    properties[{pszElement, nId}] = value;
    return true;
  }
  int32_t nFindMember(const char16_t*, const char16_t* pszMember, IVariable**, CExecContext*,
                      CXError* pError) noexcept override {
    // kMemberReported goes with an error already set; the plain 1 sets none and leaves the node to
    // choose one by its element kind.
    if (std::u16string(pszMember) == u"REPORTED") {
      SetVmError(pError, 1056, 0);
      return kMemberReported;
    }
    return 1;
  }
  int32_t Int(const char16_t* name, int32_t id) {
    int32_t n = -999;
    // operator[] adds an empty entry for a missing key, so asking for an absent property makes
    // later reads of it succeed.
    properties[{name, id}].nGetInt32(&n);
    return n;
  }

  // The name is held as a string, so keys match by text and not by pointer.
  std::map<std::pair<std::u16string, int32_t>, CTypedValue> properties;
  bool reportsErrors = false;
  int reads = 0;
};

TEST(DatabaseItemNodes, PropertiesReadWrittenAndStepped) {
  FakeEngine engine;
  engine.properties[{u"CUSTOMER.NAME", 0}].SetInt32(4);
  engine.properties[{u"CUSTOMER.NAME", 5}].SetInt32(10);
  CItemNode* pNode = pNewItemNode(u"CUSTOMER.NAME", 1, &engine);
  ASSERT_NE(pNode, nullptr);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, 0));  // no id: property 0
  int32_t n = 0;
  ASSERT_TRUE(bConvertToInt32(out, &n, 0, nullptr));
  EXPECT_EQ(n, 4);
  out.Clear(nullptr);
  // The property node is separate from pNode and has its own Release. Its steps go through the
  // engine: 10 becomes 11, then two decrements give 9.
  IVariable* pWidth = pNode->pGetProperty(5, nullptr);
  ASSERT_TRUE(pWidth->bIncrement(nullptr, nullptr));
  EXPECT_EQ(engine.Int(u"CUSTOMER.NAME", 5), 11);
  ASSERT_TRUE(pWidth->bDecrement(nullptr, nullptr));
  ASSERT_TRUE(pWidth->bDecrement(nullptr, nullptr));
  EXPECT_EQ(engine.Int(u"CUSTOMER.NAME", 5), 9);
  CStackEntry value;
  value.SetInt32(70);
  ASSERT_TRUE(pWidth->bSetPropriete(value, nullptr, nullptr, 0));
  EXPECT_EQ(engine.Int(u"CUSTOMER.NAME", 5), 70);
  pWidth->Release();
  pNode->Release();
}

TEST(DatabaseItemNodes, RefusalsAndTheirErrors) {
  FakeEngine engine;
  engine.properties[{u"E", 2}].SetString(u"abc");
  CItemNode* pNode = pNewItemNode(u"E", 1, &engine);
  // Property 2 holds the text "abc", so the increment has a readable value that it cannot step,
  // and the refusal must come before anything is written back.
  pNode->bBindProperty(2, nullptr);
  CXError increment;
  EXPECT_FALSE(pNode->bIncrement(nullptr, &increment));
  EXPECT_EQ(increment.nCode, 1014);
  ASSERT_NE(increment.pszDebug, nullptr);
  EXPECT_NE(std::u16string(increment.pszDebug).find(u"Incrementation d'une propriete d'un element ND"),
            std::u16string::npos);
  EXPECT_EQ((engine.properties[{u"E", 2}].nLowType()), 16);  // not written

  // The engine refuses without an error: the node names the element.
  pNode->bBindProperty(-1, nullptr);
  // The node leaves property 2 through -1 before taking 9, an id the engine has no entry for.
  pNode->bBindProperty(9, nullptr);
  CXError read;
  CStackEntry out;
  out.SetEmpty();
  EXPECT_FALSE(pNode->bGetPropriete(&out, nullptr, &read, 0));
  EXPECT_EQ(read.nCode, int32_t(kErrElementProperty));
  // The same read now fails with the engine's own 1056, which the node must not replace with
  // kErrElementProperty.
  engine.reportsErrors = true;
  CXError reported;
  EXPECT_FALSE(pNode->bGetPropriete(&out, nullptr, &reported, 0));
  EXPECT_EQ(reported.nCode, 1056);
  pNode->Release();
}

TEST(DatabaseItemNodes, ValueTypesIndexingAndMembersByKind) {
  FakeEngine engine;
  // The kind alone decides the value type and both error codes. Files and views answer alike,
  // links have their own codes, and kinds 6 and 3 share the general errors while differing in
  // value type.
  const struct {
    int32_t kind;
    uint16_t valueType;
    uint32_t indexError;
    uint32_t memberError;
  } cases[] = {
      {kDatabaseElementFile, 47, kErrIndexOfFile, kErrMemberOfElement},
      {kDatabaseElementView, 47, kErrIndexOfFile, kErrMemberOfElement},
      {kDatabaseElementLink, 56, kErrIndexOfLink, kErrMemberOfLink},
      {6, 69, kErrIndexOfElement, kErrMemberOfElement},
      {3, 0, kErrIndexOfElement, kErrMemberOfElement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CItemNode* pNode = pNewItemNode(u"ELT", c.kind, &engine);
    EXPECT_EQ(pNode->nGetValueType(nullptr), c.valueType);
    CStackEntry subscript;
    subscript.SetInt32(1);
    CXError index;
    EXPECT_EQ(pNode->pGetSubElement(subscript, nullptr, &index), nullptr);
    EXPECT_EQ(index.nCode, int32_t(c.indexError));
    CXError member;
    EXPECT_EQ(pNode->pFindMember(u"NOPE", nullptr, &member), nullptr);
    EXPECT_EQ(member.nCode, int32_t(c.memberError));
    pNode->Release();
  }
  // Type, index and member questions are settled without reading a property.
  EXPECT_EQ(engine.reads, 0);
  CItemNode* pFile = pNewItemNode(u"ELT", kDatabaseElementFile, &engine);
  CXError reported;
  EXPECT_EQ(pFile->pFindMember(u"REPORTED", nullptr, &reported), nullptr);
  EXPECT_EQ(reported.nCode, 1056);  // the engine's own error stays
  pFile->Release();
}

TEST(DatabaseItemNodes, FileNodeReadsAsItsNameAndWholeRecordsAreRefused) {
  FakeEngine engine;
  CItemNode* pFile = pNewFileItemNode(u"CUSTOMER", kDatabaseElementFile, &engine);
  CStackEntry out;
  out.SetEmpty();
  // With a last argument of 0, a file node answers its name as a string, where a plain item node
  // would read property 0 from the engine.
  ASSERT_TRUE(pFile->bGetPropriete(&out, nullptr, nullptr, 0));
  ASSERT_EQ(out.nKind(), 16);
  EXPECT_EQ(std::u16string(static_cast<const CRefString*>(out.pValue())->pszGet()), u"CUSTOMER");
  out.Clear(nullptr);
  ASSERT_TRUE(pFile->bGetPropriete(&out, nullptr, nullptr, 1));  // the node itself
  EXPECT_EQ(out.nCode(), kSlotValueObject);
  // The entry holds a reference beside the test's own, hence 2.
  EXPECT_EQ(pFile->nRefCount(), 2);
  out.Clear(nullptr);
  EXPECT_EQ(engine.reads, 0);
  CStackEntry value;
  value.SetInt32(1);
  CXError error;
  EXPECT_FALSE(pFile->bSetPropriete(value, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrWholeElementAssign));
  // The copy must stay a file node. A plain one would ask the engine for property 0, find no entry
  // and fail.
  IVariable* pClone = pFile->pDuplicate();
  CStackEntry name;
  name.SetEmpty();
  ASSERT_TRUE(pClone->bGetPropriete(&name, nullptr, nullptr, 0));
  EXPECT_EQ(name.nKind(), 16);
  name.Clear(nullptr);
  pClone->Release();
  pFile->Release();
}

TEST(DatabaseItemNodes, ADatabaseNodeKeepsOneExternalInterface) {
  FakeEngine engine;
  // Both factories share one signature, so a single pointer type covers them.
  for (auto* pNew : {pNewItemNode, pNewFileItemNode}) ExpectOneKeptExternalInterface(pNew(u"ELT", 1, &engine));
}

}  // namespace
