#pragma once
// The context's holders of values attached to data blocks: the blocks are
// the ones the native-call layer knows, so that layer installs the maker
// at library start; until then no block is known and no holder is made.
#include <cstdint>

class IValueInterface;

// Makes a holder of the value attached to the block and answers its second
// interface (the block keeps the holder's one reference); null when the
// block is no known block or already holds one.
using ObjectHolderMaker = IValueInterface* (*)(uintptr_t nValue, void* pBlock) noexcept;
void SetObjectHolderMaker(ObjectHolderMaker pfnMaker) noexcept;
