// Currency edit fields read from a window description: the amount shown in
// the displayed currency, the secondary text, linked fields kept in step,
// the approximation mark and the popup menu of currencies.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/currency/CurrencyTable.h"
#include "common/decimal/Decimal.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/currency/CurrencyValues.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

// The currency settings one test varies; the defaults describe a field that stores and shows
// currency 0 with no link. Currencies are given as indexes into the rates table, where the
// expected texts show 0 as the euro and 1 as the franc. So main 0 with displayed 1 stores euros
// and shows francs.
struct CurrencySettings {
  uint16_t displayed = 0, main = 0;
  uint32_t popup = 0, secondaryText = 0, secondaryDisplay = 0;
  std::u16string linked;
  uint32_t mark = 0;
  int32_t rounding = 2;
  uint16_t secondary = 0xFFFF;
};

// Writes the settings in a fixed order and with fixed widths: the currency indexes take 16 bits,
// the flags and the rounding 32, and the linked name is a string record of varying length. A value
// moved or widened here would shift all that follow it.
fixture::Bytes CurrencyRecord(const CurrencySettings& spec) {
  fixture::Bytes out;
  fixture::AppendU32(out, 701);
  fixture::AppendU16(out, spec.displayed), fixture::AppendU16(out, spec.main);
  for (uint32_t flag : {spec.popup, spec.secondaryText, spec.secondaryDisplay}) fixture::AppendU32(out, flag);
  fixture::Append(out, fixture::StringRecord(spec.linked));
  fixture::AppendU32(out, spec.mark), fixture::AppendU32(out, uint32_t(spec.rounding));
  fixture::AppendU16(out, spec.secondary);
  return out;
}

// A currency edit field (input kind 1, value type 10) named `name`.
fixture::Bytes CurrencyField(const std::u16string& name, int32_t y, const CurrencySettings& spec) {
  fixture::EditPartSpec edit;
  edit.kind = 1;
  edit.valueType = kTypeCurrency;
  edit.maxLength = 0;
  edit.mask = u"999 999 999,99";
  edit.minimum = edit.maximum = edit.hint = u"";
  edit.currency = CurrencyRecord(spec);
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  // The position is added so that fields placed at different heights get different identities: y
  // 10 ends in 0x13 and y 50 in 0x3B.
  record.base.identity = 0x0000000300000009ull + uint64_t(y);
  record.order = 1;
  record.base.x = 10, record.base.y = y, record.base.width = 160, record.base.height = 24;
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

using currencytest::Amount;

// Reads the amount through GetValue, not from the screen, so it is in the main currency and
// written with a decimal point, where Shown gives the masked text with a comma. A value that holds
// no readable amount gives "none", which keeps it apart from a stored 0.
std::u16string StoredText(CEdit* edit) {
  CTypedValue value;
  edit->GetValue(&value);
  SDecimal amount;
  char16_t buffer[kDecimalTextSize];
  return bReadAmount(CurrencyValueOf(value), &amount) ? FormatDecimalText(buffer, amount) : u"none";
}

// Tests fill a CurrencySettings per field, pass the records to Open and then work on edits_, which
// follows the order of the records. Comparing StoredText with Shown tells the main currency from
// the displayed one.
class CurrencyEdit : public StandardTest {
 protected:
  // The window's fields, created; every field works on the machine's table.
  void Open(const std::vector<fixture::Bytes>& records) {
    // The top-level window comes first because its handle is the parent of the field windows made
    // in the loop.
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 200}));
    Load(records);
    for (uint32_t i = 0; i < records.size(); ++i) {
      auto* edit = dynamic_cast<CEdit*>(window_->pFieldAt(i));
      ASSERT_NE(edit, nullptr);
      ASSERT_NE(edit->pCurrencyOptions(), nullptr) << "the description switches the conversion on";
      // The rates are replaced before the field's window is created, so that no amount is shown
      // with other ones.
      edit->pCurrencyOptions()->Table = CCurrencyRates(pGetCurrencyTable(nullptr), 0, 1);
      ASSERT_TRUE(edit->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
      edits_.push_back(edit);
    }
    ui::RunUntilIdle();
  }
  static std::u16string Shown(CEdit* edit) { return edit->pGetControlInterface()->GetText(); }

  std::vector<CEdit*> edits_;
};

// One euro is 6.55957 francs, so 100 becomes 655.957 and the two-decimal mask shows 655,96. The
// secondary text is in currency 0, the euro, and therefore gives the stored 100 back unconverted.
TEST_F(CurrencyEdit, TheStoredAmountIsShownInTheDisplayedCurrencyWithItsSecondaryText) {
  CurrencySettings euros;
  euros.displayed = 1, euros.secondaryText = 1, euros.secondary = 0;
  Open({CurrencyField(u"EDT_Price", 10, euros)});
  CEdit* edit = edits_[0];
  CTypedValue value = Amount(u"100");
  edit->SetValue(&value);
  EXPECT_EQ(StoredText(edit), u"100") << "the value stays in the main currency";
  EXPECT_EQ(Shown(edit), u"655,96");
  EXPECT_EQ(edit->SecondaryText, u"= 100,00 \u20AC");
}

// Main and displayed currency are both 0 here, so nothing is converted and a changed digit could
// come only from reading the text. The value is assigned as a string with a decimal point; the
// mask then fills up to two decimals with a comma.
TEST_F(CurrencyEdit, AnAssignedAmountKeepsItsDecimals) {
  Open({CurrencyField(u"EDT_Price", 10, {})});
  CEdit* edit = edits_[0];
  CTypedValue text;
  text.SetString(u"65.6");
  edit->SetValue(&text);
  EXPECT_EQ(StoredText(edit), u"65.6") << "not rounded to a whole amount";
  EXPECT_EQ(Shown(edit), u"65,60");
}

// The reverse conversion divides by the rate: 655.957 / 6.55957 is 100. The keys go through the
// focused window, so the focus must be set before typing and the queue emptied before the value is
// read.
TEST_F(CurrencyEdit, AnAmountTypedInTheDisplayedCurrencyIsStoredInTheMainOne) {
  CurrencySettings euros;
  euros.displayed = 1;
  Open({CurrencyField(u"EDT_Price", 10, euros)});
  CEdit* edit = edits_[0];
  ui::SetFocus(edit->hWnd());
  ui::TypeText(u"655,957");
  ui::RunUntilIdle();
  EXPECT_EQ(StoredText(edit), u"100");
}

// The two links form a circle. Setting 100 euros converts to 655.957, stored as 655.96 in the
// francs; sent back, that would be converted again and could go round without end. The second half
// types into the francs: 1 / 6.55957 is 0.1524, stored as 0.15.
TEST_F(CurrencyEdit, TwoLinkedFieldsUpdateEachOtherOnce) {
  CurrencySettings euros, francs;
  euros.linked = u"EDT_Francs";
  francs.main = 1, francs.displayed = 1, francs.linked = u"EDT_Euros";
  Open({CurrencyField(u"EDT_Euros", 10, euros), CurrencyField(u"EDT_Francs", 50, francs)});
  CTypedValue value = Amount(u"100");
  edits_[0]->SetValue(&value);
  EXPECT_EQ(StoredText(edits_[1]), u"655.96") << "converted and rounded to the linked field's two decimals";
  EXPECT_EQ(StoredText(edits_[0]), u"100") << "the chain did not come back to the first field";
  EXPECT_EQ(Shown(edits_[1]), u"655,96");
  ui::SetFocus(edits_[1]->hWnd());
  ui::TypeText(u"1");
  ui::RunUntilIdle();
  EXPECT_EQ(StoredText(edits_[1]), u"1");
  EXPECT_EQ(StoredText(edits_[0]), u"0.15") << "typing goes through the link the other way";
}

TEST_F(CurrencyEdit, TheSecondaryDisplayShowsTheAmountInTheFinerOfTwoLinkedCurrencies) {
  CurrencySettings euros, francs;
  euros.linked = u"EDT_Francs", euros.secondaryDisplay = 1;
  francs.main = 1, francs.displayed = 1, francs.linked = u"EDT_Euros", francs.secondaryDisplay = 1;
  Open({CurrencyField(u"EDT_Euros", 10, euros), CurrencyField(u"EDT_Francs", 50, francs)});
  CTypedValue value = Amount(u"100");
  edits_[0]->SetValue(&value);
  EXPECT_EQ(edits_[0]->pCurrencyOptions()->SecondaryDisplayText, u"+655.957 F")
      << "centimes of francs are finer than euro cents: the euros are shown in francs";
  EXPECT_EQ(edits_[1]->pCurrencyOptions()->SecondaryDisplayText, u"+655.957 F");
  CTypedValue negative = Amount(u"-1");
  edits_[0]->SetValue(&negative);
  EXPECT_EQ(edits_[0]->pCurrencyOptions()->SecondaryDisplayText, u"-6.55957 F");
  CTypedValue zero = Amount(u"0");
  edits_[0]->SetValue(&zero);
  EXPECT_EQ(edits_[0]->pCurrencyOptions()->SecondaryDisplayText, u"-6.55957 F") << "a zero amount keeps the last text";
  CTypedValue uncomputed;
  // A start value other than the expected 0 proves that the call writes the currency.
  uint16_t currency = 7;
  // Options built on their own name no linked field, so there is no second currency to compare
  // with.
  CCurrencyOptions alone;
  alone.ComputeDisplayedAmount(edits_[0], &uncomputed, &currency);
  EXPECT_EQ(currency, 0) << "without a linked field: the displayed currency and 0";
}

// A link is a name, looked up when it is needed, and it can lead nowhere in three ways: the name
// belongs to a field that is no edit, no field bears it, or the edit has its conversion switched
// off. In each case the value is still stored in the field it was given to and nothing else
// changes.
TEST_F(CurrencyEdit, OnlyAnEditWithCurrencyOptionsOfItsOwnIsKeptInStep) {
  CurrencySettings toPlain, toMissing;
  toPlain.linked = u"FIELD_Plain";
  toMissing.linked = u"EDT_Nowhere";
  Open({CurrencyField(u"EDT_A", 10, toPlain), CurrencyField(u"EDT_B", 50, toMissing)});
  CField* plain = Make<CField>();  // kind 4: a button, once the standard kinds are installed
  plain->SetName(u"FIELD_Plain");
  window_->AddField(plain, CWindowFieldList::kAddRegister);
  EXPECT_EQ(edits_[0]->pCurrencyOptions()->pFindLinkedEdit(edits_[0]), nullptr) << "a field that is no edit";
  EXPECT_EQ(edits_[1]->pCurrencyOptions()->pFindLinkedEdit(edits_[1]), nullptr) << "no such field";
  CTypedValue value = Amount(u"5");
  edits_[0]->SetValue(&value);
  edits_[1]->SetValue(&value);
  EXPECT_EQ(StoredText(edits_[0]), u"5");
  // The link is turned to EDT_A, a real currency edit until the next line clears its switch. EDT_A
  // then keeps 5 although EDT_B receives 7.
  edits_[1]->pCurrencyOptions()->LinkedFieldName = u"EDT_A";
  edits_[0]->bCurrencyConversion = 0;
  CTypedValue other = Amount(u"7");
  edits_[1]->SetValue(&other);
  EXPECT_EQ(StoredText(edits_[0]), u"5") << "the linked edit has no currency options of its own";
  // Gives back the reference the test got from Make.
  plain->nReleaseReference();
}

TEST_F(CurrencyEdit, AnAmountThatDoesNotGiveTheStoredOneBackIsMarked) {
  CurrencySettings mark;
  mark.displayed = 1, mark.mark = 1, mark.rounding = 2;
  Open({CurrencyField(u"EDT_Price", 10, mark)});
  CEdit* edit = edits_[0];
  CTypedValue exact = Amount(u"100");
  edit->SetValue(&exact);
  EXPECT_EQ(Shown(edit), u"655,96") << "655.96 francs give 100.00 euros back";
  CTypedValue inexact = Amount(u"1.234567");
  edit->SetValue(&inexact);
  EXPECT_EQ(Shown(edit), u"~8,10");
}

// An entry's command is 7021 plus the index of its currency, so 7021 is the euro and 7022 the
// franc. Its text is the currency's sign, a space, a tab and the amount in the mask's format. The
// check mark stands on the displayed currency, and sending the command moves the display without
// touching the stored 100.
TEST_F(CurrencyEdit, ThePopupMenuListsTheAmountInEveryCurrencyAndItsCommandChangesTheDisplay) {
  CurrencySettings popup;
  popup.popup = 1;
  Open({CurrencyField(u"EDT_Price", 10, popup)});
  CEdit* edit = edits_[0];
  CTypedValue value = Amount(u"100");
  edit->SetValue(&value);
  CCurrencyOptions* options = edit->pCurrencyOptions();
  const auto menu = ui::Hmenu(options->BuildCurrencyMenu(value, dynamic_cast<CNumberMask*>(edit->pMask())));
  ASSERT_TRUE(menu);
  int32_t withRates = 0;
  const SCurrencyTable* table = pGetCurrencyTable(nullptr);
  // A comparison adds 1 or 0, so this counts the currencies with a rate above zero, the ones
  // expected in the menu.
  for (uint16_t i = 0; i < table->nCount; ++i) withRates += table->pRates[i] > 0;
  ASSERT_EQ(ui::MenuItemCount(menu), withRates) << "currencies without a rate are left out";
  EXPECT_EQ(ui::MenuItemText(menu, 7021, ui::MF_BYCOMMAND), u"\u20AC \t100,00");
  EXPECT_EQ(ui::MenuItemText(menu, 7022, ui::MF_BYCOMMAND), u"F \t655,96");
  EXPECT_EQ(ui::MenuItemState(menu, 7021, ui::MF_BYCOMMAND) & ui::MF_CHECKED, ui::MF_CHECKED);
  EXPECT_EQ(ui::MenuItemState(menu, 7022, ui::MF_BYCOMMAND) & ui::MF_CHECKED, 0u);
  // BuildCurrencyMenu hands the menu over to its caller, so the test destroys it.
  ui::DestroyMenu(menu);
  EXPECT_EQ(edit->OnCommand(7022), 1);
  EXPECT_EQ(options->nDisplayedCurrency, 1);
  EXPECT_EQ(Shown(edit), u"655,96");
  EXPECT_EQ(StoredText(edit), u"100");
  options->bPopupEnabled = 0;
  EXPECT_FALSE(options->ShowCurrencyMenu(uintptr_t(edit->hWnd()), 0, 0, value, nullptr));
}

TEST_F(CurrencyEdit, TheContextMenuOfACurrencyFieldIsItsMenuOfCurrencies) {
  CurrencySettings popup;
  popup.popup = 1;
  Open({CurrencyField(u"EDT_Price", 10, popup)});
  CEdit* edit = edits_[0];
  CTypedValue value = Amount(u"100");
  edit->SetValue(&value);
  // Down twice to the francs, then Enter, while the menu is up.
  for (uint32_t key : {ui::VK_DOWN, ui::VK_DOWN, ui::VK_RETURN}) {
    // The keys are queued before the message is sent, since the menu runs its own loop inside that
    // call and the test gets no turn until it closes. The first Down selects the euros, the second
    // the francs.
    ui::InjectKey(key, true, 0);
    ui::InjectKey(key, false, 0);
  }
  constexpr uint32_t kContextMenu = 0x007B;
  // The last argument packs the screen point of the menu, x in the low word and y in the high one,
  // here 20 and 20.
  ui::SendMessage(edit->hWnd(), kContextMenu, uint32_t(edit->hWnd()), (20 << 16) | 20);
  ui::RunUntilIdle();
  EXPECT_EQ(edit->pCurrencyOptions()->nDisplayedCurrency, 1) << "the chosen currency is displayed";
  EXPECT_EQ(Shown(edit), u"655,96");
}

// The menu lists the amount the field shows: a stored amount of 100 euros
// shown in francs.
TEST_F(CurrencyEdit, TheMenuOfAFieldShowingAnotherCurrencyListsTheAmountItShows) {
  // The stored 100 euros must be the start of every conversion. Taking the shown 655.96 for euros
  // would list about 4302.82 francs instead of 655,96.
  CurrencySettings francs;
  francs.popup = 1, francs.displayed = 1;
  Open({CurrencyField(u"EDT_Price", 10, francs)});
  CEdit* edit = edits_[0];
  CTypedValue value = Amount(u"100");
  edit->SetValue(&value);
  ASSERT_EQ(Shown(edit), u"655,96");
  constexpr uint32_t kInitMenuPopup = 0x0117, kContextMenu = 0x007B;
  std::u16string euros, shown;
  ui::MessageSpy spy;
  // The field builds this menu itself, so the test reads it while it opens: the message carries
  // the menu's handle as its first argument. Returning no value gives no answer of the test's own.
  spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message == kInitMenuPopup) {
      euros = ui::MenuItemText(ui::Hmenu(entry.wParam), 7021, ui::MF_BYCOMMAND);
      shown = ui::MenuItemText(ui::Hmenu(entry.wParam), 7022, ui::MF_BYCOMMAND);
    }
    return std::nullopt;
  });
  spy.Watch(edit->hWnd());
  // Escape is queued first so that the menu closes without a choice and the call below can return.
  ui::InjectKey(ui::VK_ESCAPE, true, 0);
  ui::InjectKey(ui::VK_ESCAPE, false, 0);
  ui::SendMessage(edit->hWnd(), kContextMenu, uint32_t(edit->hWnd()), (20 << 16) | 20);
  ui::RunUntilIdle();
  EXPECT_EQ(euros, u"\u20AC \t100,00");
  EXPECT_EQ(shown, u"F \t655,96");
  EXPECT_EQ(edit->pCurrencyOptions()->nDisplayedCurrency, 1) << "Escape chose nothing";
}

// A currency field offers its currencies also when it names a context menu.
TEST_F(CurrencyEdit, ACurrencyFieldWithANamedContextMenuStillOffersItsCurrencies) {
  CurrencySettings popup;
  popup.popup = 1;
  Open({CurrencyField(u"EDT_Price", 10, popup)});
  CEdit* edit = edits_[0];
  // Names a context menu that this test never creates; choosing the francs by keyboard shows that
  // the currency menu came up all the same.
  edit->pszBaseText9 = u"MENU_Price";
  CTypedValue value = Amount(u"100");
  edit->SetValue(&value);
  for (uint32_t key : {ui::VK_DOWN, ui::VK_DOWN, ui::VK_RETURN}) {
    ui::InjectKey(key, true, 0);
    ui::InjectKey(key, false, 0);
  }
  constexpr uint32_t kContextMenu = 0x007B;
  ui::SendMessage(edit->hWnd(), kContextMenu, uint32_t(edit->hWnd()), (20 << 16) | 20);
  ui::RunUntilIdle();
  EXPECT_EQ(edit->pCurrencyOptions()->nDisplayedCurrency, 1);
  EXPECT_EQ(Shown(edit), u"655,96");
}

// Only a currency field converts currencies: another kind switches it off.
TEST_F(CurrencyEdit, AnotherInputKindSwitchesTheConversionOff) {
  Open({CurrencyField(u"EDT_Price", 10, CurrencySettings{})});
  CEdit* edit = edits_[0];
  constexpr int32_t kCurrencyBit = 0x100;
  // Reads the property afresh on each call, so the same check serves before and after the input
  // kind changes.
  auto bits = [&] {
    CTypedValue out;
    edit->GetProperty65(&out);
    int32_t read = 0;
    out.nGetInt32(&read);
    return read;
  };
  ASSERT_TRUE(bits() & kCurrencyBit);
  CTypedValue text;
  text.SetInt32(CEdit::kText);
  // Changing the kind to text clears the conversion bit and also takes the options away, so
  // callers must test pCurrencyOptions for null after such a change.
  edit->SetProperty61(&text);
  EXPECT_FALSE(bits() & kCurrencyBit);
  EXPECT_EQ(edit->pCurrencyOptions(), nullptr);
  CTypedValue amount;
  // This text is no amount, so it shows unchanged only if neither the conversion nor a number mask
  // still handles it.
  amount.SetString(u"abc");
  edit->SetProperty1(&amount);
  EXPECT_EQ(Shown(edit), u"abc") << "a text field shows its text as it is";
}

}  // namespace
}  // namespace standardtest
