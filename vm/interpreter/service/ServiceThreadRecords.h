#pragma once
// The service operations handed on to the thread record of the context:
// its operation 16 with a value of the code, and its operation 22 with the
// number of the asking operation and a slot of the stack.
#include <cstdint>

class CExecContext;

// 8: while the code's directives run, operation 16 with (0, value, 0, 0, 2).
void ThreadRecordValue(CExecContext* p) noexcept;
// 77 to 80: operation 22 fills the free slot, which is pushed (empty when
// the record gives nothing); 81: operation 22 reads the top slot.
void ThreadRecordSlot(CExecContext* p, uint8_t nOperation) noexcept;
