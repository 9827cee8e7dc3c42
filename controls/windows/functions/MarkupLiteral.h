#pragma once
// A literal block of the caption markup: a text that the markup shows as
// it stands, between two ESC "K" marks.
#include <string>
#include <string_view>

// The text between ESC "K" marks, a zero character written "\0", a line
// feed "\n" and a backslash "\\".
std::u16string MarkupLiteral(std::u16string_view text);
