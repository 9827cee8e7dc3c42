#pragma once
// Multi-line texts: the lines of a text written over several source lines
// joined into one text, with CR LF between two lines.
#include <cstdint>
#include <string>

class CCodeGenerator;
struct CNod;

// At most this many lines are joined.
inline constexpr uint32_t kMaxJoinedLines = 1000;

// Joins the lines of the node (child 1: the list of lines, the last line
// first, each line's leaf holding its text) into text, in source order.
// More lines than the limit are reported (message 79) and leave text
// unchanged; so does a text of no character.
void JoinLineTexts(CCodeGenerator& generator, const CNod* node, std::u16string& text) noexcept;
