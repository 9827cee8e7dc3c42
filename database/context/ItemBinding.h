#pragma once
// The binding of one item of a data file that the context hands out to
// the language: it names the item by its file's logical name and the
// item's name, and reads and writes it through the context's item-value
// operations, so every access goes through the context's frame and finds
// the item of that name in the file's description of the moment.
#include "common/component/DatabaseItemFace.h"

#include <string>

class CDatabaseContext;

// A new binding (one reference); the context is not counted: the machine
// gives back its bindings before it gives back the context.
IDatabaseItemFace* pNewItemBinding(CDatabaseContext& context, const std::u16string& file, const std::u16string& item,
                                   uint32_t valueType);
// The file and item a binding of a data file's item names; false for any
// other binding.
bool bFileItemOfBinding(const IDatabaseItemFace* binding, std::u16string* file, std::u16string* item);

class CItemDescription;
// The components of a composite key item as the item faces give them.
uint32_t nDescribeKeyComponents(const CItemDescription& item, SKeyComponentFace* parts, uint32_t room) noexcept;
// The storage kind of an item: its item type for the dates, times,
// date-times and durations, 0 for the other items.
uint32_t nStorageKindOfItem(const CItemDescription& item) noexcept;
