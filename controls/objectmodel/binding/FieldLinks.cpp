// A field's value and its bound item: read from the item into the field's
// value (a composite key shown as the texts of its components, a null item
// as a null-marked value), and written back as the item takes it (a
// null-marked value making the item null).
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/binding/ItemValues.h"
#include "controls/objectmodel/fields/Field.h"

std::u16string CFieldBinding::ItemName(int32_t index) const {
  if (pszItem.empty()) return text;
  std::u16string item = pszFile + u'.' + pszItem;
  if (index != kNoIndex) {
    const std::string digits = std::to_string(index);
    item += u'[' + std::u16string(digits.begin(), digits.end()) + u']';
  }
  return item;
}

bool CField::bReadLink(IItemValues& values, CXError* error) noexcept {
  CTypedValue value;
  if (!values.bReadItem(Binding.ItemName(Binding.nIndex), &value, error)) return false;
  IDatabaseContextFace* context = pApplicationDatabaseContext();
  if (Binding.bItemIsNull(context)) value.SetMarkerBits(kTypeMarkerBit);
  std::u16string key;
  if (Binding.bHasLink()) Binding.bPassThroughLinks(context, &value);
  else if (value.nLowType() == kTypeBuffer && Binding.bKeyText(context, value, &key))
    value.SetString(key.c_str());
  AssignValue(&value);
  return true;
}

bool CField::bWriteLink(IItemValues& values, CXError* error) noexcept {
  if (Binding.bHasLink()) return true;
  CTypedValue value;
  GetProperty1(&value);
  IDatabaseContextFace* context = pApplicationDatabaseContext();
  Binding.AdaptValueToItem(context, &value);
  if (!values.bWriteItem(Binding.ItemName(Binding.nIndex), value, error)) return false;
  if (!(value.nType() & kTypeMarkerBit) || Binding.bMarkItemNull(context)) return true;
  CopyContextError(context, error);
  return false;
}
