#pragma once
// The texts that name what an instruction kind denotes ("une variable
// locale", "la méthode"...), with their articles, in a language column
// (0 French, 1 English, 2 Chinese); the messages about names declared twice
// insert them.
#include <cstdint>
#include <string>

class CKeywordTables;

// The indefinite description of the kind, replacing the text.
void DescribeKindIndefinite(int32_t kind, std::u16string& text, int32_t column) noexcept;
// The definite description of the kind, appended to the text (its article
// assigned in column 0).
void DescribeKindDefinite(int32_t kind, std::u16string& text, int32_t column) noexcept;
// What the kind denotes, for the messages about a designator: a control's
// kinds by their detail, a window's kinds by the built-in name of the
// window in the keyword column (empty when the tables lack it), the others
// as DescribeKindIndefinite gives them in the message column.
void DescribeInstructionKind(int32_t kind, int32_t detail, std::u16string& text, int32_t messageColumn,
                             int32_t keywordColumn, const CKeywordTables* tables) noexcept;
