#pragma once
// An inline structure slot (36) views its data in place. When that data is
// a member of a counted object (a class instance or a counted structure),
// the slot keeps one count of that object in its second and third words:
// clearing the slot gives it back, copying the slot takes another, so the
// data stays where the slot points for as long as the slot lives.
struct CObjectRef;
struct CStackEntry;

// Makes the inline structure slot keep the owner of its data (a class
// instance, kind 21, or a counted structure, kind 12; any other owner is
// not kept).
void KeepStructureSlotOwner(CStackEntry* pSlot, const CObjectRef& owner) noexcept;
// Whether the inline structure slot keeps the object its data lives in.
bool bStructureSlotKeepsOwner(const CStackEntry& slot) noexcept;
