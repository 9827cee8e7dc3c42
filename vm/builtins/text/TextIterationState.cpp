/*
 * Keeps the place of each string walk in the call's iteration table, found by key, so that a later
 * call can go on from it.
 */
#include "vm/builtins/text/TextIterationState.h"

#include "vm/builtins/library/VMLibraryObject.h"

SIterationEntry* FindIterState(STextCall& call, uint32_t key) noexcept {
  return pFindIterationEntry(call.stringIterations, call.stringIterationOverflow, key);
}

SIterationEntry* AddIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept {
  return pAddIterationEntry(call.stringIterations, call.stringIterationOverflow, {key, position, flags});
}

void RemoveIterState(STextCall& call, SIterationEntry* entry) noexcept {
  if (!entry) return;
  auto& overflow = call.stringIterationOverflow;
  if (!overflow.empty() && entry >= overflow.data() && entry < overflow.data() + overflow.size()) {
    // Erasing shifts the later overflow entries down by one, so a pointer to one of them held
    // across this call then names another entry.
    overflow.erase(overflow.begin() + (entry - overflow.data()));
    return;
  }
  entry->key = 0;
}

SIterationEntry* ResetIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept {
  SIterationEntry* entry = FindIterState(call, key);
  if (!entry) return AddIterState(call, key, position, flags);
  // Only position and flags change; the entry stays in its slot, so restarting a walk does not
  // grow the table.
  entry->position = position;
  entry->extra = flags;
  return entry;
}
