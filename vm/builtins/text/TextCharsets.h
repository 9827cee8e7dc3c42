#pragma once
// Conversions between 16-bit text, 8-bit text in a character set and UTF-8.
// A character-set argument is a Windows character-set number (3 and 255:
// the project's, 127: 0) or, when it is none, a code page. Results: 0 or
// the conversion error (100 or more).
#include <cstdint>

class CRefString;

// The character set the handlers pass when the argument is omitted.
constexpr uint32_t kProjectCharset = 255;
// The code page of a character-set argument.
uint32_t nResolveCharset(uint32_t charset, uint32_t projectCharset) noexcept;

// 8-bit text (or the bytes of a buffer) to 16-bit text through a code page;
// a trailing end marker is carried over.
int TextAnsiToWide(const CRefString& bytes, uint32_t codePage, uint32_t flags, CRefString* out) noexcept;
// 16-bit text to 8-bit text; unmappable characters become defaultChar (0:
// the code page's own default); the end marker is carried over.
int TextWideToAnsi(const CRefString& text, uint32_t codePage, char defaultChar, uint32_t flags,
                   CRefString* out) noexcept;
// 16-bit text, or 8-bit text of a code page, to UTF-8 bytes.
int TextToUtf8(const CRefString& text, bool wide, uint32_t codePage, CRefString* out) noexcept;
// UTF-8 bytes to 8-bit text of a code page, or to 16-bit text; a malformed
// sequence becomes U+FFFD.
int TextUtf8ToAnsi(const CRefString& bytes, uint32_t codePage, CRefString* out) noexcept;
int TextUtf8ToWide(const CRefString& bytes, CRefString* out) noexcept;
// UTF-8 bytes to 16-bit text, malformed UTF-8 refused (105).
int TextCheckedUtf8ToWide(const CRefString& bytes, CRefString* out) noexcept;
