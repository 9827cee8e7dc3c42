#pragma once
// The virtual machine's record of positions in compiled code where
// something was reported once: keys {code, code block, line}, shared by
// every context: the machine's reported-warning set (while no machine
// object exists, a set of its own).
#include <cstdint>

// True when the key is not in the record yet; it is added when bRecord is
// set.
bool bFirstAtPosition(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept;
// Installs the record as the interpreter's (at library start).
void InstallPositionRecord() noexcept;
