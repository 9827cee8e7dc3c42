/*
 * Gives the language a counted handle on a data file's item and answers its calls by name. A
 * binding holds its own copies of the file and item names and passes them to the context on each
 * read, write or property call, while key components and storage kind are taken from the file's
 * description at that moment. Calls arrive through the kOperations table, whose address also tells
 * these bindings from other item faces.
 */
#include "database/context/ItemBinding.h"

#include <atomic>
#include <new>

#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/SourceItem.h"

namespace {

struct SItemBinding : IDatabaseItemFace {
  CDatabaseContext* context = nullptr;
  std::u16string file;
  std::u16string item;
  // Set once at creation and returned as it is by nValueType, with no new look at the description.
  uint32_t valueType = 0;
  // Starts at 1 for the caller of pNewItemBinding, who therefore releases without adding a
  // reference first.
  std::atomic<uint32_t> refs{1};
};

// The downcast holds because kOperations is installed only on faces that pNewItemBinding makes.
SItemBinding& Binding(IDatabaseItemFace* self) noexcept { return *static_cast<SItemBinding*>(self); }

void AddRef(IDatabaseItemFace* self) { Binding(self).refs.fetch_add(1); }
void Release(IDatabaseItemFace* self) {
  // fetch_sub gives the count before the subtraction, so 1 means this was the last reference.
  if (Binding(self).refs.fetch_sub(1) == 1) delete &Binding(self);
}
uint32_t nRead(IDatabaseItemFace* self, CTypedValue* out, int32_t element) {
  SItemBinding& binding = Binding(self);
  return out && binding.context->GetNamedItemValue(out, binding.file, binding.item, element) ? 1 : 0;
}
uint32_t nWrite(IDatabaseItemFace* self, const CTypedValue* value, int32_t element) {
  SItemBinding& binding = Binding(self);
  return value && binding.context->SetNamedItemValue(binding.file, binding.item, element, *value) ? 1 : 0;
}
uint32_t nValueType(IDatabaseItemFace* self) { return Binding(self).valueType; }
// The item as the file's description of the moment has it; 0 when the
// file or the item cannot be found.
template <class Answer>
uint32_t nOfDescription(SItemBinding& binding, Answer answer) {
  // Any exception from opening the source or from the answer ends here as 0, so a caller can't
  // tell a failure from an item that has nothing to report.
  try {
    // The cast gives null for a source that isn't a file source, which is answered like a missing
    // file.
    const auto* source = dynamic_cast<const CFileDataSource*>(
        binding.context->pGetOperationSource(binding.file, kNeedRead, false, u""));
    if (!source) return 0;
    const CItemDescription* item = source->pFindItemWithValue(binding.item).pGetDescription();
    return item ? answer(*item) : 0;
  } catch (...) {
    return 0;
  }
}
uint32_t nKeyComponents(IDatabaseItemFace* self, SKeyComponentFace* parts, uint32_t room) {
  return nOfDescription(Binding(self), [&](const CItemDescription& item) {
    return nDescribeKeyComponents(item, parts, room);
  });
}

uint32_t bStillAvailable(IDatabaseItemFace* self) {
  SItemBinding& binding = Binding(self);
  return binding.context->bIsItemOfFile(binding.file, binding.item) ? 1 : 0;
}
uint32_t nStorageKind(IDatabaseItemFace* self) {
  return nOfDescription(Binding(self), [](const CItemDescription& item) { return nStorageKindOfItem(item); });
}
uint32_t nReadProperty(IDatabaseItemFace* self, CTypedValue* out, int32_t element, int32_t property) {
  SItemBinding& binding = Binding(self);
  return binding.context->GetNamedItemProperty(out, binding.file, binding.item, element, property) ? 1 : 0;
}
uint32_t nWriteProperty(IDatabaseItemFace* self, const CTypedValue* value, int32_t element, int32_t property) {
  SItemBinding& binding = Binding(self);
  return value && binding.context->SetNamedItemProperty(binding.file, binding.item, element, property, *value) ? 1 : 0;
}

// The entries are matched to the table's fields by position, so their order must follow
// SDatabaseItemOperations.
constexpr SDatabaseItemOperations kOperations = {AddRef,          Release,      nRead,         nWrite,
                                                 nValueType,      nKeyComponents, bStillAvailable, nStorageKind,
                                                 nReadProperty,   nWriteProperty};

}  // namespace

uint32_t nStorageKindOfItem(const CItemDescription& item) noexcept {
  switch (const uint32_t type = item.nItemType()) {
    case kItemStorageTime: case kItemStorageDate: case kItemStorageDateTime: case kItemStorageDuration: return type;
    default: return 0;
  }
}

// Returns how many components there are, not how many were written: with three components and room
// for 2, two are filled and the answer is 3. A null parts array just counts, so a caller can ask
// for the size first.
uint32_t nDescribeKeyComponents(const CItemDescription& item, SKeyComponentFace* parts, uint32_t room) noexcept {
  if (!item.bIsComposite()) return 0;
  uint32_t count = 0;
  for (const SKeyComponent& part : item.Components()) {
    // Components without an item are neither written nor counted, so the entries filled stay
    // contiguous.
    if (!part.item) continue;
    if (parts && count < room) parts[count] = {part.item->nValueType(), part.length};
    ++count;
  }
  return count;
}

IDatabaseItemFace* pNewItemBinding(CDatabaseContext& context, const std::u16string& file, const std::u16string& item,
                                   uint32_t valueType) {
  auto* binding = new SItemBinding;
  binding->pOperations = &kOperations;
  binding->context = &context;
  binding->file = file;
  binding->item = item;
  binding->valueType = valueType;
  return binding;
}

bool bFileItemOfBinding(const IDatabaseItemFace* binding, std::u16string* file, std::u16string* item) {
  // The table's address serves as the type tag, and it must be compared before the cast below; on
  // false the two output strings are left untouched.
  if (!binding || binding->pOperations != &kOperations) return false;
  const auto& named = *static_cast<const SItemBinding*>(binding);
  *file = named.file;
  *item = named.item;
  return true;
}
