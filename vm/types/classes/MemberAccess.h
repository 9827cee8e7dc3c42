#pragma once
// Combination of access levels along a member lookup. Access bytes are 2
// (widest), 4 and 8, their variants 3, 5 and 9, and 20 and 24; bit 5 (0x20)
// of a result marks a member that is not reachable through a base.
#include <cstdint>

// The access of a member reached through a base link of the given access.
uint8_t CombineBaseAccess(uint8_t nAccess, uint8_t nLinkAccess) noexcept;
// The access of a member with the given flags, reached with nAccess.
uint8_t CombineMemberAccess(uint8_t nAccess, uint8_t nMemberFlags) noexcept;
