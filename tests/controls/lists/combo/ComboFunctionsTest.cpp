// A combo in a window opened from its description, as the program sees it:
// the language's list functions add, select, read and delete its rows, its
// value is read and set through its properties, and the keys reach it
// through the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
namespace ui = platform::ui;

constexpr uint32_t kListAdd = 8, kListSelection = 9, kListDelete = 10, kListModify = 14, kListDeleteAll = 15,
                   kListSelect = 16;

Bytes ComboRecord(const std::u16string& name, const std::u16string& rows) {
  fixture::ListBoxPartSpec listPart;
  listPart.initialRows = rows;
  fixture::FieldRecordSpec list;
  list.kind = CListBox::kControlType;
  list.base.name = name + u"_LIST";
  list.kindPart = fixture::ListBoxPart(listPart);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(combo);
  return fixture::FieldRecord(record);
}

class ComboFunctions : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({ComboRecord(u"CMB_City", u"Paris\r\nParme\r\nLyon")});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    combo = dynamic_cast<CComboBox*>(window->pFindField(u"CMB_City"));
    ASSERT_NE(combo, nullptr);
    ui::RunUntilIdle();
  }
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    for (const ControlsFunctionRow& row : ListFieldFunctionRows())
      if (row.element == element) return caller.Call(row, syntax, arguments);
    ADD_FAILURE() << "no row for element " << element;
  }
  int32_t Value() {
    CTypedValue value;
    combo->GetProperty1(&value);
    int32_t number = -99;
    value.nGetInt32(&number);
    return number;
  }
  CWindow* window = nullptr;
  CComboBox* combo = nullptr;
  Caller caller;
};

TEST_F(ComboFunctions, TheListFunctionsWorkOnTheCombosRows) {
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 3);
  Call(kListAdd, 0, {u"CMB_City", u"Nice"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1) << "added";
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 4);
  Call(kListSelect, 0, {u"CMB_City", 4});
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice") << "the closed combo shows the selected row";
  EXPECT_EQ(Value(), 4);
  Call(kListSelection, 0, {u"CMB_City"});
  EXPECT_EQ(caller.Result().integer, 4);
  Call(kListDelete, 1, {u"CMB_City", 1});
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 3);
  EXPECT_EQ(combo->nSelectedRow, 2) << "a row deleted before the selected one keeps it selected";
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice");
  Call(kListModify, 1, {u"CMB_City", u"Nice-Ville", 3});
  EXPECT_EQ(combo->DisplayedRowText(), u"Nice-Ville") << "the selected row shown again";
  Call(kListDeleteAll, 0, {u"CMB_City"});
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 0);
  EXPECT_EQ(combo->nSelectedRow, -1);
}

TEST_F(ComboFunctions, TheValueIsWrittenAndReadAsTheRowNumber) {
  EXPECT_EQ(Value(), 1) << "a fixed combo starts on its first row";
  const struct {
    int32_t written, read;
    const char16_t* shown;
  } rows[] = {{3, 3, u"Lyon"}, {1, 1, u"Paris"}, {2, 2, u"Parme"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.written);
    CTypedValue value;
    value.SetInt32(row.written);
    combo->SetProperty1(&value);
    EXPECT_EQ(Value(), row.read);
    EXPECT_EQ(combo->DisplayedRowText(), row.shown);
  }
  CTypedValue on;
  on.SetBoolean(1);
  combo->SetProperty266(&on);
  CTypedValue none;
  none.SetInt32(-1);
  combo->SetProperty1(&none);
  CTypedValue read;
  combo->GetProperty1(&read);
  EXPECT_TRUE(read.bIsNull()) << "no row with the null option: the value is null";
}

TEST_F(ComboFunctions, TheKeysReachTheComboThroughTheWindow) {
  ui::SetFocus(combo->hWnd());
  ui::Key(0x73);
  ui::RunUntilIdle();
  ASSERT_TRUE(combo->bIsDroppedDown());
  ui::Key(ui::VK_DOWN);
  ui::Key(ui::VK_RETURN);
  ui::RunUntilIdle();
  EXPECT_FALSE(combo->bIsDroppedDown());
  EXPECT_EQ(Value(), 2);
}

TEST_F(ComboFunctions, PropertiesTwoAndSixtyFiveTellTheComboKind) {
  CTypedValue kind;
  combo->GetProperty2(&kind);
  int32_t code = 0;
  kind.nGetInt32(&code);
  EXPECT_EQ(code, CComboBox::kFixedKindCode) << "not the type code 14";
  CTypedValue options;
  options.SetInt32(0x40);
  combo->SetProperty65(&options);
  EXPECT_EQ(combo->bEditable, 1);
  EXPECT_EQ(combo->bAutoComplete, 0);
  combo->GetProperty2(&kind);
  kind.nGetInt32(&code);
  EXPECT_EQ(code, CComboBox::kEditableKindCode);
  CTypedValue read;
  combo->GetProperty65(&read);
  int32_t bits = 0;
  read.nGetInt32(&bits);
  EXPECT_EQ(bits & 0xC0, 0x40);
}

}  // namespace
