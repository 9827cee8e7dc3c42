#pragma once
// List values of the evaluation stack (code 83, or a stack list): a counted
// run of 32-byte stack entries, each of which may itself be a list. Arrays
// take their shape and elements from them; associative arrays read them as
// [key, value] pairs.
#include <cstdint>

struct CStackEntry;

// Any number of items for bListItems.
constexpr uint32_t kAnyCount = 0xffffffff;

// The items of a list entry; false for other entries or another count than
// nExpected.
bool bListItems(const CStackEntry& entry, const CStackEntry** ppItems, uint32_t nExpected) noexcept;
uint32_t nListItemCount(const CStackEntry& entry) noexcept;
bool bIsList(const CStackEntry& entry) noexcept;

// The indices an entry gives: a stack list one per item, any other entry
// (a value array included: its items are typed values, not stack entries)
// itself; false when a list's items cannot be read.
bool bIndexEntries(const CStackEntry& entry, const CStackEntry** ppIndices, uint32_t* pnCount) noexcept;
