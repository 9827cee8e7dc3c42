#pragma once
// The collation of Unicode text keys: two key images of UTF-16 text (in
// memory order, ending at their first 0 unit or their length) compared by
// the text service in the engine's locale, 1036, case and accents counted.
// The locale is fixed so that an index keeps its order whatever language
// the application runs in.
#include <cstdint>

int nCollateKeyTexts(const uint8_t* a, const uint8_t* b, uint32_t length);
