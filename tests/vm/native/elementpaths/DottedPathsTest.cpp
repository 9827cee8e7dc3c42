// Dotted element paths: the shortest prefix that names an element, the
// parts after it as named sub-elements narrowed by their index lists, and
// the references taken and given back on the way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/native/elementpaths/DottedPaths.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// A node with named members and 1-based indexed items; it owns neither.
class CNode final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  IVariable* pFindMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept override {
    auto found = members.find(pszName);
    if (found == members.end()) return CVariableObject::pFindMember(pszName, nullptr, pError);
    found->second->AddRef();
    return found->second;
  }
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext*, CXError* pError) noexcept override {
    const int32_t n = index.nCode() == kTypeInt32 ? index.Get<int32_t>() : 0;
    if (n < 1 || size_t(n) > items.size()) return CVariableObject::pGetSubElement(index, nullptr, pError);
    items[n - 1]->AddRef();
    return items[n - 1];
  }
  bool bReset(uint32_t, CExecContext*, CXError*) noexcept override {
    ++nResets;
    return true;
  }

  int32_t nResets = 0;
  std::map<std::u16string, CNode*> members;
  std::vector<CNode*> items;
};

class DottedPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    form->members[u"Table"] = table;
    form->members[u"Grid"] = grid;
    table->items = {row1, row2};
    grid->items = {row1, row2};
    row2->items = {cell};
    row2->members[u"Cell"] = cell;
    menuItem->members[u"Sub"] = row1;
    names[u"Form"].pObject = form;
    names[u"Menu.Item"].pObject = menuItem;
  }
  void TearDown() override {
    EXPECT_EQ(context.nStackDepth(), 0u);
    for (CNode* node : {form, table, grid, row1, row2, cell, menuItem}) {
      EXPECT_EQ(node->nRefCount(), 1) << "references not given back";
      node->Release();
    }
  }

  CExecContext context;
  sourcetest::CWindowsDouble names;
  CNode* form = new CNode;
  CNode* table = new CNode;
  CNode* grid = new CNode;
  CNode* row1 = new CNode;
  CNode* row2 = new CNode;
  CNode* cell = new CNode;
  CNode* menuItem = new CNode;
};

TEST_F(DottedPathsTest, PathsReachTheirObject) {
  struct SCase {
    const char16_t* pszPath;
    CNode* pExpected;
    std::vector<std::u16string> lookups;
  } const cases[] = {
      {u"Form", form, {u"Form"}},
      {u"Form.Table", table, {u"Form"}},
      {u"Form.Table[2]", row2, {u"Form"}},
      // Each index of a list narrows the object reached by the one before.
      {u"Form.Grid[2,1]", cell, {u"Form"}},
      {u"Form.Table[2].Cell", cell, {u"Form"}},
      // The element's name may itself hold dots: prefixes grow until one names an element.
      {u"Menu.Item.Sub", row1, {u"Menu", u"Menu.Item"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszPath, c.pszPath + std::char_traits<char16_t>::length(c.pszPath)));
    names.lookups.clear();
    IVariable* pOut = nullptr;
    EXPECT_EQ(ResolveDottedPath(&context, c.pszPath, &pOut, 0), kDottedPathResolved);
    EXPECT_EQ(pOut, c.pExpected);
    EXPECT_EQ(names.lookups, c.lookups);
    EXPECT_FALSE(context.m_clError.bIsError());
    if (pOut) pOut->Release();
  }
}

TEST_F(DottedPathsTest, FailuresLeaveNoObject) {
  struct SCase {
    const char16_t* pszPath;
    int32_t nAnswer;
    int32_t nError;  // 0: none left behind
  } const cases[] = {
      {u"", kDottedPathFailed, 0},
      {u"Form..Table", kDottedPathFailed, 0},
      {u"Form.Table[2", kDottedPathFailed, 0},    // the list is not closed
      {u"Form.Table[x]", kDottedPathFailed, 0},   // no digit
      {u"Form.Table[2]x", kDottedPathFailed, 0},  // text after the list
      {u".Form", kDottedPathFailed, 0},
      {u"Form.Missing", kDottedPathFailed, int32_t(kErrReadRefused)},
      {u"Form.Table[3]", kDottedPathFailed, int32_t(kErrReadRefused)},  // one past the last item
      {u"Form.Table[2].Missing", kDottedPathFailed, int32_t(kErrReadRefused)},
      // No prefix names an element: nothing failed, nothing found.
      {u"Nothing.At.All", kDottedPathResolved, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszPath, c.pszPath + std::char_traits<char16_t>::length(c.pszPath)));
    names.lookups.clear();
    context.m_clError.Reset();
    IVariable* pOut = nullptr;
    EXPECT_EQ(ResolveDottedPath(&context, c.pszPath, &pOut, 0), c.nAnswer);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(context.m_clError.bIsError() ? context.m_clError.nCode : 0, c.nError);
  }
  for (CNode* node : {form, this->table, grid, row1, row2, cell, menuItem}) EXPECT_EQ(node->nResets, 0);
}

TEST_F(DottedPathsTest, APartWithIndexesEndsTheElementName) {
  IVariable* pOut = nullptr;
  EXPECT_EQ(ResolveDottedPath(&context, u"Menu[1].Item.Sub", &pOut, 0), kDottedPathResolved);
  EXPECT_EQ(pOut, nullptr);
  EXPECT_EQ(names.lookups, std::vector<std::u16string>{u"Menu"});
}

TEST_F(DottedPathsTest, TheObjectAlreadyHeldIsReleasedFirst) {
  IVariable* pOut = nullptr;
  ASSERT_EQ(ResolveDottedPath(&context, u"Form.Table", &pOut, 0), kDottedPathResolved);
  ASSERT_EQ(pOut, table);
  EXPECT_EQ(ResolveDottedPath(&context, u"Form.Grid", &pOut, 0), kDottedPathResolved);
  EXPECT_EQ(pOut, grid);
  EXPECT_EQ(table->nRefCount(), 1);
  pOut->Release();
}

// With the excluded flag left in, mode 7 would be a lookup by name; without
// it the lookup of mode 3 gives the window that holds the context's window.
TEST_F(DottedPathsTest, TheLookupIsNotGivenTheExcludedFlag) {
  context.m_pWindowElement = &names[u"Form"];
  IVariable* pOut = nullptr;
  ASSERT_EQ(ResolveDottedPath(&context, u"Form", &pOut, 0x7), kDottedPathResolved);
  EXPECT_EQ(pOut, form);
  EXPECT_TRUE(names.lookups.empty());
  if (pOut) pOut->Release();
}

TEST_F(DottedPathsTest, AnotherLookupFailureStopsTheSearch) {
  // The lookup of "Menu" fails for another reason than an unknown name.
  names.failingName = u"Menu";
  names.nFailingError = kErrNoDatabaseContext;
  IVariable* pOut = nullptr;
  EXPECT_EQ(ResolveDottedPath(&context, u"Menu.Item.Sub", &pOut, 0), kDottedPathFailed);
  EXPECT_EQ(pOut, nullptr);
  EXPECT_EQ(names.lookups, std::vector<std::u16string>{u"Menu"});
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoDatabaseContext));
}

// Components call a path through the context's table: a path that reaches
// no element answers 0 and leaves no error; an element reached is refused
// as its call slot's default refuses (1162) and never reset, even when it
// offers a reset. Every reference taken on the way is given back
// (TearDown).
TEST_F(DottedPathsTest, APathCallRunsOnlyWhatThePathReaches) {
  struct SCase {
    const char16_t* pszPath;
    int32_t nError;  // 0: none left behind
  } const cases[] = {
      {u"Form.Table[2].Cell", int32_t(kErrResetRefused)},
      {u"Menu.Item", int32_t(kErrResetRefused)},
      {u"Nothing.At.All", 0},
      {u"Form.Missing", int32_t(kErrReadRefused)},
      {u"Form..Table", 0},
      {u"", 0},
  };
  IExecContext& table = context;
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszPath, c.pszPath + std::char_traits<char16_t>::length(c.pszPath)));
    context.m_clError.Reset();
    EXPECT_EQ(table.CallByPath(c.pszPath), 0);
    EXPECT_EQ(context.m_clError.bIsError() ? context.m_clError.nCode : 0, c.nError);
  }
  for (CNode* node : {form, this->table, grid, row1, row2, cell, menuItem}) EXPECT_EQ(node->nResets, 0);
}

}  // namespace
