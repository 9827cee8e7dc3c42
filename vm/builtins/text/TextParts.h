#pragma once
// The left and middle parts of a 16-bit text, an 8-bit text or a buffer.
#include <cstdint>

#include "vm/builtins/text/TextCall.h"

// The length the handlers pass when the length is omitted.
constexpr int32_t kLengthToEnd = 2147483647;

// The first n units, by the argument's type; n <= 0 goes through
// ReturnForShortLength; another type gives the empty 16-bit text.
void TextLeft(STextCall& call, const STextArg& arg, int32_t n) noexcept;
// The part from a 1-based position for a length (kLengthToEnd: the rest).
void TextMiddle(STextCall& call, const STextArg& arg, int32_t position, int32_t length) noexcept;
// The part from a 0-based start for a length (-1: the rest), returned with
// type 16, 19 or 28; outside the text the empty value of that type.
void TextMiddleWide(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept;
void TextMiddleAnsi(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept;
void TextMiddleBuffer(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept;
// The same part copied into out (out empty when there is none).
int nTextPart(const CRefString& text, bool bWide, int32_t start, int32_t length, CRefString* out) noexcept;
