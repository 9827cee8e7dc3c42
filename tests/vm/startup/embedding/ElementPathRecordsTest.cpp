// Element path records as the host's property exports resolve them: the
// element by name, narrowed by its indexes or its text subscript and by its
// property; the refused parts, the errors handed over, the window put
// back, and every reference given back.
#include "vm/startup/embedding/ElementPathRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// A node with an integer value, 1-based items, keyed items and numbered
// properties; it owns none of them. A value of -1 cannot be read.
class CNode final : public CVariableObject {
 public:
  explicit CNode(int32_t n) : nValue(n) {}
  int32_t nGetKind() noexcept override { return 99; }
  // Nodes delete themselves, so they have to be created with new.
  void DeleteThis(bool) noexcept override { delete this; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept override {
    if (nValue == -1) {
      SetVmError(pError, kErrReadRefused);
      return false;
    }
    pOut->SetInt32(nValue);
    return true;
  }
  // An integer index counts from 1: index 2 gives items[1]. Index 0 must be stopped by n >= 1, as
  // it would pass the size check and read items[-1]. Another type of entry is turned into text and
  // looked up in keys. The found node gets a reference for the caller; a miss is left to the base
  // class, which reports the error.
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext*, CXError* pError) noexcept override {
    CNode* pFound = nullptr;
    if (index.nCode() == kTypeInt32) {
      const int32_t n = index.Get<int32_t>();
      if (n >= 1 && size_t(n) <= items.size()) pFound = items[n - 1];
    } else {
      CRefString key;
      index.nToRefString(&key, 0);
      auto found = keys.find(key.pszGet() ? key.pszGet() : u"");
      if (found != keys.end()) pFound = found->second;
    }
    if (!pFound) return CVariableObject::pGetSubElement(index, nullptr, pError);
    pFound->AddRef();
    return pFound;
  }
  // A missing property gives null without touching the error, so the 1056 the tests expect has to
  // come from the resolver.
  IVariable* pGetProperty(int32_t nProperty, CXError*) noexcept override {
    auto found = properties.find(nProperty);
    if (found == properties.end()) return nullptr;
    found->second->AddRef();
    return found->second;
  }

  int32_t nValue;
  std::vector<CNode*> items;
  std::map<std::u16string, CNode*> keys;
  std::map<int32_t, CNode*> properties;
};

// The nodes form a small graph: table (10) holds row1 (11) and row2 (12), row2 holds cell (13),
// the key north leads to row1 and property 5 to cell.
class ElementPathRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    table->items = {row1, row2};
    row2->items = {cell};
    table->keys[u"north"] = row1;
    table->properties[5] = cell;
    windows[u"Table"].pObject = table;
    // A window whose element stands for no object, and a failing lookup.
    windows[u"Plain"];
    windows.failingName = u"Broken";
    windows.nFailingError = kErrReadRefused;
  }
  // One reference, the one from new, must remain on each node; a count of 2 means that a resolved
  // path was not given back. The Release that follows then deletes the node.
  void TearDown() override {
    EXPECT_EQ(context.nStackDepth(), 0u);
    for (CNode* pNode : {table, row1, row2, cell}) {
      EXPECT_EQ(pNode->nRefCount(), 1) << pNode->nValue;
      pNode->Release();
    }
  }

  CExecContext context;
  // No test passes this object to the resolver, yet the lookups reach it, as windowsAtLookup
  // shows, so it has to live as long as the test.
  sourcetest::CWindowsDouble windows;
  CNode* table = new CNode(10);
  CNode* row1 = new CNode(11);
  CNode* row2 = new CNode(12);
  CNode* cell = new CNode(13);
};

// The record keeps the pointer, so the name must outlive it. Fields not set here keep their
// defaults, which select the named element itself.
KSEPropertyRequest Named(const char16_t* pszName) {
  KSEPropertyRequest record;
  record.pszName = pszName;
  return record;
}

TEST_F(ElementPathRecordsTest, TheNameIsNarrowedByItsIndexesSubscriptAndProperty) {
  struct SCase {
    const char* what;
    uint32_t nIndexes;
    int32_t anIndexes[2];
    const char16_t* pszSubscript;
    int32_t nProperty;
    int32_t nFound;
  };
  // A property of -1 asks for none. With indexes 2 and 1 the path goes from table to row2 and on
  // to its first item, cell, so 13 is found. The subscript "missing" would fail if it were looked
  // up, so finding 11 shows that the index was used instead.
  const SCase cases[] = {
      {"the element", 0, {0, 0}, nullptr, -1, 10},
      {"one index", 1, {2, 0}, nullptr, -1, 12},
      {"two indexes", 2, {2, 1}, nullptr, -1, 13},
      {"a subscript", 0, {0, 0}, u"north", -1, 11},
      {"indexes win over the subscript", 1, {1, 0}, u"missing", -1, 11},
      {"a property", 0, {0, 0}, nullptr, 5, 13},
  };
  for (const SCase& c : cases) {
    KSEPropertyRequest record = Named(u"Table");
    record.nIndexCount = c.nIndexes;
    record.anIndexes[0] = c.anIndexes[0];
    record.anIndexes[1] = c.anIndexes[1];
    record.pszSubscript = c.pszSubscript;
    record.nProperty = c.nProperty;
    ASSERT_EQ(ResolveElementPath(&context, &record, nullptr, &context.m_clError), 0u) << c.what;
    ASSERT_NE(record.pElement, nullptr) << c.what;
    auto* pFound = static_cast<CNode*>(record.pElement);
    EXPECT_EQ(pFound->nValue, c.nFound) << c.what;
    EXPECT_EQ(pFound->nRefCount(), 2) << c.what;
    // The reference in pElement belongs to the caller. Without this Release row1, found in two of
    // the cases, would show a count of 3 the second time.
    pFound->Release();
    EXPECT_FALSE(context.m_clError.bIsError()) << c.what;
  }
}

TEST_F(ElementPathRecordsTest, RefusedPartsAndUnknownNamesAnswerWithTheirErrors) {
  struct SCase {
    const char* what;
    const char16_t* pszName;
    uint32_t nIndexes;
    int32_t nIndex;
    const char16_t* pszSubscript;
    uint32_t nSubElement;
    int32_t nPosition;
    int32_t nProperty;
    uint32_t nAnswer;
    int32_t nError;
  };
  // Answer 14 means that the name gave no element, 10 that the lookup itself or a later step
  // failed. In the three-index row both stored indexes are 1: row1 has no items, so walking them
  // would report kErrReadRefused, and 1056 shows that the count itself was refused.
  const SCase cases[] = {
      {"unknown name", u"Nothing", 0, 0, nullptr, 0, -1, -1, 14, int32_t(kErrNoVariableOfName)},
      {"no name", nullptr, 0, 0, nullptr, 0, -1, -1, 14, int32_t(kErrNoVariableOfName)},
      {"a name that gives no element", u"Plain", 0, 0, nullptr, 0, -1, -1, 14, int32_t(kErrNoVariableOfName)},
      {"a failed lookup", u"Broken", 0, 0, nullptr, 0, -1, -1, 10, int32_t(kErrReadRefused)},
      {"index past the end", u"Table", 1, 3, nullptr, 0, -1, -1, 10, int32_t(kErrReadRefused)},
      {"index 0", u"Table", 1, 0, nullptr, 0, -1, -1, 10, int32_t(kErrReadRefused)},
      {"three indexes", u"Table", 3, 1, nullptr, 0, -1, 7, 10, 1056},
      {"unknown subscript", u"Table", 0, 0, u"south", 0, -1, -1, 10, int32_t(kErrReadRefused)},
      {"a sub-element", u"Table", 1, 1, nullptr, 4, -1, 7, 10, 1056},
      {"a position", u"Table", 0, 0, nullptr, 0, 2, 7, 10, 1056},
      {"no such property", u"Table", 0, 0, nullptr, 0, -1, 6, 10, 1056},
  };
  for (const SCase& c : cases) {
    KSEPropertyRequest record = Named(c.pszName);
    record.nIndexCount = c.nIndexes;
    record.anIndexes[0] = record.anIndexes[1] = c.nIndex;
    record.pszSubscript = c.pszSubscript;
    record.nSubElement = c.nSubElement;
    record.nPosition = c.nPosition;
    record.nProperty = c.nProperty;
    CXError error;
    EXPECT_EQ(ResolveElementPath(&context, &record, nullptr, &error), c.nAnswer) << c.what;
    EXPECT_EQ(record.pElement, nullptr) << c.what;
    EXPECT_EQ(error.nCode, c.nError) << c.what;
    // The error is handed over: the context's own is left clean.
    EXPECT_FALSE(context.m_clError.bIsError()) << c.what;
    EXPECT_EQ(context.nStackDepth(), 0u) << c.what;
  }
}

TEST_F(ElementPathRecordsTest, ARefusalIsReportedAlsoOverAnEarlierError) {
  // The node sets no error for the missing property 6, so this earlier one could be mistaken for
  // the refusal's; 1056 must replace it.
  SetVmError(&context.m_clError, kErrNoVariableOfName, u"earlier");
  KSEPropertyRequest record = Named(u"Table");
  record.nProperty = 6;
  CXError error;
  EXPECT_EQ(ResolveElementPath(&context, &record, nullptr, &error), 10u);
  EXPECT_EQ(error.nCode, 1056);
  // With the property switched off, index 9 is the failing step, as table has two items.
  record.nProperty = -1;
  record.nIndexCount = 1;
  record.anIndexes[0] = 9;
  SetVmError(&context.m_clError, kErrNoVariableOfName, u"earlier");
  EXPECT_EQ(ResolveElementPath(&context, &record, nullptr, &error), 10u);
  EXPECT_EQ(error.nCode, int32_t(kErrReadRefused));
}

TEST_F(ElementPathRecordsTest, TheWindowIsCurrentForTheLookupAndPutBackAfter) {
  // Two locals lend distinct addresses, to tell the passed window from the context's own.
  int window = 0, own = 0;
  context.m_pWindowElement = &own;
  KSEPropertyRequest found = Named(u"Table");
  KSEPropertyRequest missing = Named(u"Nothing");
  ASSERT_EQ(ResolveElementPath(&context, &found, &window, nullptr), 0u);
  ASSERT_EQ(ResolveElementPath(&context, &missing, &window, nullptr), 14u);
  // Both lookups saw the passed window, including the one that found nothing.
  EXPECT_EQ(windows.windowsAtLookup, (std::vector<void*>{&window, &window}));
  EXPECT_EQ(context.m_pWindowElement, &own);
  // Without an error object of its own the error stays in the context's.
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoVariableOfName));
  context.m_clError.Reset();
  // A record used again gives back the element it held.
  found.nIndexCount = 1;
  // The record still holds table from the first call; if this call did not give it back, TearDown
  // would count 2 on table.
  found.anIndexes[0] = 1;
  ASSERT_EQ(ResolveElementPath(&context, &found, nullptr, nullptr), 0u);
  EXPECT_EQ(found.pElement, row1);
  found.pElement->Release();
  // The context outlives the local whose address it holds, so that address must not stay behind.
  context.m_pWindowElement = nullptr;
}

TEST_F(ElementPathRecordsTest, ReadingGivesTheValueConvertedOrAnswers8) {
  KSEPropertyRequest record = Named(u"Table");
  record.nIndexCount = 1;
  record.anIndexes[0] = 2;
  CStackEntry value;
  CTypedValue typed;
  ASSERT_EQ(ReadElementPath(&context, &record, &typed, &value, nullptr, &context.m_clError), 0u);
  // The read gives back the element it resolved, so there is nothing to release here.
  EXPECT_EQ(record.pElement, nullptr);
  EXPECT_EQ(value.Get<int32_t>(), 12);
  EXPECT_EQ(typed.nType(), kTypeInt32);
  value.Clear(&context);
  // A read without a typed value fills the slot alone.
  record.nIndexCount = 0;
  ASSERT_EQ(ReadElementPath(&context, &record, nullptr, &value, nullptr, nullptr), 0u);
  EXPECT_EQ(value.Get<int32_t>(), 10);
  value.Clear(&context);
  // An element that refuses its value answers 8; one that is not found its own answer.
  row1->nValue = -1;
  record.nIndexCount = 1;
  record.anIndexes[0] = 1;
  CXError error;
  EXPECT_EQ(ReadElementPath(&context, &record, nullptr, &value, nullptr, &error), 8u);
  EXPECT_EQ(error.nCode, int32_t(kErrReadRefused));
  record.pszName = u"Nothing";
  EXPECT_EQ(ReadElementPath(&context, &record, nullptr, &value, nullptr, &error), 14u);
  // TearDown names a node by its value when a count is wrong, so row1 gets its own number back.
  row1->nValue = 11;
}

}  // namespace
