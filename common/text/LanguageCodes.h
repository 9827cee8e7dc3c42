#pragma once
// Language codes ("fr", "fr-CA") to the system's nation numbers.
#include <cstdint>

constexpr int32_t kMaxLanguageNations = 16;

// Collects the nations of a code into numbers (room for 16, no repeats).
// Answers 0 nothing matched, 1 the long form only (or a two-letter code
// found), 2 the long and the short form, 3 the short form only.
int32_t nNationsOfLanguageCode(const char16_t* code, uint32_t* numbers, int32_t* count);
