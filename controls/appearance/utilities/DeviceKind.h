#pragma once
// Whether the program runs on a Smartphone rather than a Pocket PC, and
// whether it runs on a device of the standard shell (neither of them).

// False on systems of version 2 or older; a refused platform query counts
// as a Smartphone (they refuse it).
bool bIsSmartphone() noexcept;
// The platform type is neither "PocketPC" nor "Smartphone"; a refused
// platform query counts as a Smartphone.
bool bIsStandardShellDevice() noexcept;
// The windows' test of a standard-shell device: a system of version 3 or
// newer whose platform type, asked with success, is neither "PocketPC" nor
// "Smartphone" (case ignored).
bool bIsGenericCE() noexcept;
// A Pocket PC of version 5.2 or later: the major version at least 5 and the
// minor at least 2, each compared on its own (so 6.0 is not one), and the
// platform type, asked with success, is "PocketPC" (case ignored).
bool bIsPocketPC52() noexcept;
