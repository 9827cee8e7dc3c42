#pragma once
// Makes a name of the language from any text.
#include <cstdint>

constexpr int32_t kIdentifierSize = 261;

// Writes into destination (kIdentifierSize characters) the source with
// every character that a name cannot hold turned into '_' (runs of them
// kept as one, none at the ends); characters are judged by their folded
// form. With a list of forbidden characters only those and the controls are
// replaced (and the first character when it is one). Answers the length.
int32_t nMakeIdentifier(char16_t* destination, const char16_t* source, const char16_t* forbidden,
                        int32_t forbiddenCount);
