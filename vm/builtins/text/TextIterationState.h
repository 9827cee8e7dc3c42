#pragma once
// Where an iteration over a string stands between calls: the library
// object's table of (key, position, flags) entries, five inline and the
// rest in its overflow array. These three operations are the table's only
// access.
#include <cstdint>

#include "vm/builtins/text/TextCall.h"

struct SIterationEntry;

// Flag bit 0: a backward iteration; the other bits keep search options.
constexpr int32_t kIterationBackward = 1;
// End marks of the position.
constexpr int32_t kIterationEndForward = -1;
constexpr int32_t kIterationEndBackward = -2;

// The first entry of the key (inline entries first), or null.
SIterationEntry* FindIterState(STextCall& call, uint32_t key) noexcept;
// A new entry: the first free inline one, else appended to the overflow
// array; null when memory runs out. The pointer stays valid until the next
// addition.
SIterationEntry* AddIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept;
// Frees an entry (an inline one gets key 0, an overflow one is removed).
void RemoveIterState(STextCall& call, SIterationEntry* entry) noexcept;
// The entry of the key reset to the position and flags, or added so.
SIterationEntry* ResetIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept;
