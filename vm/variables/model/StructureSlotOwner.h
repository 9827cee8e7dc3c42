#pragma once
// An inline structure slot (36) views its data in place. When that data is
// a member of a counted object (a class instance or a counted structure),
// the slot keeps one count of that object in its second and third words;
// when it is viewed through a structure reference (whose block may move or
// go), the slot keeps a reference of its own on the data there instead.
// Clearing the slot gives the count back, copying the slot takes another.
class CStructRef;
struct CObjectRef;
struct CStackEntry;

// Makes the inline structure slot keep the owner of its data (a class
// instance, kind 21, or a counted structure, kind 12; any other owner is
// not kept).
void KeepStructureSlotOwner(CStackEntry* pSlot, const CObjectRef& owner) noexcept;
// Makes the inline structure slot keep a structure reference on its data
// (seen through the slot's description); false when no memory is left.
bool bKeepStructureSlotReference(CStackEntry* pSlot) noexcept;
// Makes an inline structure slot over data inside the outer slot's data
// keep what the outer one keeps: its owner, or a reference of its own on
// the data when the outer slot is a structure reference or keeps one. False
// when no memory is left.
bool bKeepAsOuterSlot(CStackEntry* pSlot, const CStackEntry& outer) noexcept;
// Whether the inline structure slot keeps the object its data lives in, or
// a reference on its data.
bool bStructureSlotKeepsOwner(const CStackEntry& slot) noexcept;
// The reference the inline structure slot keeps on its data, through which
// the data is found once it has moved; null when it keeps none.
CStructRef* pStructureSlotReference(const CStackEntry& slot) noexcept;
// Where the inline structure slot's data is now: through the reference it
// keeps, else where the slot points.
void* pStructureSlotData(const CStackEntry& slot) noexcept;
