#pragma once
// FormatMessageW over a given text: inserts %1 ... %99, one argument word
// each: %n or %n!s! a wide text, %n!S! an 8-bit text (code page 1252),
// %n!d!, %n!u!, %n!x!, %n!08X! ... a 32-bit number. "%%" gives "%", "%n"
// CR LF, "%0" ends the text, "%" before another character gives that
// character. The arguments are data and never read as formats.
#include <cstdarg>
#include <cstdint>

#include "platform/Export.h"

namespace platform {

// The buffer argument is a char16_t** that receives a local memory block
// (LocalFree) holding the result.
inline constexpr uint32_t FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
// The inserts are copied as they stand; no argument is read.
inline constexpr uint32_t FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
// The source is the text to format (the only source this platform has).
inline constexpr uint32_t FORMAT_MESSAGE_FROM_STRING = 0x400;

// The characters written without the terminator; 0 on failure with the
// thread's last error: 87 without FORMAT_MESSAGE_FROM_STRING or without a
// source, 122 when the result and its terminator do not fit size
// characters, 8 when memory runs out. An empty result answers 0 with last
// error 0. The message and language numbers have no use with a text source.
KP_PLATFORM_API uint32_t FormatMessageW(uint32_t flags, const void* source, uint32_t messageId, uint32_t languageId,
                                        char16_t* buffer, uint32_t size, va_list* arguments) noexcept;

}  // namespace platform
