#pragma once
// The communication library's own helpers on zero-terminated wide and
// 8-bit texts: case mapping through the common text service, bounded copies
// that tell their caller when they had to cut, searches with limits,
// trimming, small character classes and allocation from the C heap
// (results the caller frees with FreeBlock or FreeIfSet).
#include <cstddef>
#include <cstdint>

// Case mapping and comparison through the text service.
int32_t WcsFoldCaseInPlace(char16_t* text) noexcept;
int32_t WcsLowerInPlace(char16_t* text) noexcept;
// One character mapped with the flags (1 case folding, 256 lower case;
// 0x10000000 the locale of the run instead of 1036); the service's result.
int32_t nMapCharW(uint32_t flags, char16_t* out, char16_t character) noexcept;
int32_t nMapCharWAlias(uint32_t flags, char16_t* out, char16_t character) noexcept;
int32_t nCompareTextFold(const char16_t* a, const char16_t* b, uint32_t flags) noexcept;
// The first place of the pattern in the text, characters compared after
// case folding; null when absent.
const char16_t* pszFindNoCaseMapped(const char16_t* text, const char16_t* pattern) noexcept;
// The character set of the text service (its default, 127, read as 0).
int32_t nServiceCharset(uintptr_t value) noexcept;

// Bounded copies. Each says through `cut` (when given) whether the text had
// to be shortened to fit.
// Copies the text whole when it fits with its terminator (its length
// back), else size - 1 characters and the terminator (size - 1 back).
int32_t nCopyWideTrunc(char16_t* buffer, int32_t size, const char16_t* text, bool* cut = nullptr) noexcept;
// nCopyWideTrunc at the end of the buffer's text, in the room left.
int32_t nAppendWideTrunc(char16_t* buffer, int32_t size, const char16_t* text, bool* cut = nullptr) noexcept;
// At most count characters (-1: all), always terminated: the number copied.
int32_t nCopyWideBoundedAlias(char16_t* buffer, int32_t size, const char16_t* text, int32_t count,
                              bool* cut = nullptr) noexcept;
int32_t nAppendWideBounded(char16_t* buffer, int32_t size, const char16_t* text, int32_t count,
                           bool* cut = nullptr) noexcept;
// Room 0: the characters a copy needs (count -1: the text with its
// terminator); else min(count, room) characters copied, no terminator added.
int32_t nCopyWideN(const char16_t* source, int32_t count, char16_t* buffer, int32_t room, bool* cut = nullptr) noexcept;

char16_t* pszAllocWide(size_t n) noexcept;
char* pszAllocAnsi(size_t n) noexcept;
char* pszDupAnsiN(size_t n, const char* text) noexcept;
// The source may lie at an odd address.
char16_t* pszDupWideNAny(size_t n, const void* text) noexcept;
void FreeIfSet(void* block) noexcept;
void FreeBlock(void* block) noexcept;
void WcsCopyUnaligned(void* destination, const void* source) noexcept;

// Searches and trimming.
const char16_t* pszFindWideN(const char16_t* text, const char16_t* pattern, int32_t n) noexcept;
const char* pszFindAnsiN(const char* text, const char* pattern, int32_t n) noexcept;
const char* pszFindAnsiLastFrom(const char* text, int32_t position, const char* pattern) noexcept;
void TrimRightAnsi(char* text) noexcept;
void TrimLeftAnsiChar(char* text, char byte) noexcept;
bool bIsAsciiDigit(uint32_t c) noexcept;
bool bIsAsciiUpper(uint32_t c) noexcept;
bool bIsAsciiLower(uint32_t c) noexcept;
