#pragma once
// Values as the debugger shows them, and texts the debugger (or the
// embedding API's variable writing) gives back as values.
#include <cstdint>
#include <string>

class CTypedValue;

namespace debuglink {

// Display modes of the values (option 1 of the display options command).
enum : uint32_t { kDisplayPlain = 0, kDisplayDetailed = 1 };
// The text a null value shows.
inline constexpr char16_t kNullText[] = u"<NULL>";

// The value's text, cut to the maximum: 1 with flag bit 0 set (and bit 2
// when cut), 0 with both cleared when the value gives no text. The
// detailed mode shows texts between quotes with control characters named.
int32_t FormatValueForDebugger(const CTypedValue& value, std::u16string* out, uint32_t maximum, uint32_t* flags,
                               uint32_t displayMode) noexcept;

// The value a text stands for, given the type the value is to have: a
// boolean (false for the language's false word or "0"), a hexadecimal
// integer for the integer types ("0x" and 1 to 8 digits a 32-bit integer, 9
// to 16 a 64-bit one), else the text itself. ParseDebuggerValue refuses the
// text types 16, 19 and 28 (answer 0); ParseDebuggerValueText takes them as
// text. 1 when the value was set.
int32_t ParseDebuggerValue(CTypedValue* value, const std::u16string& text, uint16_t typeCode) noexcept;
int32_t ParseDebuggerValueText(CTypedValue* value, const std::u16string& text, uint16_t typeCode) noexcept;

}  // namespace debuglink
