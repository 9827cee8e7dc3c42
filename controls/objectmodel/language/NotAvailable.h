#pragma once
// The library-wide not-available flag: a property operation that the
// object's class does not implement raises it; the dispatch clears it before
// the call and tests it after. Dispatches run on the user-interface thread.

void RaiseNotAvailable() noexcept;
void ClearNotAvailable() noexcept;
bool bNotAvailable() noexcept;
