// The description block of a data file header: written and read back at
// the 1252 level and at the UTF-8 level, and refused when cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/fulltext/FullTextDescription.h"

namespace {

constexpr uint32_t kLevel5 = 0x50019;
constexpr uint32_t kLevel10 = 0xA0019;
// The sections after the full-text indexes of a description without wide
// texts and without settings: text E, the creation time, the cipher modes
// and the extension block's byte count.
constexpr size_t kLastSections = 1 + 8 + 4 + 4;

CFileDescription* MakeDescription(const char16_t* fileName, const char16_t* itemName) {
  auto* file = new CFileDescription();
  file->SetName(fileName);
  file->SetFolder(u"\\Data");
  for (const char16_t* name : {itemName, u"Count"}) {
    auto* item = new CItemDescription(name, name == itemName ? 2 : 5, name == itemName ? 12 : 4);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

std::vector<uint8_t> Build(CFileDescription* description, uint32_t version) {
  SDescriptionBlock block;
  block.description = description;
  block.userWord = 77;
  CBinaryStream out;
  EXPECT_TRUE(BuildDescriptionBlock(block, version, out));
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

// The block cut to its first bytes, with its checksum made again so that
// only the missing bytes are refused.
uint32_t nReadCut(std::vector<uint8_t> bytes, size_t length, uint32_t version, SDescriptionBlock* block) {
  bytes.resize(length);
  if (length >= 2) {
    const uint16_t checksum = wChecksum16(bytes.data() + 2, uint32_t(length - 2));
    bytes[0] = uint8_t(checksum);
    bytes[1] = uint8_t(checksum >> 8);
  }
  return ReadDescriptionBlock(bytes.data(), uint32_t(length), version, block);
}

TEST(DescriptionBlock, TextsOutsideCodePage1252NeedLevel10AndRoundTripThere) {
  CFileDescription* plain = MakeDescription(u"Client", u"Pr\u00e9nom");
  CFileDescription* wide = MakeDescription(u"\u5ba2\u6237", u"\u540d\u5b57");
  EXPECT_FALSE(bNeedsLevel10(*plain));
  EXPECT_TRUE(bNeedsLevel10(*wide));
  SDescriptionBlock refused;
  refused.description = wide;
  CBinaryStream out;
  EXPECT_FALSE(BuildDescriptionBlock(refused, kLevel5, out)) << "1252 texts cannot hold the names";

  const struct {
    CFileDescription* description;
    uint32_t version;
  } rows[] = {{plain, kLevel5}, {plain, kLevel10}, {wide, kLevel10}};
  for (const auto& row : rows) {
    const std::vector<uint8_t> bytes = Build(row.description, row.version);
    SDescriptionBlock read;
    ASSERT_EQ(ReadDescriptionBlock(bytes.data(), uint32_t(bytes.size()), row.version, &read), 0u);
    EXPECT_EQ(read.description->Name(), row.description->Name());
    EXPECT_EQ(read.description->Folder(), row.description->Folder());
    ASSERT_EQ(read.description->nGetItemCount(), 2u);
    EXPECT_EQ(read.description->pGetItem(0)->Name(), row.description->pGetItem(0)->Name());
    EXPECT_EQ(read.userWord, 77u);
    read.description->Release();
  }
  plain->Release();
  wide->Release();
}

TEST(DescriptionBlock, ABlockCutInsideItsFieldsIsRefused) {
  // Attached flag, directory texts A and B, the user word and the later
  // sections (two flag words, text C, two extra texts, text D, no
  // full-text index, the last sections) may be absent (a half of one of them is refused or
  // not; nothing is left behind).
  const struct {
    const char16_t* itemName;
    uint32_t version;
    size_t optionalTail;
  } rows[] = {{u"Name", kLevel5, 1 + 2 + 2 + 4 + 8 + 2 + 6 + 2 + 4 + kLastSections},
              {u"\u540d\u5b57", kLevel10, 1 + 1 + 1 + 4 + 8 + 1 + 2 + 1 + 4 + kLastSections}};
  for (const auto& row : rows) {
    CFileDescription* description = MakeDescription(u"Client", row.itemName);
    const std::vector<uint8_t> bytes = Build(description, row.version);
    const size_t fieldsEnd = bytes.size() - row.optionalTail;
    for (size_t length = 0; length < bytes.size(); ++length) {
      SDescriptionBlock read;
      const uint32_t error = nReadCut(bytes, length, row.version, &read);
      if (length < fieldsEnd) {
        EXPECT_NE(error, 0u) << length;
      } else if (length == fieldsEnd) {
        EXPECT_EQ(error, 0u) << "the optional sections may all be absent";
      }
      EXPECT_EQ(read.description != nullptr, error == 0) << "nothing survives a failure";
      if (read.description) read.description->Release();
    }
    description->Release();
  }
}

// Two full-text indexes, the second with an option block (kept from
// level 12 on).
CFileDescription* MakeIndexed(const char16_t* indexName) {
  CFileDescription* file = MakeDescription(u"Docs", u"Title");
  CFullTextDescription first(indexName, 1);
  first.SetPendingItems(u"Title");
  first.ResolveItems(*file);
  first.SetOption({kFullTextIgnoreCase, 0, {}}, u"Docs");
  first.SetOption({kFullTextMinLength, 3, {}}, u"Docs");
  file->AddFullTextIndex(first);
  CFullTextDescription second(u"Both", 7);
  second.SetPendingItems(u"Count+Title");
  second.ResolveItems(*file);
  second.SetOption({kFullTextOption5, 0, {1, 2, 3}}, u"Docs");
  file->AddFullTextIndex(second);
  return file;
}

TEST(DescriptionBlock, FullTextIndexesRoundTripWithTheirItemsAndOptions) {
  constexpr uint32_t kLevel12 = 0xC0019;
  const struct {
    const char16_t* indexName;
    uint32_t version;
    bool blocks;
  } rows[] = {{u"Words", kLevel5, false}, {u"Mots\u00e9", kLevel10, false}, {u"\u8bcd", kLevel12, true}};
  for (const auto& row : rows) {
    CFileDescription* file = MakeIndexed(row.indexName);
    EXPECT_EQ(bNeedsLevel10(*file), row.version == kLevel12) << row.version;
    const std::vector<uint8_t> bytes = Build(file, row.version);
    SDescriptionBlock read;
    ASSERT_EQ(ReadDescriptionBlock(bytes.data(), uint32_t(bytes.size()), row.version, &read), 0u) << row.version;
    const auto& indexes = read.description->FullTextIndexes();
    ASSERT_EQ(indexes.size(), 2u);
    EXPECT_EQ(indexes[0].GetName(), row.indexName);
    EXPECT_EQ(indexes[1].nIdentifier(), 7u);
    EXPECT_TRUE(indexes[0].bIsSame(file->FullTextIndexes()[0], CFullTextDescription::kCompareOptions, nullptr));
    ASSERT_EQ(indexes[1].Items().size(), 2u);
    EXPECT_EQ(indexes[1].Items()[0], read.description->pGetItem(1)) << "items are the read description's own";
    const SFullTextOption* option = indexes[1].pFindOption(kFullTextOption5);
    ASSERT_NE(option, nullptr);
    const std::vector<uint8_t> kept = row.blocks ? std::vector<uint8_t>{1, 2, 3} : std::vector<uint8_t>();
    EXPECT_EQ(option->block, kept);
    read.description->Release();
    // Cut anywhere inside the full-text section, the block is refused.
    const size_t sectionEnd = bytes.size() - kLastSections;
    for (size_t length = sectionEnd - 1; length > sectionEnd - 20; --length) {
      SDescriptionBlock cut;
      EXPECT_NE(nReadCut(bytes, length, row.version, &cut), 0u) << length;
      EXPECT_EQ(cut.description, nullptr);
    }
    file->Release();
  }
}

TEST(DescriptionBlock, AFullTextIndexNamingAnItemTheFileLacksIsRefused) {
  CFileDescription* file = MakeIndexed(u"Words");
  std::vector<uint8_t> bytes = Build(file, kLevel5);
  file->Release();
  // The second index's first item index (1, "Count") lies after its name
  // "Both" (count, 4 bytes, 0), its identifier and its item count.
  const std::vector<uint8_t> both = {4, 0, 'B', 'o', 't', 'h', 0};
  const auto at = std::search(bytes.begin(), bytes.end(), both.begin(), both.end());
  ASSERT_NE(at, bytes.end());
  const size_t item = size_t(at - bytes.begin()) + both.size() + 8;
  ASSERT_EQ(bytes[item], 1);
  bytes[item] = 2;
  SDescriptionBlock read;
  EXPECT_NE(nReadCut(bytes, bytes.size(), kLevel5, &read), 0u);
  EXPECT_EQ(read.description, nullptr);
}

TEST(DescriptionBlock, UnfinishedOrInvalidUtf8IsRefused) {
  CFileDescription* description = MakeDescription(u"Client", u"\u540d\u5b57");
  std::vector<uint8_t> bytes = Build(description, kLevel10);
  description->Release();
  const size_t nameAt = 2 + kPasswordCheckSize + 16;  // after the checksum, the check value and the identity
  ASSERT_EQ(bytes[nameAt], 'C');
  for (const uint8_t bad : {uint8_t(0xC3), uint8_t(0xFF)}) {
    std::vector<uint8_t> damaged = bytes;
    damaged[nameAt + 5] = bad;  // "Clien" then a lead byte without its follower, or no UTF-8 at all
    SDescriptionBlock read;
    EXPECT_NE(nReadCut(damaged, damaged.size(), kLevel10, &read), 0u) << int(bad);
    EXPECT_EQ(read.description, nullptr);
  }
}

// A description with every setting the block keeps, on a wide text item.
CFileDescription* MakeWithSettings() {
  CFileDescription* file = MakeDescription(u"Client", u"Name");
  auto* wide = new CItemDescription(u"Title", 39, 10);
  file->AddItem(wide);
  wide->Release();
  file->FinishLayout();
  file->SetExtension(u".fic");  // an empty one reads back as ".fic"
  SStoredFileFields& s = file->Stored();
  s.directoryA = u"A";
  s.directoryF = u"F";
  s.textD = u"D";
  s.textE = u"E";
  s.optionH = 0x0C;  // both bits 2 and 3: kept as 0
  s.cipherModes[1] = 2;
  s.extensionData = {9, 8, 7};
  file->pGetItem(1)->Stored().word = 0xBEEF;
  file->pGetItem(2)->Stored().secondTypeText = u"second";
  return file;
}

// The block with its checksum made again.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
  const uint16_t checksum = wChecksum16(bytes.data() + 2, uint32_t(bytes.size() - 2));
  bytes[0] = uint8_t(checksum);
  bytes[1] = uint8_t(checksum >> 8);
  return bytes;
}

TEST(DescriptionBlock, EverySettingReadsBackAndIsWrittenAgainUnchanged) {
  CFileDescription* file = MakeWithSettings();
  const std::vector<uint8_t> bytes = Build(file, kLevel5);
  file->Release();
  const size_t extension = bytes.size() - 4 - 3;  // its byte count, then 3 bytes
  ASSERT_EQ(bytes[extension], 7);
  std::vector<uint8_t> pastEnd = bytes;
  pastEnd[extension] = 8;
  std::vector<uint8_t> belowItself = bytes;
  belowItself[extension] = 3;
  const struct {
    const char* name;
    std::vector<uint8_t> block;
    bool read;
    size_t extensionBytes;
  } rows[] = {
      {"whole", bytes, true, 3},
      {"one byte short", Resealed({bytes.begin(), bytes.end() - 1}), false, 0},
      {"extension block missing", Resealed({bytes.begin(), bytes.begin() + long(extension)}), true, 0},
      {"extension count past the end", Resealed(pastEnd), false, 0},
      {"extension count below its own size", Resealed(belowItself), false, 0},
  };
  for (const auto& row : rows) {
    SDescriptionBlock read;
    const uint32_t error = ReadDescriptionBlock(row.block.data(), uint32_t(row.block.size()), kLevel5, &read);
    ASSERT_EQ(error == 0, row.read) << row.name;
    if (!row.read) {
      EXPECT_EQ(read.description, nullptr) << row.name;
      continue;
    }
    const CFileDescription& d = *read.description;
    EXPECT_EQ(d.Stored().extensionData.size(), row.extensionBytes) << row.name;
    EXPECT_EQ(d.Stored().directoryF, u"F");
    EXPECT_EQ(d.Stored().textE, u"E");
    EXPECT_EQ(d.Stored().optionH, 0);
    EXPECT_EQ(d.Stored().cipherModes[1], 2);
    EXPECT_EQ(d.pGetItem(1)->Stored().word, 0xBEEF);
    EXPECT_EQ(d.pGetItem(2)->Stored().secondTypeText, u"second");
    if (row.extensionBytes) {
      const std::vector<uint8_t> again = Build(read.description, kLevel5);
      ASSERT_EQ(again.size(), bytes.size());
      EXPECT_EQ(std::mismatch(again.begin(), again.end(), bytes.begin()).first - again.begin(), long(again.size()))
          << "written again unchanged";
    }
    read.description->Release();
  }
}

TEST(DescriptionBlock, AnOverlongDirectoryTextTakesItsDefault) {
  CFileDescription* file = MakeDescription(u"Client", u"Name");
  file->Stored().directoryB = u"B";
  std::vector<uint8_t> bytes = Build(file, kLevel5);
  file->Release();
  // Directory text B (count 1, "B", 0) stretched to 261 characters.
  const std::vector<uint8_t> textB = {1, 0, 'B', 0};
  const auto at = std::search(bytes.begin(), bytes.end(), textB.begin(), textB.end());
  ASSERT_NE(at, bytes.end());
  const size_t offset = size_t(at - bytes.begin());
  bytes[offset] = 5;
  bytes[offset + 1] = 1;
  bytes.insert(bytes.begin() + long(offset) + 3, 260, 'x');
  SDescriptionBlock read;
  ASSERT_EQ(ReadDescriptionBlock(Resealed(bytes).data(), uint32_t(bytes.size()), kLevel5, &read), 0u);
  EXPECT_EQ(read.description->Stored().directoryB, u"");
  read.description->Release();
}

TEST(DescriptionBlock, KeyOptionsComeFromTheKeyWordOrThePart) {
  auto* key = new CItemDescription(u"Key", 2, 10, 1, uint16_t(kKeyWithDuplicates | kKeyOptionB));
  EXPECT_FALSE(bKeyOption5(*key, -1));
  EXPECT_TRUE(bKeyOption6(*key, -1));
  EXPECT_FALSE(bKeyOption7(*key, -1));
  EXPECT_FALSE(bKeyOption6(*key, 0)) << "no part 0";
  key->Release();
}

// 300 items of 255 texts of 65535 characters: 5 GB, past what the 32-bit
// record layout can place.
TEST(DescriptionBlock, ItemsTooLargeForARecordAreRefused) {
  for (const uint32_t count : {250u, 300u}) {
    auto* file = new CFileDescription();
    file->SetName(u"Huge");
    for (uint32_t n = 0; n < count; ++n) {
      auto* item = new CItemDescription(u"T" + std::u16string(1, char16_t(u'A' + n % 26)) + char16_t(u'0' + n / 26), 2,
                                        65535, 255);
      file->AddItem(item);
      item->Release();
    }
    const std::vector<uint8_t> bytes = Build(file, kLevel10);
    SDescriptionBlock read;
    const uint32_t error = ReadDescriptionBlock(bytes.data(), uint32_t(bytes.size()), kLevel10, &read);
    EXPECT_EQ(error != 0, count == 300u) << count;
    if (read.description) read.description->Release();
    file->Release();
  }
}

}  // namespace
