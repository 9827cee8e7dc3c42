#pragma once
// Class instances on the evaluation stack: an entry of type 37 (or 111)
// holds the instance and the member-table node it is seen through, with one
// count of the instance that clearing the entry gives back.
#include <cstdint>

class CInstance;
class CMemberTable;
struct CStackEntry;

// The entry becomes a counted instance value of the code (37 or 111); a
// null node stands for the instance's own root.
void SetInstanceEntry(CStackEntry* pEntry, CInstance* pInstance, CMemberTable* pNode, uint16_t nCode = 37) noexcept;
// The same with the caller's own count of a non-null instance, which the
// entry takes over (no count is added).
void TakeInstanceEntry(CStackEntry* pEntry, CInstance* pInstance, CMemberTable* pNode, uint16_t nCode = 37) noexcept;
// The instance and node of such an entry; null for any other entry.
CInstance* pEntryInstance(const CStackEntry& entry, CMemberTable** ppNode = nullptr) noexcept;
