#pragma once
// The name a text of code declares for itself in its header line.
#include <string>

// The name of the procedure or function the text's first line of code
// declares ("PROCEDURE Name(...)", with any words between the keyword and
// the name); empty when the text has no such header.
std::u16string DeclaredRoutineName(const std::u16string& text);
