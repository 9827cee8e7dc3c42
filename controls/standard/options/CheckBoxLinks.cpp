// The check box and its bound item: one option, or options sharing one
// value, take the field's value; several options of their own values each
// take the element of the item of their rank (1 for the first).
#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/binding/ItemValues.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"

bool CCheckBox::bReadLink(IItemValues& values, CXError* error) noexcept {
  if (options_.size() < 2 || !IsMultiValue()) return CField::bReadLink(values, error);
  for (size_t rank = 1; rank <= options_.size(); ++rank) {
    CTypedValue value;
    if (!values.bReadItem(Binding.ItemName(int32_t(rank)), &value, error)) return false;
    options_[rank - 1]->SetProperty1(&value);
  }
  return true;
}

bool CCheckBox::bWriteLink(IItemValues& values, CXError* error) noexcept {
  if (options_.size() < 2 || !IsMultiValue()) return CField::bWriteLink(values, error);
  for (size_t rank = 1; rank <= options_.size(); ++rank) {
    CTypedValue value;
    options_[rank - 1]->GetProperty1(&value);
    Binding.AdaptValueToItem(pApplicationDatabaseContext(), &value);
    if (!values.bWriteItem(Binding.ItemName(int32_t(rank)), value, error)) return false;
  }
  return true;
}
