#pragma once
// Copies of stack slots kept past the frame they came from (bound calls):
// each copy holds its own references and its own texts.
#include "vm/types/state/StackEntry.h"

// As CStackEntry::Duplicate, and a borrowed text or object (the source
// does not own it) is copied or referenced as the copy's own. False when
// the copy does not hold the whole value (a kind that cannot be shared, no
// memory); the caller clears it.
bool bDuplicateOwned(CStackEntry& copy, const CStackEntry& source) noexcept;
