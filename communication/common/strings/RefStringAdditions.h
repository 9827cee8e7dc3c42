#pragma once
// The reference-counted string operations the communication library adds:
// construction by sharing (with a cut that never changes what the other
// holders see), byte search, block allocation through the machine's string
// allocator, and assignment from 8-bit text in a code page.
#include <cstdint>

#include "common/strings/CRefString.h"

// The handle starts empty and gets a copy of n bytes (none for 0).
int InitAnsi(CRefString& handle, const void* bytes, int32_t n) noexcept;
// The handle starts empty and shares the other's block.
int InitCopy(CRefString& handle, const CRefString& other) noexcept;
void AssignCopy(CRefString& handle, const CRefString& other) noexcept;
// Releases the handle's block, then (n not 0) shares the other's cut to n.
int AssignShareCut(CRefString& handle, const CRefString& other, int32_t n) noexcept;
// Shares the other's block; with 0 <= n <= its length the handle's length
// becomes n, on a block of its own when the block is shared.
int nShareCut(CRefString& handle, const CRefString& other, int32_t n) noexcept;
// Cuts the length to n bytes (n not above the length) on a block of the
// handle's own; 0 releases it.
int nSetByteLength(CRefString& handle, int32_t n) noexcept;
// Sets the length word; refused (false) beyond the block's capacity.
bool SetLengthWord(CRefString& handle, uint32_t value) noexcept;
// The first byte position at or after start of the n bytes; -1 when absent.
int32_t nFindBytes(const CRefString& handle, const void* bytes, int32_t n, int32_t start) noexcept;
// A block of n bytes for a text pointer through the allocator's chosen path.
int32_t nAllocStringBlock(char** text, uint32_t n, const void* source) noexcept;
// Room for n characters on a block of the handle's own, the text kept.
int nMakeWritable(CRefString& handle, int32_t n) noexcept;
void SetFlagBits(CRefString& handle, uint32_t bits, bool on) noexcept;
// The handle's text kept up to the character position (all of it when the
// position is negative or beyond), then the 8-bit text converted from the
// code page appended; 105 when the conversion fails.
int nAppendMultiByte(CRefString& handle, const char* text, int32_t length, uint32_t codePage,
                     int32_t position) noexcept;
// The 8-bit text converted with the code page the text service uses.
int nAssignAnsiAuto(CRefString& handle, const char* text, int32_t length) noexcept;
// Releases, then assigns the conversion of length bytes (-1: strlen) from
// the code page with the conversion flags; 105 when it fails.
int nAssignFromMultiByte(CRefString& handle, const char* text, int32_t length, uint32_t codePage,
                         uint32_t flags) noexcept;
