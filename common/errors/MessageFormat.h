#pragma once
// Formats a message text with inserts %1 ... %99, one argument word each:
// %n or %n!s! a wide text, %n!S! an 8-bit text (code page 1252), %n!d!,
// %n!u!, %n!x!, %n!08X! ... a 32-bit number. "%%" gives "%", "%n" CR LF,
// "%0" ends the text, "%" before another character gives that character.
// The texts come from the module's own message table; the arguments are data
// and never read as formats.
#include <cstdarg>
#include <string>

std::u16string FormatMessageInserts(const std::u16string& text, va_list arguments);
