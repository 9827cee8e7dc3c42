#include "controls/windows/functions/FieldTransfers.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/window/Window.h"

namespace {

IItemValues* gItemValues = nullptr;

constexpr uint32_t kCompareFolded = 3;

bool bSelected(CField& field, std::u16string_view filter) {
  if (filter.empty()) return true;
  const char16_t* name = field.pszGetName();
  return name && nCompareText(name, std::u16string(filter).c_str(), kCompareFolded) == 0;
}

bool bTransfer(CField& field, FieldTransfer direction, CXError* error) noexcept {
  const std::u16string& item = field.Binding.text;
  if (!gItemValues) {
    RaiseControlsError(error, kErrOperationNotSupported, field.pszGetName());
    return false;
  }
  CTypedValue value;
  if (direction == FieldTransfer::kFromItems) {
    if (!gItemValues->bReadItem(item, &value, error)) return false;
    field.SetProperty1(&value);
  } else {
    field.GetProperty1(&value);
    if (!gItemValues->bWriteItem(item, value, error)) return false;
  }
  if (CXError* pending = pTakePendingError()) {
    if (error && !error->bIsError()) error->CopyFrom(*pending);
    pending->Release();
    return false;
  }
  return true;
}

}  // namespace

void SetItemValues(IItemValues* values) noexcept { gItemValues = values; }

bool bTransferFields(CWindow& window, std::u16string_view filter, FieldTransfer direction, CXError* error) noexcept {
  try {
    for (CField* field : window.Fields)
      if (!field->Binding.text.empty() && !field->Binding.formula && bSelected(*field, filter) &&
          !bTransfer(*field, direction, error))
        return false;
  } catch (...) {
    return false;
  }
  return true;
}
