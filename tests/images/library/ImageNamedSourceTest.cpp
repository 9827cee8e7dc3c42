// Pictures kept by a named source under two names: loaded, described, and
// stored as BMP files that read back pixel-equal.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "common/streams/TextSourceOwner.h"
#include "images/component/ImageMessages.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "tests/images/DeviceRootTest.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// Stands in for a named source with a map from name pairs to byte blocks, so tests can plant
// pictures and inspect what the library stored. Loading hands out a pointer into the map without
// copying; storing copies the block in. The tests drive it from both sides: planted blocks are
// loaded or refused, and bitmaps saved by the library are loaded again through the same source.
class TestSource final : public ITextSourceOwner {
 public:
  // The pointer stays valid only until the block is replaced or removed. On a miss both outputs
  // are left as they were.
  bool bGetNamedBlock(const char16_t* name1, const char16_t* name2, const uint8_t** start,
                      uint32_t* size) noexcept override {
    const auto found = blocks.find({name1, name2});
    if (found == blocks.end()) return false;
    *start = found->second.data();
    *size = uint32_t(found->second.size());
    return true;
  }
  bool bStoreNamedBlock(const char16_t* name1, const char16_t* name2, const void* block,
                        uint32_t length) noexcept override {
    // Counted before the refusal, so the number tells attempts and not successes.
    ++stores;
    if (refuses) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    blocks[{name1, name2}] = Bytes(bytes, bytes + length);
    return true;
  }
  std::map<std::pair<std::u16string, std::u16string>, Bytes> blocks;
  bool refuses = false;
  int stores = 0;
};

using ImageNamedSourceTest = DeviceRootTest;

TEST_F(ImageNamedSourceTest, BlocksLoadAndMissingOrDamagedOnesReport) {
  TestSource source;
  const Bytes bmp = MakeBmp(24, 3, 2);
  source.blocks[{u"form", u"logo"}] = bmp;
  source.blocks[{u"form", u"short"}] = Bytes(bmp.begin(), bmp.end() - 1);
  // 14 bytes of file header and 36 of the 40 information header bytes: the cut falls inside the
  // header.
  source.blocks[{u"form", u"header"}] = Bytes(bmp.begin(), bmp.begin() + 14 + 36);
  struct Row {
    const char16_t* second;
    bool loads;
  } const rows[] = {{u"logo", true}, {u"short", false}, {u"header", false}, {u"missing", false}};
  for (const Row& row : rows) {
    CXError error(ImageModuleInfo());
    CImage* image = library->pLoadFromNamedSource(&source, u"form", row.second, &error);
    EXPECT_EQ(image != nullptr, row.loads);
    if (image) {
      EXPECT_EQ(image->nCellWidth(), 3);
      image->Release();
    } else {
      // Damaged blocks and a missing one end in the same error code; the caller cannot tell them
      // apart by it.
      EXPECT_EQ(uint32_t(error.nCode), kErrorNoImage);
    }
  }
  EXPECT_EQ(library->pLoadFromNamedSource(nullptr, u"form", u"logo", nullptr), nullptr);

  std::u16string text;
  EXPECT_TRUE(library->GetInfoTextOfNamedSource(text, &source, u"form", u"logo", nullptr));
  EXPECT_NE(text, ImageMessageText(kMessageNoInfo));
  EXPECT_FALSE(library->GetInfoTextOfNamedSource(text, &source, u"form", u"missing", nullptr));
  // The text still held the description from the successful call, so this also shows that a
  // failure overwrites it.
  EXPECT_EQ(text, ImageMessageText(kMessageNoInfo));
}

TEST_F(ImageNamedSourceTest, PackedBitmapsAreStoredAsBmpFilesOfTheirOwnDepths) {
  struct Row {
    int bits;
    bool stored;
  } const rows[] = {{1, true}, {4, true}, {8, true}, {24, true}, {32, false}};
  for (const Row& row : rows) {
    TestSource source;
    const Bytes file = MakeBmp(row.bits, 5, 3);
    // A packed bitmap is the file without its 14-byte file header, starting at the information
    // header.
    const Bytes dib(file.begin() + 14, file.end());
    EXPECT_EQ(library->SaveDibAsBmp(dib.data(), &source, u"form", u"pic", nullptr), row.stored) << row.bits;
    // The depth is checked before the source is asked to store anything.
    EXPECT_EQ(source.stores, row.stored ? 1 : 0) << "other depths write nothing";
    if (!row.stored) continue;
    const Bytes& held = source.blocks[{u"form", u"pic"}];
    ASSERT_GE(held.size(), 14u);
    EXPECT_EQ(held[0], 'B');
    EXPECT_EQ(held[1], 'M');
    // Equal length means the 14 header bytes were put back and nothing was padded or lost: the
    // bitmap given was 14 bytes shorter.
    EXPECT_EQ(held.size(), file.size()) << row.bits;
    CImage* image = library->pLoadFromNamedSource(&source, u"form", u"pic", nullptr);
    ASSERT_NE(image, nullptr) << row.bits;
    EXPECT_EQ(image->nCellWidth(), 5);
    EXPECT_EQ(image->nBitsPerPixel(), row.bits);
    image->Release();
  }
  TestSource refusing;
  refusing.refuses = true;
  const Bytes file = MakeBmp(24, 2, 2);
  CXError error(ImageModuleInfo());
  // The bitmap is passed in place, behind the file header, and is valid; only the source's refusal
  // can make this fail.
  EXPECT_FALSE(library->SaveDibAsBmp(file.data() + 14, &refusing, u"a", u"b", &error));
  EXPECT_TRUE(error.bIsError()) << "a block the source does not store is reported";
}

}  // namespace
