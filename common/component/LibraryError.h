#pragma once
#include <cstdint>
#include <string>

class CXError;

// The error object a library object holds: a new error of this library with
// one reference taken, released through the error's own operation.
CXError* NewLibraryError() noexcept;
void ReleaseLibraryError(CXError* error, uint32_t flags) noexcept;
// True when the error's level is 1 (no error).
bool LibraryErrorIsClear(const CXError* error) noexcept;

// Puts error 1065 of the virtual machine's table (a component library could
// not be loaded) into the error, with the path, the system message of
// systemError and the detail lines naming the libraries and folders.
void ReportComponentLoadFailure(CXError* error, uint32_t systemError, const std::u16string& path,
                                const std::u16string& fileName, const std::u16string* dllFolder,
                                const std::u16string* exeFolder) noexcept;
