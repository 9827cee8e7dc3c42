// The secondary display of currency fields in a real window: the amount
// converted into the finer of two linked currencies shows in the window's
// status bar as the value changes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "common/currency/CurrencyTable.h"
#include "common/decimal/Decimal.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/values/ValueArithmetic.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/currency/CurrencyValues.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;

// The bit of property 65 that switches the currency conversion on.
constexpr int32_t kCurrencyBit = 0x100;

using currencytest::Amount;

// Builds a window with a status bar and adds linked currency edits to it by code instead of
// reading them from a description. Tests set a value on one edit and read the outcome with
// BarText.
class CurrencyStatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7708)), 1);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    // The flag is set before the window opens; SyncStatusBar runs after it, when there is a window
    // to put the bar in.
    window->bStatusBar = 1;
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {20, 20, 260, 170}));
    window->SyncStatusBar();
  }
  // The test's own references to the edits go first, then the window's fields, then the window.
  // The library ends last, after the queue and the pending code have been emptied, because the
  // objects and that code still need it.
  void TearDown() override {
    for (CEdit* edit : edits) edit->nReleaseReference();
    window->ClearFields();
    window->nReleaseReference();
    ui::RunUntilIdle();
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  // A currency edit field (conversion switched on as the language does)
  // linked to `linked`, showing `displayed` and storing `main`.
  CEdit* AddCurrencyEdit(const char16_t* name, const char16_t* linked, uint16_t main, uint16_t displayed) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CEdit::kControlType, &part), 0);
    auto* edit = dynamic_cast<CEdit*>(pFieldOfInterface(part));
    edit->SetName(name);
    edit->nDescWidth = 120, edit->nDescHeight = 20;
    // The name is set before the field is registered, since the other field's link looks it up by
    // name.
    window->AddField(edit, CWindowFieldList::kAddRegister);
    CTypedValue bits;
    bits.SetInt32(kCurrencyBit);
    // Setting the bit is what gives the edit its options, so it has to precede pCurrencyOptions.
    edit->SetProperty65(&bits);
    CCurrencyOptions* options = edit->pCurrencyOptions();
    EXPECT_NE(options, nullptr);
    options->Table = CCurrencyRates(pGetCurrencyTable(nullptr), 0, 1);
    options->LinkedFieldName = linked;
    options->nMainCurrency = main, options->nDisplayedCurrency = displayed;
    options->bSecondaryDisplayEnabled = 1;
    EXPECT_TRUE(edit->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    edits.push_back(edit);
    return edit;
  }
  // Asks the bar for the text of part 0. The buffer starts zeroed, so a bar that writes nothing
  // gives an empty string.
  std::u16string BarText() {
    char16_t text[128] = {};
    ui::SendMessage(window->hStatusBar(), ui::SB_GETTEXTW, 0, int32_t(reinterpret_cast<uintptr_t>(text)));
    return text;
  }

  CWindow* window = nullptr;
  std::vector<CEdit*> edits;
};

TEST_F(CurrencyStatusBar, TheConvertedAmountShowsInTheWindowsStatusBar) {
  // The link may name a field that does not exist yet: it is resolved when a value is set, by
  // which time the line below has added the francs.
  CEdit* euros = AddCurrencyEdit(u"EDT_Euros", u"EDT_Francs", 0, 0);
  AddCurrencyEdit(u"EDT_Francs", u"EDT_Euros", 1, 1);
  ASSERT_NE(window->hStatusBar(), 0u);
  CTypedValue value = Amount(u"100");
  euros->SetValue(&value);
  EXPECT_EQ(BarText(), u"+655.957 F") << "francs are finer than euro cents";
  CTypedValue negative = Amount(u"-1");
  euros->SetValue(&negative);
  EXPECT_EQ(BarText(), u"-6.55957 F");
  CTypedValue zero = Amount(u"0");
  euros->SetValue(&zero);
  EXPECT_EQ(BarText(), u"-6.55957 F") << "a zero amount leaves the last one shown";
}

// While the gauge is up, the window has no platform status bar and its handle reads 0. The
// converted amount must therefore end the gauge and create the bar again before it can show its
// text, which is why the handle is checked a second time.
TEST_F(CurrencyStatusBar, TheAmountEndsTheGaugeModeAndBringsThePlatformBarBack) {
  CEdit* euros = AddCurrencyEdit(u"EDT_Euros", u"EDT_Francs", 0, 0);
  AddCurrencyEdit(u"EDT_Francs", u"EDT_Euros", 1, 1);
  window->UpdateGauge(3, 10, u"Copie");
  ASSERT_NE(window->pStatusGauge, nullptr);
  ASSERT_EQ(window->hStatusBar(), 0u);
  CTypedValue value = Amount(u"100");
  euros->SetValue(&value);
  EXPECT_EQ(window->pStatusGauge, nullptr);
  ASSERT_NE(window->hStatusBar(), 0u);
  EXPECT_EQ(BarText(), u"+655.957 F");
}

TEST_F(CurrencyStatusBar, AFieldWithoutTheSecondaryDisplayLeavesTheBarAlone) {
  CEdit* euros = AddCurrencyEdit(u"EDT_Euros", u"EDT_Francs", 0, 0);
  AddCurrencyEdit(u"EDT_Francs", u"EDT_Euros", 1, 1);
  euros->pCurrencyOptions()->bSecondaryDisplayEnabled = 0;
  // Both displays are switched off, because setting the euros also updates the linked francs,
  // which could otherwise write to the bar themselves.
  edits[1]->pCurrencyOptions()->bSecondaryDisplayEnabled = 0;
  window->SetStatusText(u"Ready", false);
  CTypedValue value = Amount(u"100");
  euros->SetValue(&value);
  EXPECT_EQ(BarText(), u"Ready");
}

// The language switching the conversion on gives the field the machine's
// table, as a description does: its menu lists the currencies.
TEST_F(CurrencyStatusBar, AConversionSwitchedOnByTheLanguageWorksOnTheMachinesTable) {
  // Kept loaded: the library keeps the machine's module once bound.
  void* machine = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(machine, nullptr);
  ASSERT_NE(bBindVmExecution(machine), 0u);
  const SCurrencyTable* table = pMachineCurrencyTable();
  // The machine's module has to be bound before its table can be asked for and before the
  // conversion is switched on.
  ASSERT_NE(table, nullptr);
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CEdit::kControlType, &part), 0);
  auto* edit = dynamic_cast<CEdit*>(pFieldOfInterface(part));
  // Put in the list so that TearDown releases it; this edit is never added to the window.
  edits.push_back(edit);
  CTypedValue bits;
  bits.SetInt32(kCurrencyBit);
  edit->SetProperty65(&bits);
  ASSERT_NE(edit->pCurrencyOptions(), nullptr);
  // Here no test code assigns the table, so equal pointers show that switching the bit on
  // connected the options to the machine's own table.
  EXPECT_EQ(edit->pCurrencyOptions()->Table.pTable, table);
  EXPECT_EQ(edit->pCurrencyOptions()->Table.Name(1, true), u"F");
}

}  // namespace
