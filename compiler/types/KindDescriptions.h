#pragma once
// The texts that name what an instruction kind denotes ("une variable
// locale", "la méthode"...), with their articles, in a language column
// (0 French, 1 English, 2 Chinese); the messages about names declared twice
// insert them.
#include <cstdint>
#include <string>

// The indefinite description of the kind, replacing the text.
void DescribeKindIndefinite(int32_t kind, std::u16string& text, int32_t column) noexcept;
// The definite description of the kind, appended to the text (its article
// assigned in column 0).
void DescribeKindDefinite(int32_t kind, std::u16string& text, int32_t column) noexcept;
