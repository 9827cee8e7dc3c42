// A list's variable found in the machine: an array global of the context,
// found by its name, walked element by element (one dimension) or row by
// row with a cell per column (two dimensions), and a name the context does
// not know, which leaves the machine's error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "controls/lists/source/MachineListVariable.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// The global gtRows of the context's default instance, holding an array of
// integers of those sizes whose elements are 10, 20, 30... in storage order.
void AddArrayGlobal(CExecContext& context, std::vector<int32_t> sizes) {
  SCodeVariable declaration;
  declaration.pszName = u"gtRows";
  declaration.nTypeCode = 4130;
  declaration.nStorageSize = 4;
  declaration.type = CValueType(4130, 0);
  CXError error;
  CGlobalsOwner& globals = *context.m_pDefaultInstance;
  ASSERT_TRUE(globals.frame.bReserve(1) && globals.frame.bBind(declaration, nullptr, &context, &error));
  globals.nState = 2;
  CVariable* global = globals.frame.pFind(u"gtRows");
  ASSERT_NE(global, nullptr);
  CArray* array = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  ASSERT_TRUE(array->bInitDimensions(uint32_t(sizes.size()), sizes.data(), kArrayWorkingCopy, nullptr, &context, &error));
  int32_t count = 1;
  for (int32_t size : sizes) count *= size;
  for (int32_t i = 0; i < count; ++i) {
    CStackEntry value;
    value.SetInt32(10 * (i + 1));
    ASSERT_TRUE(array->bSetElementValue(uint32_t(i), value, &context, &error));
  }
  StoreStorage(global->pGetData(), array);
}

// Every element of a walk as its cells' numbers, one row per element.
std::vector<std::vector<int32_t>> Walk(IListElementCursor* cursor) {
  std::vector<std::vector<int32_t>> rows;
  IListElement* element = nullptr;
  for (int32_t step = cursor->nFirst(&element); step == kElementDelivered; step = cursor->nNext(&element)) {
    std::vector<int32_t>& row = rows.emplace_back();
    for (int32_t c = 0; c < element->nColumns(); ++c) {
      CTypedValue value;
      int32_t number = -1;
      EXPECT_TRUE(element->bGetValue(c, &value));
      value.nGetInt32(&number);
      row.push_back(number);
    }
    EXPECT_FALSE(element->bGetValue(element->nColumns(), nullptr)) << "no cell past the columns";
    EXPECT_EQ(element->nIndex(), int32_t(rows.size()) - 1);
    element->Release();
  }
  cursor->Delete();
  return rows;
}

TEST(MachineListVariable, AnArrayOfOneDimensionGivesItsElements) {
  CInterpreterHarness h;
  AddArrayGlobal(h.context, {3});
  CXError error;
  CMachineListVariable* variable = CMachineListVariable::pFind(static_cast<IExecContext*>(&h.context), u"gtRows", &error);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->nSize(), 3);
  EXPECT_EQ(Walk(variable->pNewElementCursor()), (std::vector<std::vector<int32_t>>{{10}, {20}, {30}}));
  int32_t members = -1, rows = -1;
  IListElementCursor* view = variable->pNewRowCursor(&members, &rows);
  ASSERT_NE(view, nullptr) << "its elements, without rows of members";
  EXPECT_EQ(members, 0);
  EXPECT_EQ(rows, 0);
  view->Delete();
  variable->Release();
}

TEST(MachineListVariable, AnArrayOfTwoDimensionsGivesRowsOfCells) {
  CInterpreterHarness h;
  AddArrayGlobal(h.context, {2, 3});
  CXError error;
  CMachineListVariable* variable = CMachineListVariable::pFind(static_cast<IExecContext*>(&h.context), u"gtRows", &error);
  ASSERT_NE(variable, nullptr);
  int32_t members = 0, rows = 0;
  const auto grid = Walk(variable->pNewRowCursor(&members, &rows));
  EXPECT_EQ(members, 1);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(grid, (std::vector<std::vector<int32_t>>{{10, 20, 30}, {40, 50, 60}}));
  EXPECT_EQ(Walk(variable->pNewElementCursor()), grid) << "its elements are its rows";
  variable->Release();
}

TEST(MachineListVariable, AnUnknownNameLeavesTheMachinesError) {
  CInterpreterHarness h;
  CXError error;
  EXPECT_EQ(CMachineListVariable::pFind(static_cast<IExecContext*>(&h.context), u"gtNothing", &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(CMachineListVariable::pFind(nullptr, u"gtRows", &error), nullptr) << "no code context";
}

}  // namespace
