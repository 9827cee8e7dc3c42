#pragma once
// The numbers of the running animations of image fields, given out from a
// process-wide table: from 1, a given-back number taken again first, 0
// never (0 also answers a table that cannot grow). The table is emptied
// when its last number is given back.
#include <cstdint>

uint32_t nAllocateAnimationNumber() noexcept;
// Gives a number back; a number not given out is ignored.
void ReleaseAnimationNumber(uint32_t number) noexcept;
// Frees the table: every number given out is forgotten.
void ResetAnimationNumbers() noexcept;
