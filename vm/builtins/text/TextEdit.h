#pragma once
// New strings made from a text by cutting, filling, inserting, replacing or
// removing: stripping the characters of a set, completing to a length, the
// folder separator at the end of a path, inserting, replacing a range,
// replacing or removing every occurrence, reversing and complementing. Each
// works on 16-bit text (wide: true, units of 16 bits) or 8-bit text and
// buffers (bytes); the arguments are never changed. Results: 0 or the
// string error; out holds the result (what was built on a failure).
#include <cstdint>
#include <span>

class CRefString;

// Stripping flags.
enum : uint32_t {
  kStripStart = 0x1,
  kStripEnd = 0x2,
  kStripInside = 0x4,
  kStripBothEnds = kStripStart | kStripEnd,
};
// The text stripped of the characters of set (null: the blank; empty:
// nothing is stripped).
int TextTrimSetWide(CRefString* out, const CRefString& text, const CRefString* set, uint32_t flags) noexcept;
int TextTrimSetAnsi(CRefString* out, const CRefString& text, const CRefString* set, uint32_t flags) noexcept;
// The text up to its last character outside the set; from its first one.
int TextTrimSetEnd(CRefString* out, const CRefString& text, const CRefString& set, bool wide) noexcept;
int TextTrimSetStart(CRefString* out, const CRefString& text, const CRefString& set, bool wide) noexcept;
// The text stripped of blanks at both ends, ending with one folder
// separator ('\' added unless it ends with '\' or '/'); without its one
// final separator.
int TextEnsureFolderSeparator(CRefString* out, const CRefString& text, bool wide) noexcept;
int TextDropFolderSeparator(CRefString* out, const CRefString& text, bool wide) noexcept;
// The text cut or filled to length units with the first unit of fill (null:
// the blank; empty: the code 0).
int TextComplete(CRefString* out, const CRefString& text, int32_t length, const CRefString* fill, bool wide) noexcept;
// inserted put before the 1-based position (limited to the text).
int TextInsert(CRefString* out, const CRefString& text, const CRefString& inserted, int32_t position,
            bool wide) noexcept;
// text[0, index) + inserted + text[index + count, end); a negative count
// counts 0.
int TextReplaceRangeAnsi(CRefString* out, const CRefString& text, int32_t index, int32_t count,
                         const CRefString& inserted) noexcept;
int TextReplaceRangeWide(CRefString* out, const CRefString& text, int32_t index, int32_t count,
                         const CRefString& inserted) noexcept;

// Finds an occurrence of pattern in text at or after start (units); -1 when
// none. The replacing operations search through it, so the options they
// honour are the finder's.
using FindFn = int32_t (*)(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options,
                           bool wide) noexcept;
// The exact forward finder (options ignored).
int32_t nFindExact(const CRefString& text, const CRefString& pattern, int32_t start, uint32_t options,
                   bool wide) noexcept;
// Every occurrence of pattern replaced (an empty pattern matches nothing;
// the replacement is not searched again).
int TextReplace(CRefString* out, const CRefString& text, const CRefString& pattern, const CRefString& replacement,
                uint32_t options, bool wide, FindFn find = &nFindExact) noexcept;
// Every occurrence of any candidate replaced (the earliest wins, the
// longest of those at one position); removing replaces with nothing.
int TextReplaceAny(CRefString* out, const CRefString& text, std::span<const CRefString* const> candidates,
                const CRefString& replacement, uint32_t options, bool wide, FindFn find = &nFindExact) noexcept;
int TextRemoveAny(CRefString* out, const CRefString& text, std::span<const CRefString* const> candidates,
                  uint32_t options, bool wide, FindFn find = &nFindExact) noexcept;
// The units in reverse order.
int TextReverse(CRefString* out, const CRefString& text, bool wide) noexcept;
// Every byte complemented.
int TextComplement(CRefString* out, const CRefString& text) noexcept;
