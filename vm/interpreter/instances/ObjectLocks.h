#pragma once
// Lock holders made for a caller that keeps them beyond one call: the lock
// of one or two class instances (see CInstanceLock), held until the holder
// is deleted.
#include <memory>

#include "vm/types/instances/InstanceLock.h"

class CInstance;

// Takes a reference on each instance given and enters its critical section,
// the lower address first whichever is given first. Null when both are null
// (or memory runs out). Deleting the holder leaves the sections in the
// order they were entered and drops the references.
std::unique_ptr<CInstanceLock> pNewObjectLock(CInstance* pFirst, CInstance* pSecond) noexcept;
