// The text a component reads through the project interface: a file with
// the common header and one text in code page 1252.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/kvfile/FileHeader.h"
#include "platform/DevicePaths.h"
#include "vm/startup/components/ProjectInterface.h"
#include "vm/startup/components/ProjectFileText.h"

namespace {

class ProjectFileText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_root);
    platform::SetDeviceRoot(m_root.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_root);
  }

  // A file of the header (when given) and the bytes; its device path.
  std::u16string Write(bool header, const std::string& bytes) {
    std::vector<uint8_t> out;
    if (header) {
      out.resize(kFileHeaderSize);
      BuildFileHeader(SFileHeader{}, out.data());
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    std::ofstream(m_root / "text.kvt", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return u"\\text.kvt";
  }

  std::filesystem::path m_root =
      std::filesystem::temp_directory_path() / ("kp_project_text_" + std::to_string(getpid()));
};

TEST_F(ProjectFileText, ReadsTheTextAfterTheHeader) {
  struct SRow {
    const char* why;
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {"a text up to its terminator", std::string("Caf\xe9\0rest", 9), u"Caf\u00e9"},
      {"a text up to the end of the file", "\x80 euro", u"\u20ac euro"},
      {"no text", "", u""},
  };
  for (const SRow& row : rows) {
    const std::u16string path = Write(true, row.bytes);
    const std::optional<std::u16string> text = ReadHeaderedFileText(path.c_str());
    ASSERT_TRUE(text.has_value()) << row.why;
    EXPECT_EQ(*text, row.text) << row.why;
  }
}

TEST_F(ProjectFileText, RefusesAMissingFileOrABadHeader) {
  EXPECT_FALSE(ReadHeaderedFileText(u"\\missing.kvt").has_value());
  EXPECT_FALSE(ReadHeaderedFileText(nullptr).has_value());
  const std::u16string path = Write(false, "no header at all, just text");
  EXPECT_FALSE(ReadHeaderedFileText(path.c_str()).has_value());
  std::string cut(kFileHeaderSize - 1, '\0');
  const std::u16string shortPath = Write(false, cut);
  EXPECT_FALSE(ReadHeaderedFileText(shortPath.c_str()).has_value()) << "one byte short of a header";
}

TEST_F(ProjectFileText, TheProjectInterfaceKeepsTheText) {
  const std::u16string path = Write(true, "Bonjour");
  const char16_t* text = VmProjectInterface().pszReadFileText(path.c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"Bonjour");
  EXPECT_EQ(VmProjectInterface().pszReadFileText(u"\\missing.kvt"), nullptr);
}

// Position 16 keeps the text it is handed in the machine; without the
// standard functions loaded nothing is called and the answer is 0.
TEST_F(ProjectFileText, TheProjectInterfaceKeepsTheTextItIsHanded) {
  EXPECT_EQ(VmProjectInterface().nSetTextAndCall(u"Fiche client"), 0u);
  EXPECT_EQ(VmProjectKeptText(), u"Fiche client");
  EXPECT_EQ(VmProjectInterface().nSetTextAndCall(nullptr), 0u);
  EXPECT_EQ(VmProjectKeptText(), u"");
}

}  // namespace
