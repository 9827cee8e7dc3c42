#pragma once
// The texts a host hands in that can only be names, and the values they
// name.
#include <cstdint>

class CExecContext;

namespace embedding {
struct SChannel;
}

// Whether every character of the text is a letter, a digit, a blank, "_" or
// "." (the empty text included).
bool bNameLikeText(const char16_t* text) noexcept;

// Reads the element a name resolves to in the context, the language's
// self-reference keywords first, into the channel's result records: false
// when the name resolves to nothing (no error is left in the context);
// else true with *result 0, or 8 when the element cannot be read or its
// value cannot be represented.
bool bReadNamedElement(embedding::SChannel& channel, CExecContext& context, const char16_t* name,
                       uint32_t* result) noexcept;
