#pragma once
// The transfers between a window's fields and the data items they are
// linked to (a field's link is the item's name, "FILE.ITEM"): every linked
// field of the window whose name the filter gives (all of them for an
// empty filter) reads its value from its item, or writes it there.
#include <string_view>

class CTypedValue;
class CWindow;
class CXError;

// The values of the items, as the database context of the running code
// holds them in the files' current records.
class IItemValues {
 public:
  virtual bool bReadItem(std::u16string_view item, CTypedValue* value, CXError* error) noexcept = 0;
  virtual bool bWriteItem(std::u16string_view item, const CTypedValue& value, CXError* error) noexcept = 0;

 protected:
  ~IItemValues() = default;
};

// The item values the transfers use (null: none, every linked field then
// fails as an operation that is not supported).
void SetItemValues(IItemValues* values) noexcept;

enum class FieldTransfer { kFromItems, kToItems };
// The first field that fails stops the walk: false, the failure in error.
bool bTransferFields(CWindow& window, std::u16string_view filter, FieldTransfer direction, CXError* error) noexcept;
