#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/startup/messages/MessageFileReader.h"

namespace {

// Message files live on the device: a device root of the test's own.
class MessageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_root);
    platform::SetDeviceRoot(m_root.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_root);
  }

  std::u16string Write(const std::vector<uint8_t>& bytes) {
    std::ofstream(m_root / "messages.kmf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return u"\\messages.kmf";
  }

  std::filesystem::path m_root =
      std::filesystem::temp_directory_path() / ("kp_message_file_" + std::to_string(getpid()));
};

TEST_F(MessageFile, ReadsTextsInTheCodePageOfItsVersion) {
  const struct {
    uint32_t version;
    std::string stored;
    uint32_t codePage;
  } cases[] = {{1, "\xE9t\xE9", 1252}, {2, "\xC3\xA9t\xC3\xA9", 65001}, {3, "\xC3\xA9t\xC3\xA9", 65001}};
  for (const auto& c : cases) {
    CMessageFileReader reader;
    ASSERT_TRUE(reader.bOpen(Write(::MessageFile(c.version, {{7, "x"}, {28000, c.stored}})).c_str()));
    EXPECT_EQ(reader.nCodePage(), c.codePage);
    std::u16string text;
    ASSERT_TRUE(reader.bGetText(28000, text)) << c.version;
    EXPECT_EQ(text, u"\u00E9t\u00E9") << c.version;
  }
}

TEST_F(MessageFile, FindsNumbersOnlyInItsIndex) {
  CMessageFileReader reader;
  ASSERT_TRUE(reader.bOpen(Write(::MessageFile(2, {{5, ""}, {9, "neuf"}, {0xFFFFFFF0u, "haut"}})).c_str()));
  std::u16string text = u"old";
  EXPECT_TRUE(reader.bGetText(5, text));
  EXPECT_EQ(text, u"") << "a text of length 0";
  EXPECT_TRUE(reader.bGetText(0xFFFFFFF0u, text)) << "numbers compare unsigned";
  EXPECT_EQ(text, u"haut");
  EXPECT_FALSE(reader.bGetText(6, text));
  EXPECT_EQ(reader.nEntryCount(), 3u);
  char16_t buffer[3];
  ASSERT_TRUE(reader.bGetText(9, buffer, 3));
  EXPECT_EQ(std::u16string(buffer), u"ne") << "cut at size - 1 and terminated";
}

TEST_F(MessageFile, AnEmptyIndexFindsNothing) {
  CMessageFileReader reader;
  ASSERT_TRUE(reader.bOpen(Write(::MessageFile(2, {})).c_str()));
  std::u16string text;
  EXPECT_FALSE(reader.bGetText(1, text));
}

TEST_F(MessageFile, RefusesFilesThatAreNotMessageFiles) {
  const auto good = ::MessageFile(2, {{9, "neuf"}});
  const std::vector<uint8_t> cases[] = {
      ::MessageFile(2, {{9, "neuf"}}, 0x100002),            // another file type
      std::vector<uint8_t>(good.begin(), good.begin() + 19),  // header one byte short
      std::vector<uint8_t>(good.begin(), good.begin() + 23),  // version one byte short
      std::vector<uint8_t>(good.begin(), good.begin() + 27),  // index offset one byte short
  };
  for (const auto& bytes : cases) {
    CMessageFileReader reader;
    EXPECT_FALSE(reader.bOpen(Write(bytes).c_str())) << bytes.size();
  }
  CMessageFileReader missing;
  EXPECT_FALSE(missing.bOpen(u"\\no\\such.kmf"));
}

TEST_F(MessageFile, ADamagedIndexIsNotReadTwice) {
  auto bytes = ::MessageFile(2, {{9, "neuf"}});
  bytes[28] = 0xFF;  // a count far beyond the file
  bytes[29] = 0xFF;
  CMessageFileReader reader;
  ASSERT_TRUE(reader.bOpen(Write(bytes).c_str()));
  std::u16string text;
  EXPECT_FALSE(reader.bGetText(9, text));
  // Repair the file: the reader does not try its index again.
  Write(::MessageFile(2, {{9, "neuf"}}));
  EXPECT_FALSE(reader.bGetText(9, text));
}

TEST_F(MessageFile, RefusesATextRunningPastTheEnd) {
  auto bytes = ::MessageFile(2, {{9, "neuf"}});
  bytes.pop_back();
  CMessageFileReader reader;
  ASSERT_TRUE(reader.bOpen(Write(bytes).c_str()));
  std::u16string text;
  EXPECT_FALSE(reader.bGetText(9, text));
}

// The entry's 64-bit text offset (bytes 36 to 43 of the file) beyond the
// file's end, up to the largest it can hold, finds no text.
TEST_F(MessageFile, RefusesATextOffsetPastTheEnd) {
  const auto good = ::MessageFile(2, {{9, "neuf"}});
  for (const uint64_t offset : {uint64_t(good.size()), uint64_t(INT64_MAX), UINT64_MAX}) {
    auto bytes = good;
    for (int i = 0; i < 8; ++i) bytes[36 + i] = uint8_t(offset >> (8 * i));
    CMessageFileReader reader;
    ASSERT_TRUE(reader.bOpen(Write(bytes).c_str()));
    std::u16string text;
    EXPECT_FALSE(reader.bGetText(9, text)) << offset;
  }
}

}  // namespace
