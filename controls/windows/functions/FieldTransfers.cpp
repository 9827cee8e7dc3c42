#include "controls/windows/functions/FieldTransfers.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/window/Window.h"

namespace {

IItemValues* gItemValues = nullptr;

// The bound item's name, "FILE.ITEM" with its element index: the links a
// binding text carries after it name other items.
std::u16string BoundItem(const CFieldBinding& binding) {
  if (binding.pszItem.empty()) return binding.text;
  std::u16string item = binding.pszFile + u'.' + binding.pszItem;
  if (binding.nIndex != CFieldBinding::kNoIndex) {
    const std::string index = std::to_string(binding.nIndex);
    item += u'[' + std::u16string(index.begin(), index.end()) + u']';
  }
  return item;
}

// A composite key read is shown as the texts of its components.
void ShowKeyAsText(const CFieldBinding& binding, CTypedValue* value) {
  std::u16string text;
  if (value->nLowType() == kTypeBuffer && binding.bKeyText(pApplicationDatabaseContext(), *value, &text))
    value->SetString(text.c_str());
}

bool bTransfer(CField& field, FieldTransfer direction, CXError* error) {
  const std::u16string item = BoundItem(field.Binding);
  if (!gItemValues) {
    RaiseControlsError(error, kErrOperationNotSupported, field.pszGetName());
    return false;
  }
  CTypedValue value;
  if (direction == FieldTransfer::kFromItems) {
    if (!gItemValues->bReadItem(item, &value, error)) return false;
    ShowKeyAsText(field.Binding, &value);
    field.SetProperty1(&value);
  } else {
    field.GetProperty1(&value);
    field.Binding.AdaptValueToItem(pApplicationDatabaseContext(), &value);
    if (!gItemValues->bWriteItem(item, value, error)) return false;
  }
  return !bTakePendingErrorInto(error);
}

}  // namespace

void SetItemValues(IItemValues* values) noexcept { gItemValues = values; }

bool bTransferFields(CWindow& window, std::u16string_view filter, FieldTransfer direction, CXError* error) noexcept {
  return window.bForEachMatchingField(filter, [direction, error](CField& field) {
    return field.Binding.text.empty() || field.Binding.formula || bTransfer(field, direction, error);
  });
}
