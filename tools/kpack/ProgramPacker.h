#pragma once
// Makes an application program: a copy of the launcher image followed by the
// project's container, external-library block and splash image, then the
// resources (the application record, the library list, the data folder)
// behind their directory and trailer.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kpack/ProjectFolder.h"

namespace kpack {

// Bytes of the data-folder resource (a UTF-16 text padded with zeros).
inline constexpr uint32_t kFolderResourceBytes = 1056;

std::vector<uint8_t> PackProgram(const std::vector<uint8_t>& launcherImage, const Project& project);

// Writes the program (executable) and, when the project has settings, the
// settings file beside it; false with a message.
bool bWriteProgram(const std::string& launcherPath, const Project& project, const std::string& outputPath,
                   std::string* error);

}  // namespace kpack
