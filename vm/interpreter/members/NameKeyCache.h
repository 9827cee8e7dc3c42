#pragma once
// Folded lookup keys of the names that the by-name instructions give, kept
// per thread for the last few names so that a loop over the same member
// folds its name once.
#include "common/text/NameKey.h"

// The key of the name (null: the empty name), valid until the thread's next
// call; null for a name too long to keep.
const CNameKey* pCachedNameKey(const char16_t* pszName) noexcept;
