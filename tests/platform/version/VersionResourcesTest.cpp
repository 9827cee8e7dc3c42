/*
 * Checks how version records are read from a section of an ELF file. MakeBlock encodes records and
 * MakeElf wraps them in a small image, both writing numbers through Put; the tests then parse the
 * image whole, damaged or cut. Other tests read real files, among them this program, which carries
 * kOwnBlock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/LastError.h"
#include "platform/VersionResources.h"

namespace {

using Bytes = std::vector<uint8_t>;

// This test program carries a version block of its own, placed by the linker.
__attribute__((section(".kpversion"), used)) const uint8_t kOwnBlock[] = {
    'K', 'P', 'V', 'B', 1, 0, 0, 0,                     // one record
    0xE4, 0x04, 0x09, 0x04, 7, 0, 3, 0,                 // 040904E4, 7 + 3 units
    'V', 0, 'e', 0, 'r', 0, 's', 0, 'i', 0, 'o', 0, 'n', 0,  //
    '1', 0, '.', 0, '2', 0};

// Writes the lowest byte first and grows the buffer with zeros when needed: value 0x0409 with
// width 2 becomes 09 04. Existing bytes outside the field stay as they are.
void Put(Bytes& bytes, size_t at, uint64_t value, size_t width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A minimal little-endian ELF image: the header, the names section, one
// section with the given bytes and the section table (null, names, section).
Bytes MakeElf(bool elf64, const Bytes& content, const std::string& sectionName = ".kpversion") {
  // The first size belongs to the 64-bit class and the second to the 32-bit one: file header,
  // section table entry, and the width of offsets and sizes.
  const size_t header = elf64 ? 64 : 52, entry = elf64 ? 64 : 40, word = elf64 ? 8 : 4;
  // The explicit length 11 keeps the embedded zero bytes, at which a plain C string would end. It
  // also puts the section's own name at offset 11.
  std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
  Bytes image(header, 0);
  // Byte 4 holds the class, 2 for 64-bit, and byte 5 the byte order, 1 for little-endian.
  image[0] = 0x7F, image[1] = 'E', image[2] = 'L', image[3] = 'F', image[4] = elf64 ? 2 : 1, image[5] = 1;
  size_t namesAt = image.size();
  image.insert(image.end(), names.begin(), names.end());
  size_t contentAt = image.size();
  image.insert(image.end(), content.begin(), content.end());
  size_t tableAt = image.size();
  // Three zeroed entries; the first stays zero, as ELF requires of the null section. Nothing
  // follows the table, so any cut of the image damages it.
  image.resize(tableAt + 3 * entry, 0);
  auto section = [&](size_t index, uint32_t name, uint32_t type, size_t offset, size_t size) {
    size_t at = tableAt + index * entry;
    Put(image, at, name, 4);
    Put(image, at + 4, type, 4);
    Put(image, at + (elf64 ? 24 : 16), offset, word);
    Put(image, at + (elf64 ? 32 : 20), size, word);
  };
  // Type 3 is a string table and type 1 plain section content. The names start at offsets 1 and 11
  // of the names section.
  section(1, 1, 3, namesAt, names.size());
  section(2, 11, 1, contentAt, content.size());
  // The header fields that lead to the sections: table offset, entry size, three entries, and
  // index 1 for the names.
  Put(image, elf64 ? 0x28 : 0x20, tableAt, word);
  Put(image, elf64 ? 0x3A : 0x2E, entry, 2);
  Put(image, elf64 ? 0x3C : 0x30, 3, 2);
  Put(image, elf64 ? 0x3E : 0x32, 1, 2);
  return image;
}

// A block of records {translation, name, value} of ASCII texts.
Bytes MakeBlock(const std::vector<std::tuple<uint32_t, std::string, std::string>>& records) {
  Bytes block = {'K', 'P', 'V', 'B'};
  // The record count follows the four magic bytes. Each record is then 8 bytes of translation and
  // lengths, plus two bytes per character: Version with 1.2 takes 8 + 20 = 28.
  Put(block, 4, records.size(), 4);
  for (const auto& [translation, name, value] : records) {
    size_t at = block.size();
    Put(block, at, translation, 4);
    // Lengths count characters, not bytes.
    Put(block, at + 4, name.size(), 2);
    Put(block, at + 6, value.size(), 2);
    for (char c : name + value) block.push_back(static_cast<uint8_t>(c)), block.push_back(0);
  }
  return block;
}

TEST(VersionResources, ReadsRecordsOfBothElfClassesInStoredOrder) {
  // The two records differ in translation, so a mix-up or reordering of records would show.
  Bytes block = MakeBlock({{0x040C04E4, "Version", "20.0.146.0"}, {0x040904E4, "CompanyName", "Kel"}});
  for (bool elf64 : {false, true}) {
    Bytes image = MakeElf(elf64, block);
    std::vector<platform::VersionValue> values;
    ASSERT_TRUE(platform::ParseVersionValues(image.data(), image.size(), &values)) << elf64;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].translation, 0x040C04E4u);
    EXPECT_EQ(values[0].name, u"Version");
    EXPECT_EQ(values[0].value, u"20.0.146.0");
    EXPECT_EQ(values[1].translation, 0x040904E4u);
    EXPECT_EQ(values[1].name, u"CompanyName");
    EXPECT_EQ(values[1].value, u"Kel");
  }
}

TEST(VersionResources, RefusesImagesWithoutAWholeBlock) {
  Bytes block = MakeBlock({{0x040904E4, "Version", "1.0"}});
  Bytes wrongMagic = block;
  wrongMagic[0] = 'X';
  Bytes extraCount = block;
  // The low byte of the count now promises a second record that the block does not hold.
  extraCount[4] = 2;
  Bytes bigEndian = MakeElf(false, block);
  bigEndian[5] = 2;
  Bytes noBits = MakeElf(false, block);
  // The table ends the image, so its last 32-bit entry starts 40 bytes before the end, with the
  // type at 4. Type 8 marks a section that occupies no file space.
  Put(noBits, noBits.size() - 40 + 4, 8, 4);  // the version section takes no file bytes
  struct Case {
    const char* what;
    Bytes image;
  } cases[] = {
      {"other section name", MakeElf(false, block, ".kpversiox")},
      {"longer section name", MakeElf(false, block, ".kpversion2")},
      {"wrong magic", MakeElf(false, wrongMagic)},
      {"count beyond the records", MakeElf(true, extraCount)},
      {"record cut short", MakeElf(false, Bytes(block.begin(), block.end() - 1))},
      {"big-endian file", bigEndian},
      {"section without file bytes", noBits},
      {"not an ELF file", block},
  };
  for (const Case& c : cases) {
    std::vector<platform::VersionValue> values;
    EXPECT_FALSE(platform::ParseVersionValues(c.image.data(), c.image.size(), &values)) << c.what;
    EXPECT_TRUE(values.empty()) << c.what;
  }
}

// Every cut of a valid image and every corrupted header field is refused or
// read within the image (the sanitizers watch the reads).
TEST(VersionResources, TruncatedAndCorruptedImagesStayInBounds) {
  for (bool elf64 : {false, true}) {
    Bytes image = MakeElf(elf64, MakeBlock({{0x040904E4, "Version", "1.0"}}));
    std::vector<platform::VersionValue> values;
    for (size_t size = 0; size < image.size(); ++size) {
      // Copied to a buffer of exactly this size, so a read past the cut leaves the allocation and
      // a sanitizer can report it.
      Bytes cut(image.begin(), image.begin() + size);
      EXPECT_FALSE(platform::ParseVersionValues(cut.data(), cut.size(), &values)) << size;
    }
    for (size_t at = 0; at < image.size(); ++at) {
      for (uint8_t value : {0x00, 0x7F, 0xFF}) {
        Bytes corrupt = image;
        corrupt[at] = value;
        // The result is not checked, because some changed bytes, such as those in the value's
        // text, leave a readable image.
        platform::ParseVersionValues(corrupt.data(), corrupt.size(), &values);
      }
    }
  }
}

TEST(VersionResources, ReadsTheBlockTheLinkerPlacedInAFile) {
  std::vector<platform::VersionValue> values;
  // The running test program itself, whose one record is the block above.
  ASSERT_TRUE(platform::ReadFileVersionValues("/proc/self/exe", &values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].translation, 0x040904E4u);
  EXPECT_EQ(values[0].name, u"Version");
  EXPECT_EQ(values[0].value, u"1.2");
}

TEST(VersionResources, ADeliverableCarriesTheFrameworkVersion) {
  // The folder comes from the build; without the library there the test is skipped, not failed.
  std::string path = std::string(KP_FRAMEWORK_DIR) + "/kp200vm.so";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "kp200vm.so is not built";
  std::vector<platform::VersionValue> values;
  ASSERT_TRUE(platform::ReadFileVersionValues(path, &values));
  std::vector<std::u16string> names;
  for (const auto& entry : values) {
    EXPECT_EQ(entry.translation, 0x040904E4u);
    EXPECT_EQ(entry.value, u"20.0.146.0");
    names.push_back(entry.name);
  }
  // Comparing the whole list fixes the number of records and their order as well as their names.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Version", u"VersionVI", u"FileVersion", u"ProductVersion"}));
}

TEST(VersionResources, FileErrors) {
  std::vector<platform::VersionValue> values;
  EXPECT_FALSE(platform::ReadFileVersionValues("/nonexistent/kp200vm.so", &values));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);

  auto folder = std::filesystem::temp_directory_path() / ("kpversion-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // A folder exists, so the error is invalid data and not a missing file.
  EXPECT_FALSE(platform::ReadFileVersionValues(folder.string(), &values));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidData);
  auto file = folder / "plain.so";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // it is read.
  std::ofstream(file) << "not an image";
  EXPECT_FALSE(platform::ReadFileVersionValues(file.string(), &values));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidData);
  std::filesystem::remove_all(folder);
}

}  // namespace
