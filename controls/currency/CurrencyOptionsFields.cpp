// The currency options' work on their edit field: the popup menu, the
// linked field, the secondary display and the approximation mark.
#include <cmath>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/currency/CurrencyRounding.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kElementKind = 4;

// The field's value as a currency value (null when it is none).
CTypedValue FieldAmount(CEdit* field) {
  CTypedValue value;
  field->GetValue(&value);
  return CurrencyValueOf(value);
}

// Rate × 10 to the power of the mask's decimals (two more for a percentage).
double Resolution(int32_t rate, CEdit* field) {
  // Without a number mask the decimals count as zero and the rate stands alone. A rate of 2000000
  // with two decimals gives 200000000; a percentage mask makes that 100 times larger.
  auto* mask = dynamic_cast<CNumberMask*>(field->pMask());
  const int32_t decimals = mask ? mask->DecimalCount() + (mask->bIsPercent() ? 2 : 0) : 0;
  return double(rate) * std::pow(10.0, decimals);
}

// The table (or tree table) whose column edits its cells with the field.
CTableColumn* pColumnOfCell(CField* field) {
  if (!field->hWnd()) return nullptr;
  CField* parent = pFieldFromHwnd(ui::ParentOf(field->hWnd()));
  const uint32_t type = parent ? parent->nGetControlType() : 0;
  auto* table = type == CTable::kControlType || type == CHierarchicalTable::kControlType
                    ? dynamic_cast<CTable*>(parent)
                    : nullptr;
  // A missing table ends the loop before its first pass. The cell is matched by pointer, so an
  // edit that is no column's cell gives null.
  for (int32_t c = 0; table && c < table->nColumnCount(); ++c)
    if (table->pGetColumn(c)->pCell() == field) return table->pGetColumn(c);
  return nullptr;
}

bool bIsZero(const SDecimal& amount) {
  for (uint16_t word : amount.w)
    if (word) return false;
  return true;
}

}  // namespace

// The value is taken to be in the displayed currency, and each item shows it converted to one
// currency of the table. The caller owns the returned menu and must destroy it, as
// ShowCurrencyMenu does.
uintptr_t CCurrencyOptions::BuildCurrencyMenu(const CTypedValue& value, CNumberMask* maskSource) const noexcept {
  SDecimal amount{};
  bReadAmount(value, &amount);
  const ui::Hmenu menu = ui::CreatePopupMenu();
  if (!menu) return 0;
  std::u16string text;
  if (maskSource) maskSource->GetMaskText(&text);
  // The amounts are formatted with a local mask made from the source's text without its dollar
  // signs and given the same separators, so the field's own mask is not altered.
  std::erase(text, u'$');
  CNumberMask mask(text);
  if (maskSource) mask.chThousands = maskSource->chThousands, mask.chDecimal = maskSource->chDecimal;
  const int32_t shown = Table.nRate(nDisplayedCurrency, true);
  for (uint16_t i = 0; i < Table.nCount(); ++i) {
    SDecimal converted;
    // A currency without a usable rate is left out, yet the command number keeps the table index:
    // with index 1 skipped, index 2 is still kFirstMenuCommand + 2.
    if (!bConvertBetweenRates(amount, shown, Table.nRate(i, true), &converted)) continue;
    RoundDecimalValue(&converted, mask.DecimalCount());
    const std::u16string item = Table.Name(i, true) + u" \t" + AmountText(converted, mask);
    ui::AppendMenuItem(menu, ui::MF_STRING, kFirstMenuCommand + i, item.c_str());
  }
  ui::CheckMenuItem(menu, kFirstMenuCommand + Table.nResolve(nDisplayedCurrency, true),
                    ui::MF_BYCOMMAND | ui::MF_CHECKED);
  return uintptr_t(menu);
}

bool CCurrencyOptions::ShowCurrencyMenu(uintptr_t window, int32_t x, int32_t y, const CTypedValue& value,
                                        CNumberMask* maskSource) noexcept {
  if (!bPopupEnabled) return false;
  const auto menu = ui::Hmenu(BuildCurrencyMenu(value, maskSource));
  if (!menu) return false;
  // Tracking returns once the menu has closed, so it can be destroyed right after. The choice
  // reaches the window as a command message; the true returned below does not tell whether an item
  // was chosen.
  ui::TrackPopupMenu(menu, ui::TPM_LEFTBUTTON, x, y, ui::Hwnd(window));
  ui::DestroyMenu(menu);
  return true;
}

void CCurrencyOptions::OnValueChanged(const CTypedValue& value, CEdit* field, std::u16string* visited) noexcept {
  if (bSecondaryTextEnabled) FormatSecondaryAmount(value, &field->SecondaryText);
  // The linked field is updated before the display, because ComputeDisplayedAmount reads the
  // amounts of both fields.
  UpdateLinkedField(field, value, visited);
  UpdateSecondaryDisplay(field, false);
}

CEdit* CCurrencyOptions::pFindLinkedEdit(CField* field) const noexcept {
  if (LinkedFieldName.empty() || !field->pContainer) return nullptr;
  CField* element = field->pContainer->pFindElement(LinkedFieldName.c_str(), kElementKind);
  return element && element->nGetControlType() == CEdit::kControlType ? static_cast<CEdit*>(element) : nullptr;
}

void CCurrencyOptions::UpdateLinkedField(CEdit* field, const CTypedValue& value, std::u16string* visited) noexcept {
  if (LinkedFieldName.empty()) return;
  // An edit serving as a column's cell never goes on to the linked edit below: it writes to its
  // column, and only while the table has a caret row.
  if (CTableColumn* column = pColumnOfCell(field)) {
    if (column->pTable()->nCaretRow() >= 0) UpdateLinkedColumn(column, value, visited);
    return;
  }
  CEdit* linked = pFindLinkedEdit(field);
  SDecimal amount;
  if (!linked || !bReadAmount(value, &amount)) return;
  std::u16string own;
  if (!bVisit(field->pszGetName(), linked->pszGetName(), visited, &own)) return;
  // The first field of a chain starts the list in its own local string. The nested calls share it
  // by pointer, which stays valid because they return before this one does.
  std::u16string* list = visited ? visited : &own;
  CCurrencyOptions* other = linked->pCurrencyOptions();
  if (!other) return;
  CTypedValue converted;
  ConvertAmount(value, nMainCurrency, &converted, other->nMainCurrency, true);
  if (other->nRounding != kNoRounding) RoundCurrencyValue(&converted, other->nRounding);
  // Tested before the write, so a null or out-of-range result leaves the linked field's present
  // value alone.
  if (converted.bIsNull() || linked->bIsOutOfRange(&converted)) return;
  // The flag covers SetValue alone. The change then goes on through the explicit OnValueChanged,
  // which hands over the visited list so that fields linked in a ring do not update each other
  // without end.
  other->bInLinkedUpdate = true;
  linked->SetValue(&converted);
  other->bInLinkedUpdate = false;
  other->OnValueChanged(converted, linked, list);
}

// The column takes the amount as its decimal text; its cell, this field,
// does not run the change again.
void CCurrencyOptions::UpdateLinkedColumn(CTableColumn* column, const CTypedValue& value,
                                          std::u16string* visited) noexcept {
  const CTypedValue amount = CurrencyValueOf(value);
  std::u16string own;
  if (!bVisit(column->Name(), LinkedFieldName, visited, &own)) return;
  SDecimal decimal;
  CTypedValue text;
  char16_t digits[kDecimalTextSize];
  text.SetString(bReadAmount(amount, &decimal) ? FormatDecimalText(digits, decimal) : u"");
  bInLinkedUpdate = true;
  column->SetProperty1(&text);
  bInLinkedUpdate = false;
}

void CCurrencyOptions::ComputeDisplayedAmount(CEdit* field, CTypedValue* out, uint16_t* currency) const noexcept {
  // Zero in this field's own currency is the answer when there is no linked edit or the conversion
  // fails; UpdateSecondaryDisplay makes no text from it.
  SetCurrencyAmount(out, SDecimal{});
  *currency = nDisplayedCurrency;
  CEdit* linked = pFindLinkedEdit(field);
  if (!linked) return;
  const CCurrencyOptions* other = linked->pCurrencyOptions();
  int32_t own = Table.nRate(nDisplayedCurrency, true), theirs = other ? Table.nRate(other->nDisplayedCurrency, true) : 0;
  // The linked field's amount in this field's currency, or this field's
  // amount in the linked one's when that one is finer.
  CTypedValue first = FieldAmount(linked), second = FieldAmount(field);
  // With rates of 1000000 here and 2000000 there and two decimals on both, 200000000 exceeds
  // 100000000, so the roles swap: an amount of 10 here becomes 20 in the linked currency. Equal
  // resolutions keep this field's currency.
  if (other && Resolution(theirs, linked) > Resolution(own, field)) {
    std::swap(first, second);
    std::swap(own, theirs);
    *currency = other->nDisplayedCurrency;
  }
  SDecimal amount, converted;
  if (bReadAmount(first, &amount) && bConvertBetweenRates(amount, theirs, own, &converted)) SetCurrencyAmount(out, converted);
}

void CCurrencyOptions::UpdateSecondaryDisplay(CEdit* field, bool) noexcept {
  if (!bSecondaryDisplayEnabled || !field->hWnd()) return;
  CTypedValue shown;
  uint16_t currency = 0;
  ComputeDisplayedAmount(field, &shown, &currency);
  SDecimal amount;
  std::u16string text;
  if (bReadAmount(shown, &amount) && !bIsZero(amount)) {
    char16_t digits[kDecimalTextSize];
    const std::u16string number = FormatDecimalText(digits, amount);
    text = (number[0] == u'-' ? u"" : u"+") + number + u" " + Table.Name(currency, true);
  }
  // An empty text does not replace an earlier one: after a zero amount the previous text stays and
  // is sent to the status bar again.
  if (!text.empty() || SecondaryDisplayText.empty()) SecondaryDisplayText = text;
  auto* window = dynamic_cast<CWindow*>(field->pWindow);
  if (!window || !window->bStatusBar) return;
  // The window's status bar is the display: its gauge mode ends, the
  // platform bar comes back and shows the text at once.
  window->SetStatusText(SecondaryDisplayText, false);
}

// The shown value is converted back to the main currency, rounded and compared with the stored
// amount; any difference earns the mark. With a main rate of 3000000, a displayed rate of 1000000
// and rounding to two decimals, 1.00 shown as 0.33 comes back as 0.99 and is marked.
void CCurrencyOptions::MarkApproximation(CEdit* field, const CTypedValue& value, std::u16string* text) const noexcept {
  if (!bApproximationMarkEnabled) return;
  CTypedValue back;
  ConvertAmount(value, nDisplayedCurrency, &back, nMainCurrency, true);
  if (nRounding != kNoRounding) RoundCurrencyValue(&back, nRounding);
  SDecimal returned, stored;
  if (bReadAmount(back, &returned) && bReadAmount(FieldAmount(field), &stored) &&
      std::memcmp(&returned, &stored, sizeof stored) != 0)
    text->insert(0, u"~");
}
