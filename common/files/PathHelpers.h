#pragma once
// Wide-character device paths: splitting, building, absolute and relative
// forms. Paths have at most 260 characters; output buffers hold 261 (the
// terminator included) unless said otherwise. Backslash and slash are both
// separators where said.
#include <cstdint>
#include <string>

inline constexpr uint32_t kPathChars = 260;
inline constexpr uint32_t kPathBuffer = kPathChars + 1;

// Drive letter and colon, or "\\server\share" (up to the separator after the
// share, else the whole text), else nothing. root may be null; answers the
// text after the root.
const char16_t* pszGetPathRoot(char16_t* root, const char16_t* path, uint32_t length, uint32_t* rootLength);
// The text up to and including its last separator (may be null); answers the
// text after it.
const char16_t* pszGetPathFolder(char16_t* folder, const char16_t* text, uint32_t length, uint32_t* folderLength);
// Root, folder (with its last separator), name (up to the last dot) and
// extension (from the last dot); each output may be null. A path over 260
// characters gives four empty outputs.
void SplitPath(const char16_t* path, char16_t* root, char16_t* folder, char16_t* name, char16_t* extension);
// Appends root + folder and name + extension to what the outputs hold.
void SplitFolderAndFile(const char16_t* path, char16_t* folder, char16_t* file);
// folder "\" name "." extension; every part may be null.
void BuildPath(char16_t* out, const char16_t* folder, const char16_t* name, const char16_t* extension);
void AddTrailingBackslash(char16_t* path);
// Removes trailing backslashes and slashes; answers the new length.
uint32_t nRemoveTrailingSeparators(char16_t* path);
// The part after a drive prefix and after the last separator.
const char16_t* pszFindFileName(const char16_t* path);
// The part after the last separator (the whole path when it has none).
std::u16string FileNameOf(const std::u16string& path);
// Replaces (or adds) the extension of the file part.
void SetFileExtension(char16_t* name, const char16_t* extension);
// Upper case without trailing white space; text null works in place on out.
void UpperTrimmed(char16_t* out, const char16_t* text);
// A path starting with a backslash or holding a colon is kept, any other goes
// after the program's folder; "\..\" and "\.\" are collapsed. Answers the
// length, or the length needed (both lengths + 2, out left empty) when the
// program folder and the path would reach 259 characters.
uint32_t nMakeAbsolutePath(const char16_t* path, char16_t* out);
// "." ".\x" and "..\..\x" against a base folder; other paths are copied.
bool ResolveRelativePath(char16_t* out, const char16_t* path, const char16_t* base);
// ".\rest" or "..\..\rest" of path against a base folder (case-insensitive);
// false when the path is not below the base's root or the result is too long.
bool bMakeRelativePath(char16_t* out, const char16_t* path, const char16_t* base);
// The device folder of the running program, without trailing separators.
bool bGetExeFolder(char16_t* out);
// The launcher (and tests) name the program's device folder; null returns to
// the folder of the running executable within the device root.
void SetProgramFolder(const char16_t* folder);
