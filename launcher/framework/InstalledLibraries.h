#pragma once
// After a framework install for an application built with its own library
// file names, the standard files of the framework folder are moved to the
// names its library list gives them.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

// The standard file name of a component number; empty for none.
std::u16string StandardComponentFileName(uint32_t component);

// Moves, for every used entry of the block, the standard file of its
// component in the host folder to the entry's name (same extension as the
// standard file). A failed move is tried again every 100 ms for `retryMs`.
void RenameInstalledLibraries(const std::vector<uint8_t>& libraryList, const std::string& hostFolder,
                              uint32_t retryMs);

}  // namespace launcher
