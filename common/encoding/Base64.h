#pragma once
// Base64 with the standard alphabet and '=' padding, no line breaks written.
#include <cstdint>

// Allocates (malloc) a terminated text of 4 * ceil(count / 3) characters;
// false when memory runs out. The caller frees.
bool bBase64Encode(const uint8_t* bytes, uint32_t count, char** outText, uint32_t* outLength);
// Decodes length characters taken line by line (CR, LF and blanks ignored)
// into output, which needs room for length * 3 / 4 + 1 bytes; terminates
// it with a zero byte and answers the bytes written.
uint32_t nBase64Decode(const char* text, uint32_t length, uint8_t* output);
// 0-63 for an alphabet character, else the character's own code.
uint32_t nBase64Value(char character);
