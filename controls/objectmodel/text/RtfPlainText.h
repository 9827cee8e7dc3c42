#pragma once
// The plain text of a rich text (RTF): what an edit field shows of it,
// without formatting, tables of fonts, colours or styles, pictures or
// other hidden groups.
#include <string>
#include <string_view>

// Groups nested deeper than this end the reading; the text read so far is
// the result.
inline constexpr size_t kRtfMaxDepth = 256;

// A text that is not rich text (`bIsRtf`) is given back unchanged.
// Paragraph and line marks become CR LF; the last paragraph mark of the
// document is dropped.
std::u16string PlainTextFromRtf(std::u16string_view text);
