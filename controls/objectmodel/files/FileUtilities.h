#pragma once
// The control library's own file-system routines: a folder with all its
// missing parents, a new temporary file, and a whole file read into memory.
// None fills an error object: a failure is the false result and the
// system's last error. Paths are device paths.
#include <string>

class CByteBuffer;

// Creates the folder and every missing parent; true when it exists as a
// folder afterwards.
bool bCreateFolderPath(const std::u16string& path, uint32_t unused = 0) noexcept;
// Creates a new empty file "cpt<n>.tmp" in the folder and gives its path.
bool bMakeTempFileName(std::u16string* name, const std::u16string& folder) noexcept;
// The same in the device's temporary folder, created when missing.
bool bMakeTempFile(std::u16string* name) noexcept;
// Reads the whole file into the buffer; the buffer is unchanged when the
// file cannot be opened.
bool bReadWholeFile(CByteBuffer* buffer, const std::u16string& path) noexcept;

// The device's temporary folder.
inline constexpr char16_t kTemporaryFolder[] = u"\\Temp\\";
