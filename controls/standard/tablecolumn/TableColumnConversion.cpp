// A value made fit for a column's cells before it is stored: the cell
// kind decides how it is converted to the column's value type.
#include <algorithm>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/tablecolumn/TableColumn.h"

namespace {

// The text types; 20 is the wide text held by a reference.
constexpr uint8_t kSharedWideText = 20;

bool bStringCode(uint8_t type) {
  return type == kTypeString || type == kSharedWideText || type == kTypeWideChar || type == kTypeOwnWideText;
}

// The edit converts the values of its numeric, currency and duration
// kinds itself.
bool bEditConverts(const CEdit& edit, const CTypedValue& value) {
  return edit.nInputKind == CEdit::kNumeric || edit.nInputKind == CEdit::kCurrency ||
         (edit.nInputKind == CEdit::kDuration && value.nLowType() == kTypeDuration);
}

void ClampReal(CTypedValue* value, double low, double high) {
  if (value->nLowType() != kTypeReal64 || !(low <= high)) return;
  double number = 0;
  std::memcpy(&number, value->pData(), sizeof number);
  number = std::clamp(number, low, high);
  std::memcpy(value->pData(), &number, sizeof number);
}

}  // namespace

bool bIsNumericText(const std::u16string& text) noexcept {
  size_t at = text.find_first_not_of(u' ');
  const size_t end = text.find_last_not_of(u' ') + 1;
  if (at == std::u16string::npos) return false;
  if (text[at] == u'-' || text[at] == u'+') ++at;
  bool digits = false, separator = false;
  for (; at < end; ++at) {
    const char16_t c = text[at];
    if (c >= u'0' && c <= u'9') digits = true;
    else if ((c == u'.' || c == u',') && !separator) separator = true;
    else return false;
  }
  return digits;
}

CTypedValue CTableColumn::ConvertForAssign(const CTypedValue& value) noexcept {
  // An image cell keeps what it is given: its values are images.
  if (cellKind_ == kImageCell) return value;
  return ConvertForCellKind(value, cellKind_);
}

CTypedValue CTableColumn::ConvertForCellKind(const CTypedValue& value, uint32_t cellKind) noexcept {
  const uint16_t target = nValueType();
  const uint8_t type = value.nLowType();
  if (bStringCode(type) && (target == kTypeOwnAnsiText || target == kTypeAnsiString)) return value;
  auto* combo = cellKind == kComboCell ? dynamic_cast<CComboBox*>(cell_) : nullptr;
  if (combo && combo->bRowsHaveKeys) {
    const std::u16string text = TextOf(value);
    if (!text.empty() && !bIsNumericText(text)) {
      CTypedValue kept;
      kept.SetString(text.c_str());
      return kept;
    }
  }
  auto* edit = cellKind == kEditCell ? dynamic_cast<CEdit*>(cell_) : nullptr;
  if (edit && bEditConverts(*edit, value)) return edit->ConvertForAssign(value);
  auto* check = cellKind == kCheckCell ? dynamic_cast<CCheckBox*>(cell_) : nullptr;
  if (cellKind == kDrawnCell || cellKind == kDialogCell || cellKind == kTextCell || (check && check->threeState))
    return value;
  CTypedValue converted(value);
  const int result = converted.nConvert(target, 0, nullptr);
  // Without the machine's conversions the value is kept as given.
  if (result == kResultNotSupported) return value;
  if (IsFailure(result)) {
    // A value the type cannot take: the cell's own reading of it, else
    // an empty one.
    if (edit) return edit->ConvertForAssign(value);
    converted.SetString(u"");
    converted.nConvert(target, 0, nullptr);
    return converted;
  }
  if (check && converted.nLowType() == kTypeBoolean) {
    int32_t on = 0;
    converted.SetBoolean(converted.nGetInt32(&on) == 0 && on != 0);
  }
  if (auto* gauge = cellKind == kGaugeCell ? dynamic_cast<CGauge*>(cell_) : nullptr)
    ClampReal(&converted, gauge->minimum, gauge->maximum);
  return converted;
}
