#pragma once
// Profile text files: "[section]" lines followed by "key = value" lines, in
// code page 1252, lines ended by CR LF; ";" starts a comment.
#include <cstdint>

#include "common/streams/IXStream.h"

// The value of a key, the keys of a section (key null) or the section names
// (section empty), each listed name followed by CR LF; the default when the
// file, section or key is missing (cut to the buffer). Answers the length of
// the 8-bit result in bytes.
uint32_t nGetProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                           char16_t* buffer, uint32_t size, const char16_t* path);
int32_t nGetProfileInt(const char16_t* section, const char16_t* key, int32_t defaultValue, const char16_t* path);
// Writes "key = value" into the section (added when missing); value null
// removes the key, key null empties the section. False when the file cannot
// be opened, the section is null or writing the change failed.
bool bWriteProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                         const char16_t* path);
bool bWriteProfile(const char* section, const char* key, const char* value, const char16_t* path);

// Line and section primitives on an open stream.
// The next line without its end into a heap 8-bit text; answers the bytes
// consumed, -1 at the end of the file.
int32_t nReadProfileLine(char** line, uint32_t* length, IXStream& stream);
bool bFindProfileSection(IXStream& stream, const char* section);
void ReadProfileSectionNames(IXStream& stream, char* buffer, uint32_t size);
bool bReadProfileKey(IXStream& stream, const char* key, char* buffer, uint32_t size);
bool bWriteProfileKeyLine(IXStream& stream, const char* key, const char* value);
bool bReplaceProfileRange(IXStream& stream, int64_t start, int64_t end, const char* key, const char* value);
bool DeleteProfileSectionContent(IXStream& stream);
