#pragma once
// The window opening's view of the control library that the machine loads
// as component 1, installed at library start and removed at its end.
void InstallControlWindowLibrary() noexcept;
// Removes it when it is the one installed.
void RemoveControlWindowLibrary() noexcept;
