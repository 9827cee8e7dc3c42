// A control's sub-elements reached by number from the machine: the node of
// a tab control or a check box found by name, indexed with a number
// through the library's gate, gives the node of the page or the option,
// whose properties are read and written through property nodes; a number outside
// 1..count gives the control's own error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/windows/events/WindowAttachment.h"
#include "tests/controls/standard/options/OptionsFixture.h"
#include "tests/controls/windows/events/LibraryGateManager.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/TabDescriptionWriter.h"
#include "vm/builtins/propertynodes/ControlPropertyTable.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

using namespace windowfixtures;

// The properties the nodes are asked for.
constexpr int32_t kValue = 1, kCaption = 5;

Bytes TabRecord() {
  fixture::TabPartSpec tab;
  for (const char16_t* caption : {u"One", u"Two", u"Three"}) {
    fixture::TabPaneSpec pane;
    pane.caption = caption;
    tab.panes.push_back(fixture::TabPanePart(pane));
  }
  fixture::FieldRecordSpec record;
  record.kind = CTab::kControlType;
  record.appearance = fixture::TabAppearanceRecord({});
  record.base.name = u"TAB_X";
  record.base.x = 5, record.base.y = 5, record.base.width = 200, record.base.height = 150;
  record.kindPart = fixture::TabPart(tab);
  return fixture::FieldRecord(record);
}

Bytes CheckBoxRecord() {
  optionstest::CheckBoxSpec box;
  box.options = optionstest::Captions({u"Red", u"Green"});
  fixture::FieldRecordSpec record;
  record.kind = CCheckBox::kControlType;
  record.base.name = u"CBOX_X";
  record.base.x = 210, record.base.y = 5, record.base.width = 100, record.base.height = 60;
  record.appearance = fixture::WriteStyleDescRecord({});
  record.kindPart = optionstest::CheckBoxPart(box);
  return fixture::FieldRecord(record);
}

class SubElementsByNumber : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    CXError error;
    static GateManager manager;  // the application keeps it
    ASSERT_TRUE(bInitObjGate(&manager, &error));
    ASSERT_TRUE(bInstallControlPropertyTable(nControlsInfo));
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Card";
    spec.fieldList = ListOf({TabRecord(), CheckBoxRecord()});
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    window_->pCodeContext = static_cast<IExecContext*>(&machine_);
    AttachWindowToCode(*window_);
  }
  void TearDown() override {
    if (window_) {
      DetachWindowFromCode(*window_);
      window_->pCodeContext = nullptr;
    }
    ReleaseObjGateUse();
    WindowOpening::TearDown();
  }
  IVariable* Named(const char16_t* name) {
    void* element = nullptr;
    if (pElementServices()->nFindElement(&machine_, name, &element) != 0) return nullptr;
    IVariable* object = pRunTimeNameServices()->pElementObject(&machine_, element, &machine_.m_clError);
    pElementServices()->ReleaseElement(element);
    return object;
  }
  // The control's sub-element of that number, null with the error set.
  IVariable* Element(IVariable* control, int32_t number) {
    CStackEntry subscript;
    subscript.SetInt32(number);
    return control->pGetSubElement(subscript, &machine_, &machine_.m_clError);
  }
  std::u16string Caption(IVariable* element) {
    IVariable* caption = element->pGetProperty(kCaption, &machine_.m_clError);
    if (!caption) return u"(none)";
    CTypedValue value;
    const char16_t* text = nullptr;
    const bool read = caption->bGetTypedValue(&value, 0, &machine_, &machine_.m_clError);
    caption->Release();
    return read && value.nGetTextW(&text) == 0 && text ? text : u"(none)";
  }

  CExecContext machine_;
  CWindow* window_ = nullptr;
};

// Numbers 0, 1, count and count + 1 of a tab of three pages and of a check
// box of two options, and numbers far outside: the control's error names the number and the count
// as the kind gives it (the pages' count plus one).
TEST_F(SubElementsByNumber, NumbersFromOneToTheCountAndTheErrorsAround) {
  struct Case {
    const char16_t* control;
    int32_t number;
    const char16_t* caption;  // null: refused
    uint32_t error;
  } cases[] = {
      {u"TAB_X", 0, nullptr, 10015}, {u"TAB_X", 1, u"One", 0},       {u"TAB_X", 3, u"Three", 0},
      {u"TAB_X", 4, nullptr, 10015}, {u"CBOX_X", 0, nullptr, 10038}, {u"CBOX_X", 1, u"Red", 0},
      {u"CBOX_X", 2, u"Green", 0},   {u"CBOX_X", 3, nullptr, 10038}, {u"TAB_X", -1, nullptr, 10015},
      {u"TAB_X", INT32_MAX, nullptr, 10015}, {u"CBOX_X", INT32_MIN, nullptr, 10038},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(std::to_string(entry.number));
    machine_.m_clError.Reset();
    IVariable* control = Named(entry.control);
    ASSERT_NE(control, nullptr);
    IVariable* element = Element(control, entry.number);
    control->Release();
    if (!entry.caption) {
      EXPECT_EQ(element, nullptr);
      EXPECT_EQ(machine_.m_clError.nCode, entry.error);
      // The message names the number of pages there are.
      if (entry.error == 10015 && entry.number == 4)
        EXPECT_EQ(std::u16string(machine_.m_clError.pszMessage ? machine_.m_clError.pszMessage : u""),
                  u"The row 4 of TAB_X does not exist: it has 3 rows.");
      continue;
    }
    ASSERT_NE(element, nullptr) << machine_.m_clError.nCode;
    EXPECT_EQ(Caption(element), entry.caption);
    element->Release();
  }
}

// A page's caption and an option's value written through their nodes reach
// the page and the option themselves.
TEST_F(SubElementsByNumber, WritesReachThePageAndTheOption) {
  IVariable* tab = Named(u"TAB_X");
  ASSERT_NE(tab, nullptr);
  IVariable* page = Element(tab, 2);
  tab->Release();
  ASSERT_NE(page, nullptr);
  IVariable* caption = page->pGetProperty(kCaption, &machine_.m_clError);
  ASSERT_NE(caption, nullptr);
  CTypedValue text;
  text.SetString(u"Second");
  EXPECT_TRUE(caption->bSetTypedValue(text, &machine_, &machine_.m_clError)) << machine_.m_clError.nCode;
  caption->Release();
  page->Release();
  CTab* field = dynamic_cast<CTab*>(window_->pFindField(u"TAB_X"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->pPaneAt(1)->Caption, u"Second");

  IVariable* box = Named(u"CBOX_X");
  ASSERT_NE(box, nullptr);
  IVariable* option = Element(box, 2);
  box->Release();
  ASSERT_NE(option, nullptr);
  IVariable* value = option->pGetProperty(kValue, &machine_.m_clError);
  ASSERT_NE(value, nullptr);
  CTypedValue checked;
  checked.SetInt32(1);
  EXPECT_TRUE(value->bSetTypedValue(checked, &machine_, &machine_.m_clError)) << machine_.m_clError.nCode;
  value->Release();
  option->Release();
  CCheckBox* checkBox = dynamic_cast<CCheckBox*>(window_->pFindField(u"CBOX_X"));
  ASSERT_NE(checkBox, nullptr);
  EXPECT_EQ(checkBox->pOption(1)->checkValue, COption::kChecked);
  EXPECT_NE(checkBox->pOption(0)->checkValue, COption::kChecked);
}

}  // namespace
