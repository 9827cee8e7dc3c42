#pragma once
// The PCL component's own steps at library start and end: the font-link
// object the text lines ask for the code pages of their characters.

// Runs once until the library ends; always answers true.
bool bStartPclLibrary(void* module) noexcept;
// Runs once after a start.
void EndPclLibrary() noexcept;
