/*
 * Formats a message through the platform's FormatMessageW and returns it as a string.
 */
#include "common/errors/MessageFormat.h"

#include "platform/FormatMessage.h"
#include "platform/memory/LocalMemory.h"

std::u16string FormatMessageInserts(const std::u16string& text, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  char16_t* formatted = nullptr;
  // With ALLOCATE_BUFFER the call expects the address of a pointer, hence the cast; LocalFree
  // releases that buffer.
  const uint32_t length =
      platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING | platform::FORMAT_MESSAGE_ALLOCATE_BUFFER,
                               text.c_str(), 0, 0, reinterpret_cast<char16_t*>(&formatted), 0, &copy);
  va_end(copy);
  std::u16string result(formatted ? formatted : u"", length);
  platform::LocalFree(formatted);
  return result;
}
