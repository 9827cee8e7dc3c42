#pragma once
// Work that higher layers install to run when the machine's library ends
// (before its services are reset), in the order installed.
using LibraryEndHook = void (*)() noexcept;

// Installs a hook; false when all places are taken.
bool bAddLibraryEndHook(LibraryEndHook pfnHook) noexcept;
// Runs the hooks (TermLibrary).
void RunLibraryEndHooks() noexcept;
