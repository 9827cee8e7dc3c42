#pragma once
// Functions built on the search engine: counting, the common start or end
// of two texts, comparison and the starts-with and ends-with tests under
// comparison options, and the positions of lines.
#include <cstdint>

#include "vm/builtins/text/TextCall.h"

// Occurrences of a pattern (overlapping ones count) or of any candidate
// (not overlapping); the backward option is ignored.
int32_t TextCount(const STextArg& text, const STextArg& pattern, uint32_t options) noexcept;
int32_t TextCountAny(const STextArg& text, STextList list, uint32_t options) noexcept;
// Length of the common start (option 1: end; option 4: ignoring case and
// accents; option 2: cut back to a word boundary of a).
int32_t TextCommonLength(const STextArg& a, const STextArg& b, uint32_t options) noexcept;
// -1, 0 or 1 after normalising both texts by the comparison options.
int32_t TextCompare(const STextArg& a, const STextArg& b, uint32_t options) noexcept;
// Length of the part of the text that matched the other text, or 0.
int32_t TextStartsWith(const STextArg& text, const STextArg& other, uint32_t options) noexcept;
int32_t TextEndsWith(const STextArg& text, const STextArg& other, uint32_t options) noexcept;
int32_t TextStartsWithAny(const STextArg& text, STextList list, uint32_t options) noexcept;
int32_t TextEndsWithAny(const STextArg& text, STextList list, uint32_t options) noexcept;
// Lines end with a line feed or a carriage return and a line feed.
int32_t TextLineStart(STextCall& call, const STextArg& text, int32_t line) noexcept;
int32_t TextLineOfPosition(STextCall& call, const STextArg& text, int32_t position) noexcept;
// Returns the text normalised as the comparison options ask (0x10 is not
// taken): a text of the argument's width, the empty 16-bit text for another
// type.
void TextNormalise(STextCall& call, const STextArg& text, uint32_t options) noexcept;
