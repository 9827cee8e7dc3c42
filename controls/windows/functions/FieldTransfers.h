#pragma once
// The transfers between a window's fields and the data items they are
// linked to (a field's link is the item's name, "FILE.ITEM"): every linked
// field of the window whose name the filter gives (all of them for an
// empty filter) reads its value from its item, or writes it there.
#include <string_view>

#include "controls/objectmodel/binding/ItemValues.h"

class CWindow;
class CXError;

// The item values the transfers use (null: none, every linked field then
// fails as an operation that is not supported).
void SetItemValues(IItemValues* values) noexcept;

enum class FieldTransfer { kFromItems, kToItems };
// The first field that fails stops the walk: false, the failure in error.
bool bTransferFields(CWindow& window, std::u16string_view filter, FieldTransfer direction, CXError* error) noexcept;
