/*
 * Puts instances on the stack as two words, the instance and then its node, and registers the
 * hooks that release and add counts for codes 37 and 111. SetInstanceEntry adds a count and lets
 * TakeInstanceEntry store it; pEntryInstance reads the words back without adding one.
 */
#include "vm/types/instances/InstanceEntry.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

namespace {

constexpr uint16_t kCodeObject = 37;
constexpr uint16_t kCodeInstance = 111;

void ReleaseEntry(CStackEntry* entry, CExecContext* context) noexcept {
  CInstance::Release(entry->Get<CInstance*>(), 0, nullptr, context);
}

void AddRefEntry(CStackEntry* entry) noexcept {
  if (CInstance* instance = entry->Get<CInstance*>()) instance->AddRef();
}

constexpr SStackObjectKind kInstanceKind{ReleaseEntry, AddRefEntry, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStackObjectKind(kCodeObject, &kInstanceKind),
                                           RegisterStackObjectKind(kCodeInstance, &kInstanceKind), true);

}  // namespace

void SetInstanceEntry(CStackEntry* entry, CInstance* instance, CMemberTable* node, uint16_t code) noexcept {
  if (instance) {
    instance->AddRef();
    TakeInstanceEntry(entry, instance, node, code);
    return;
  }
  CInstance* words[2] = {nullptr, nullptr};
  // A null instance keeps the node as given, with no root put in its place.
  entry->SetRaw(code, words, sizeof words, 0);
  entry->Put(node, sizeof(CInstance*));
}

void TakeInstanceEntry(CStackEntry* entry, CInstance* instance, CMemberTable* node, uint16_t code) noexcept {
  if (!node && instance->pDescription()) node = &instance->pDescription()->MemberTable();
  CInstance* words[2] = {instance, nullptr};
  entry->SetRaw(code, words, sizeof words, 1);
  // The node is written after SetRaw, whose second word would otherwise overwrite it with null.
  entry->Put(node, sizeof(CInstance*));
}

CInstance* pEntryInstance(const CStackEntry& entry, CMemberTable** node) noexcept {
  // For another kind of entry, *node is left untouched.
  if (entry.nKind() != kCodeObject && entry.nKind() != kCodeInstance) return nullptr;
  if (node) *node = entry.Get<CMemberTable*>(sizeof(CInstance*));
  return entry.Get<CInstance*>();
}
