/*
 * Encodes a version block at compile time, has the linker place it in this program's own
 * .kpversion section and reads it back through /proc/self/exe. The record table drives both the
 * size and the bytes of the block, so a new record needs no other change to the layout. The tests
 * cover the choice of translation, the longest accepted name, cutting to the buffer and unreadable
 * files.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "common/errors/ModuleVersion.h"

namespace {

struct Record {
  uint32_t translation;
  std::u16string_view name, value;
};

constexpr std::u16string_view kLongName = u"N1234567890123456789012345678901234567890123456789";
constexpr std::u16string_view kTooLongName = u"X12345678901234567890123456789012345678901234567890";
static_assert(kLongName.size() == 50 && kTooLongName.size() == 51);
constexpr Record kRecords[] = {
    {0x040C04E4, u"Version", u"fr-version"},
    {0x040C04E4, u"VersionVI", u"vi"},
    {0x040904E4, u"Version", u"en-version"},
    {0x040904E4, u"CompanyName", u"Kel"},
    {0x040904E4, kLongName, u"long"},
    {0x040904E4, kTooLongName, u"too long"},
    {0x04070000, u"ProductVersion", u"elsewhere"},
};

// Counts 8 bytes of header, then 8 per record plus 2 per character: VersionVI with vi takes 8 + 2
// * 11 = 30. It must agree with what EncodeBlock writes, since a write past the array stops the
// compilation.
constexpr size_t BlockSize() {
  size_t size = 8;
  for (const Record& record : kRecords) size += 8 + 2 * (record.name.size() + record.value.size());
  return size;
}

constexpr std::array<uint8_t, BlockSize()> EncodeBlock() {
  // The record count takes one byte and the last three header bytes stay zero.
  std::array<uint8_t, BlockSize()> block{'K', 'P', 'V', 'B', std::size(kRecords)};
  size_t at = 8;
  // Writes the lowest byte first: 0x040C04E4 becomes E4 04 0C 04.
  auto put = [&](uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) block[at++] = static_cast<uint8_t>(value >> (8 * i));
  };
  for (const Record& record : kRecords) {
    put(record.translation, 4);
    put(static_cast<uint32_t>(record.name.size()), 2);
    put(static_cast<uint32_t>(record.value.size()), 2);
    for (char16_t c : record.name) put(c, 2);
    for (char16_t c : record.value) put(c, 2);
  }
  return block;
}

// The version block of this test program, placed by the linker.
__attribute__((section(".kpversion"), used)) constexpr std::array<uint8_t, BlockSize()> kBlock = EncodeBlock();

std::u16string Value(const char16_t* name, uint32_t length = 64) {
  char16_t buffer[64];
  // A filler other than zero makes a success that wrote nothing visible, instead of letting it
  // pass for an empty text.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  return bGetModuleVersionString(u"/proc/self/exe", name, buffer, length) ? buffer : u"<none>";
}

TEST(ModuleVersion, FirstTranslationThenTheDefaultOne) {
  EXPECT_EQ(Value(u"Version"), u"fr-version");
  EXPECT_EQ(Value(u"VersionVI"), u"vi");
  EXPECT_EQ(Value(u"CompanyName"), u"Kel");
  EXPECT_EQ(Value(u"ProductVersion"), u"<none>");  // only under a third translation
  EXPECT_EQ(Value(u"Missing"), u"<none>");
}

TEST(ModuleVersion, NameLengthAndBufferLimits) {
  EXPECT_EQ(Value(std::u16string(kLongName).c_str()), u"long");
  EXPECT_EQ(Value(std::u16string(kTooLongName).c_str()), u"<none>");
  // The length includes the terminator: 3 leaves room for Ke, 1 for an empty text that still
  // counts as success, and 0 is refused.
  EXPECT_EQ(Value(u"CompanyName", 3), u"Ke");
  EXPECT_EQ(Value(u"CompanyName", 1), u"");
  EXPECT_EQ(Value(u"CompanyName", 0), u"<none>");
}

TEST(ModuleVersion, FilesWithoutABlock) {
  char16_t buffer[16];
  EXPECT_FALSE(bGetModuleVersionString(u"/nonexistent/file.so", u"Version", buffer, 16));
  // This path names a directory, so it exists but has no content to read as a file.
  EXPECT_FALSE(bGetModuleVersionString(u"/proc/self", u"Version", buffer, 16));
  EXPECT_FALSE(bGetModuleVersionString(nullptr, u"Version", buffer, 16));
}

}  // namespace
