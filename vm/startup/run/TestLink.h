#pragma once
// The request the development environment leaves for a test or debugging
// run: its link request syntax and the folder check of what it names.
#include <cstddef>
#include <cstdint>
#include <string>

// Answers of ParseLinkRequest.
enum : int32_t { kLinkRefused = 0, kLinkPlain = 1, kLinkDebugger = 2 };

// ":" and the launch block's name, or "_DBG:" debugger name "," number ":"
// and the launch block's name.
int32_t ParseLinkRequest(const std::u16string& text, std::u16string* blockName, std::u16string* debuggerName,
                         int32_t* number);

// The UTF-16 text at the start of the bytes, up to its terminator or the
// last whole character.
std::u16string WideTextOfBytes(const uint8_t* data, size_t size);

// Whether the folder lies inside the framework folder (both device paths;
// ".." resolved, case ignored).
bool bFolderInsideFramework(const std::u16string& folder, const std::u16string& framework);
