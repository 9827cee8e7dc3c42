/*
 * Checks message formatting from a caller's string: numbered inserts, the two ways of receiving
 * the result, and the error codes. The tests go through Format, which turns its trailing arguments
 * into the va_list that FormatMessageW takes by address. Because 0 is the answer both for a
 * failure and for an empty result, the tests read GetLastError to tell them apart.
 */
#include "platform/FormatMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/LastError.h"
#include "platform/memory/LocalMemory.h"

namespace {

using namespace platform;

constexpr uint32_t kFromString = FORMAT_MESSAGE_FROM_STRING;
constexpr uint32_t kAllocating = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER;

uint32_t Format(uint32_t flags, const char16_t* text, char16_t* buffer, uint32_t size, ...) {
  va_list arguments;
  va_start(arguments, size);
  const uint32_t n = FormatMessageW(flags, text, 0, 0, buffer, size, &arguments);
  va_end(arguments);
  return n;
}

TEST(FormatMessage, AnAllocatedResultHoldsTheInsertsAndIsFreedByTheCaller) {
  char16_t* text = nullptr;
  // With the allocate flag the buffer argument is really the address of a pointer, hence the cast.
  // Inserts are picked by number, not by position, and %3!S! takes a narrow string whose bytes E9
  // and 80 become U+00E9 and U+20AC.
  const uint32_t n = Format(kAllocating, u"%2!d! %1 caf%3!S!", reinterpret_cast<char16_t*>(&text), 0, u"one",
                            uintptr_t(-4), "\xE9\x80");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"-4 one caf\u00E9\u20AC");
  EXPECT_EQ(n, 12u);
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  EXPECT_EQ(LocalFree(text), nullptr);
}

// The caller's buffer: the result and its terminator fit exactly, or the
// call fails with 122 and the buffer keeps what it held.
TEST(FormatMessage, TheCallersBufferMustHoldTheTerminator) {
  struct SCase {
    uint32_t size;
    uint32_t answer;
    // "a%1b" with "bc" gives four characters, so five units are needed. The initial "x" shows
    // whether a refused call wrote anything.
    uint32_t error;
  } const cases[] = {{5, 4, kErrorSuccess}, {4, 0, kErrorInsufficientBuffer}, {0, 0, kErrorInsufficientBuffer}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.size);
    char16_t buffer[8] = {u'x', 0};
    EXPECT_EQ(Format(kFromString, u"a%1b", buffer, c.size, u"bc"), c.answer);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(std::u16string(buffer), c.answer ? u"abcb" : u"x");
  }
}

TEST(FormatMessage, RefusesWhatIsNotAFormatFromAString) {
  char16_t buffer[8] = {};
  struct SCase {
    const char* why;
    uint32_t flags;
    const char16_t* source;
  } const cases[] = {
      {"no text source", FORMAT_MESSAGE_ALLOCATE_BUFFER, u"x"},
      {"a system message", kFromString | 0x1000, u"x"},
      {"no text", kFromString, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Format(c.flags, c.source, buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  }
}

TEST(FormatMessage, IgnoredInsertsAreCopiedAndReadNoArgument) {
  char16_t buffer[32] = {};
  // No insert argument is passed here, so fetching one would be undefined. The %% escape is still
  // reduced to one percent sign, which gives 13 characters.
  EXPECT_EQ(Format(kFromString | FORMAT_MESSAGE_IGNORE_INSERTS, u"%1 and %2!d!%%", buffer, 32), 13u);
  EXPECT_EQ(std::u16string(buffer), u"%1 and %2!d!%");
}

TEST(FormatMessage, AnEmptyResultAnswersZeroWithoutError) {
  char16_t buffer[4] = {u'x', 0};
  // %0 ends the message, so "tail" is dropped; the buffer still receives a terminator over its
  // "x".
  EXPECT_EQ(Format(kFromString, u"%0tail", buffer, 4), 0u);
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
