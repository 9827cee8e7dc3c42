/*
 * Gives the language a counted handle on one item object of a record variable. The binding holds
 * the object itself and one external reference to it, taken over at creation and given back with
 * the binding's last reference. Reads, writes and property calls hand the object to the context,
 * while value type, key components and storage kind are asked of the object once bCheckResolved
 * has found its item, and are 0 when it is lost.
 */
#include "database/context/RecordItemBinding.h"

#include <atomic>

#include "database/context/DatabaseContext.h"
#include "database/context/ItemBinding.h"
#include "database/context/RecordItemObject.h"
#include "database/descriptions/ItemDescription.h"

namespace {

struct SRecordItemBinding : IDatabaseItemFace {
  CDatabaseContext* context = nullptr;
  // Never counted here: the one external reference that came with the pointer lasts until Release
  // gives it back.
  CRecordItemObject* item = nullptr;
  std::atomic<uint32_t> refs{1};
};

SRecordItemBinding& Binding(IDatabaseItemFace* self) noexcept { return *static_cast<SRecordItemBinding*>(self); }

void AddRef(IDatabaseItemFace* self) { Binding(self).refs.fetch_add(1); }
void Release(IDatabaseItemFace* self) {
  SRecordItemBinding& binding = Binding(self);
  if (binding.refs.fetch_sub(1) != 1) return;
  // The item may be destroyed by this call, and its record released with it, so nothing may use
  // binding.item afterwards.
  binding.item->ReleaseExternal();
  delete &binding;
}
uint32_t nRead(IDatabaseItemFace* self, CTypedValue* out, int32_t element) {
  SRecordItemBinding& binding = Binding(self);
  return out && binding.context->GetRecordItemValue(out, *binding.item, element) ? 1 : 0;
}
uint32_t nWrite(IDatabaseItemFace* self, const CTypedValue* value, int32_t element) {
  SRecordItemBinding& binding = Binding(self);
  return value && binding.context->SetRecordItemValue(*binding.item, element, *value) ? 1 : 0;
}
// Asked of the description on each call, so the answer follows the item when the record changes
// description.
uint32_t nValueType(IDatabaseItemFace* self) {
  CRecordItemObject& item = *Binding(self).item;
  return item.bCheckResolved() ? item.Item().nValueType() : 0;
}

uint32_t nKeyComponents(IDatabaseItemFace* self, SKeyComponentFace* parts, uint32_t room) {
  CRecordItemObject& item = *Binding(self).item;
  return item.bCheckResolved() ? nDescribeKeyComponents(item.Item(), parts, room) : 0;
}

// Not a pure query: bCheckResolved may search the item again by name and store a new index in it.
uint32_t bStillAvailable(IDatabaseItemFace* self) { return Binding(self).item->bCheckResolved() ? 1 : 0; }
uint32_t nStorageKind(IDatabaseItemFace* self) {
  CRecordItemObject& item = *Binding(self).item;
  return item.bCheckResolved() ? nStorageKindOfItem(item.Item()) : 0;
}
uint32_t nReadProperty(IDatabaseItemFace* self, CTypedValue* out, int32_t element, int32_t property) {
  SRecordItemBinding& binding = Binding(self);
  return binding.context->GetRecordItemProperty(out, *binding.item, element, property) ? 1 : 0;
}
uint32_t nWriteProperty(IDatabaseItemFace* self, const CTypedValue* value, int32_t element, int32_t property) {
  SRecordItemBinding& binding = Binding(self);
  return value && binding.context->SetRecordItemProperty(*binding.item, element, property, *value) ? 1 : 0;
}

constexpr SDatabaseItemOperations kOperations = {AddRef,          Release,      nRead,         nWrite,
                                                 nValueType,      nKeyComponents, bStillAvailable, nStorageKind,
                                                 nReadProperty,   nWriteProperty};

}  // namespace

// No AddRef on the item: the caller's external reference passes to the binding, and the caller
// must not release it as well.
IDatabaseItemFace* pNewRecordItemBinding(CDatabaseContext& context, CRecordItemObject* item) {
  auto* binding = new SRecordItemBinding;
  binding->pOperations = &kOperations;
  binding->context = &context;
  binding->item = item;
  return binding;
}

CRecordItemObject* pRecordItemOfBinding(const IDatabaseItemFace* binding) noexcept {
  // Only faces carrying this table have the SRecordItemBinding layout, so the comparison has to
  // come before the cast.
  if (!binding || binding->pOperations != &kOperations) return nullptr;
  return static_cast<const SRecordItemBinding*>(binding)->item;
}
