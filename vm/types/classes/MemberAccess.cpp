/*
 * Folds access bytes along a member lookup through two fixed tables, one for a step through a base
 * link and one for the member's own flags. A pair outside the tables leaves the incoming access
 * unchanged.
 */
#include "vm/types/classes/MemberAccess.h"

namespace {

constexpr int kUnknown = -1;

// Row and column index of an access byte (its low five bits).
int nAccessIndex(uint8_t access) noexcept {
  switch (access & 0x1F) {
    case 2: return 0;
    case 4: return 1;
    case 8: return 2;
    case 3: return 3;
    case 5: return 4;
    case 9: return 5;
    case 20: return 6;
    case 24: return 7;
    default: return kUnknown;
  }
}

// Rows are indexed by the access so far, columns by the link: 2 through a link of 4 gives 36,
// which is 4 with bit 0x20 set.
constexpr uint8_t kBaseTable[8][3] = {
    {2, 36, 40}, {4, 4, 40}, {4, 4, 4}, {3, 37, 41}, {5, 5, 41}, {5, 5, 5}, {20, 5, 41}, {20, 5, 5},
};

constexpr uint8_t kMemberTable[8][6] = {
    {2, 4, 8, 2, 4, 8}, {2, 2, 8, 2, 2, 8}, {2, 2, 2, 2, 2, 2}, {2, 4, 8, 3, 5, 9},
    {2, 2, 8, 3, 3, 9}, {2, 2, 2, 2, 2, 2}, {2, 2, 8, 2, 3, 9}, {2, 2, 2, 2, 2, 2},
};

constexpr uint8_t kUnreachable = 0x20;

}  // namespace

uint8_t CombineBaseAccess(uint8_t access, uint8_t linkAccess) noexcept {
  if (access & kUnreachable) return access;
  const int row = nAccessIndex(access);
  // Dropping bit 0 lets links 3, 5 and 9 share the columns of 2, 4 and 8.
  const int column = nAccessIndex(uint8_t(linkAccess & ~1u));
  if (row == kUnknown || column == kUnknown || column > 2) return access;
  return kBaseTable[row][column];
}

uint8_t CombineMemberAccess(uint8_t access, uint8_t memberFlags) noexcept {
  if (access & kUnreachable) {
    // Only a static member with bit 0x02 becomes reachable again, and bit 0 survives when both
    // bytes carry it: 37 with 0x43 gives 3.
    if ((memberFlags & 0x02) && (memberFlags & 0x40)) return uint8_t(2 | (memberFlags & access & 1));
    return access;
  }
  const int row = nAccessIndex(access);
  const int column = nAccessIndex(memberFlags);
  if (row == kUnknown || column == kUnknown || column > 5) return access;
  return kMemberTable[row][column];
}
