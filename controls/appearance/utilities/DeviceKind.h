#pragma once
// Whether the program runs on a Smartphone rather than a Pocket PC.

// False on systems of version 2 or older; a refused platform query counts
// as a Smartphone (they refuse it).
bool bIsSmartphone() noexcept;
