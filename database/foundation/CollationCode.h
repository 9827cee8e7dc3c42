#pragma once
// The engine's current collation code: the character set of the machine's
// text service (service 12), which the run sets; 127, the service's "not
// set", counts as 0. A data file keeps the code of its 8-bit texts in its
// header's user word.
#include <cstdint>

uint32_t nCurrentCollationCode() noexcept;
