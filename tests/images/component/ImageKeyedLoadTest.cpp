// The factory's keyed loads: the settings come from the caller's key
// object, a second load of the same request is answered from the cache
// without reading, keyed and plain cached loads are listed apart, and the
// match forms hand out a copy of a listed picture with equal pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/streams/TextSourceOwner.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Key object that answers each request with one settings object and records the three words it was
// handed. The fixture below puts the settings in and takes them back, while the tests read the
// recorded words to learn how often the factory asked and with what. Comparing that count with the
// provider's fill count shows whether a load was read or came from the cache.
class CountingKey final : public CImageKeyObject {
 public:
  void KeyReserved0() noexcept override {}
  void KeyReserved1() noexcept override {}
  void KeyReserved2() noexcept override {}
  // Returns the plain pointer without adding a reference, so an image that keeps the settings has
  // to count its own. The fixture's last Release relies on that.
  CImageSettings* pSettingsFor(uintptr_t a, uintptr_t b, uintptr_t c) noexcept override {
    asked.push_back({a, b, c});
    return settings;
  }
  CImageSettings* settings = nullptr;
  std::vector<std::vector<uintptr_t>> asked;
};

// Implements both provider interfaces over one set of bytes and one counter, so the same object
// can serve the data form and the item form. The names in a request are ignored: different names
// give equal pixels, which the match test needs.
class CountingProviders final : public CImageDataProvider, public CImageItemProvider {
 public:
  // A null return means no error. The count goes up before the copy, so a request with empty bytes
  // counts as a fill too.
  CXError* pFillBuffer(const char16_t*, const char16_t*, std::vector<uint8_t>& buffer) noexcept override {
    ++fills;
    buffer = bytes;
    return nullptr;
  }
  uintptr_t nItemHandle(uintptr_t, uintptr_t) noexcept override { return 5; }
  CXError* pFillItem(ImageItemRequest& request) noexcept override {
    ++fills;
    *request.buffer = bytes;
    return nullptr;
  }
  Bytes bytes;
  int fills = 0;
};

// Keeps one block under any names, and the names last asked for.
class OneBlockSource final : public ITextSourceOwner {
 public:
  // Hands out a pointer into its own bytes, so the source must outlive the load and its bytes must
  // stay unchanged meanwhile. A null name is recorded as an empty string, since a string cannot be
  // built from null.
  bool bGetNamedBlock(const char16_t* name1, const char16_t* name2, const uint8_t** start,
                      uint32_t* size) noexcept override {
    asked = {name1 ? name1 : u"", name2 ? name2 : u""};
    *start = bytes.data();
    *size = uint32_t(bytes.size());
    return true;
  }
  bool bStoreNamedBlock(const char16_t*, const char16_t*, const void*, uint32_t) noexcept override { return false; }
  Bytes bytes;
  std::vector<std::u16string> asked;
};

// Gives each test a fresh key whose settings come from the factory. The base SetUp has to run
// first, because the factory is used straight after it.
class ImageKeyedLoad : public image_component::ImageComponentFilesTest {
 protected:
  void SetUp() override {
    ImageComponentFilesTest::SetUp();
    key.settings = factory->CreateSettings();
  }
  void TearDown() override {
    // Release answers the references that remain, so 0 proves that no image still holds the
    // settings. A test must therefore release its images, and any reference it got from pSettings,
    // before it ends.
    EXPECT_EQ(key.settings->Release(), 0) << "the images gave theirs back";
    ImageComponentFilesTest::TearDown();
  }
  static int32_t Width(CImageInterface* image) {
    int32_t size[2] = {};
    image->GetSize(size);
    return size[0];
  }
  CountingKey key;
};

TEST_F(ImageKeyedLoad, AKeyedFileLoadIsListedUnderTheKeysSettings) {
  Write("a.bmp", MakeBmp(24, 3, 2));
  CXError error;
  CImageInterface* first = factory->LoadFromFileByKeyI(u"\\a.bmp", &key, &error);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(key.asked.size(), 1u);
  // For a file load the three words are the path, the key object and the error target. The path is
  // compared as text, the other two as addresses.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(key.asked[0][0])), u"\\a.bmp");
  EXPECT_EQ(key.asked[0][1], reinterpret_cast<uintptr_t>(&key));
  EXPECT_EQ(key.asked[0][2], reinterpret_cast<uintptr_t>(&error));
  CImageSettings* attached = first->pSettings();
  EXPECT_EQ(attached, key.settings);
  // pSettings hands out a counted reference. Without this Release the count in TearDown would not
  // come down to 0.
  attached->Release();

  // The same path now holds a picture 5 wide instead of 3, so the width alone tells a cached
  // answer (3) from a fresh read (5).
  Write("a.bmp", MakeBmp(24, 5, 2));
  CImageInterface* again = factory->LoadFromFileByKeyI(u"\\a.bmp", &key, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Width(again), 3) << "answered from the cache";
  // Path and settings are the same as in the keyed load, so a width of 5 can only come from a
  // separate list.
  CImageInterface* plain = factory->LoadFromFileCachedI(u"\\a.bmp", key.settings, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Width(plain), 5) << "the plain cached form is listed apart";
  CImageInterface* keyless = factory->LoadFromFileByKeyI(u"\\a.bmp", nullptr, nullptr);
  ASSERT_NE(keyless, nullptr) << "no key object: no settings";
  EXPECT_EQ(keyless->pSettings(), nullptr);
  // Each Release reaches 0, so the two keyed loads handed out separate objects although the file
  // was read once for them.
  for (CImageInterface* image : {first, again, plain, keyless}) EXPECT_EQ(image->Release(), 0);
  EXPECT_EQ(factory->LoadFromFileByKeyI(u"\\none.bmp", &key, nullptr), nullptr);
}

TEST_F(ImageKeyedLoad, AMatchLoadHandsOutACopyOfAnEqualListedPicture) {
  const Bytes picture = MakeBmp(24, 3, 2);
  Write("a.bmp", picture);
  Write("b.bmp", picture);
  // Same 3 by 2 size as the others but 8 bits per pixel, so an equal size alone must not count as
  // a match.
  Write("c.bmp", MakeBmp(8, 3, 2));
  CImageInterface* listed = factory->LoadFromFileMatchI(u"\\a.bmp", &key, nullptr);
  ASSERT_NE(listed, nullptr);
  // The destination serves as a mark: a copy of the listed picture carries right = 3, while a
  // freshly read one still has 0.
  const Rect marked{1, 2, 3, 4};
  listed->SetDestRect(&marked);
  CImageInterface* equal = factory->LoadFromFileMatchI(u"\\b.bmp", &key, nullptr);
  ASSERT_NE(equal, nullptr);
  Rect dest{};
  equal->GetDestRect(&dest);
  EXPECT_EQ(dest.right, 3) << "a copy of the listed picture";
  // b.bmp has already gone through the match form, yet this load must not get the marked copy.
  CImageInterface* plain = factory->LoadFromFileByKeyI(u"\\b.bmp", &key, nullptr);
  ASSERT_NE(plain, nullptr);
  plain->GetDestRect(&dest);
  EXPECT_EQ(dest.right, 0) << "the keyed form reads its own picture";
  CImageInterface* other = factory->LoadFromFileMatchI(u"\\c.bmp", &key, nullptr);
  ASSERT_NE(other, nullptr);
  other->GetDestRect(&dest);
  EXPECT_EQ(dest.right, 0) << "other pixels are not equal";
  for (CImageInterface* image : {listed, equal, plain, other}) EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageKeyedLoad, ProvidersAreAskedOncePerKeyedRequest) {
  CountingProviders providers;
  providers.bytes = MakeBmp(24, 3, 2);
  CImageInterface* first = factory->LoadFromProviderByKeyI(&providers, u"n", u"s", &key, nullptr);
  CImageInterface* second = factory->LoadFromProviderByKeyI(&providers, u"n", u"s", &key, nullptr);
  ASSERT_TRUE(first && second);
  // Two loads, one fill: the second was answered from the list. The key is still asked both times,
  // because its settings are part of looking the request up.
  EXPECT_EQ(providers.fills, 1);
  ASSERT_EQ(key.asked.size(), 2u);
  // The object has two bases at different addresses, so the cast picks the one the factory was
  // given. Comparing with the address of the whole object would depend on the order of the bases.
  EXPECT_EQ(key.asked[0][0], reinterpret_cast<uintptr_t>(static_cast<CImageDataProvider*>(&providers)));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(key.asked[0][2])), u"s");

  // Provider and names are unchanged, but the item form reads once more, taking the count from 1
  // to 2. Its requests are thus listed apart from those of the data form.
  CImageInterface* item = factory->LoadFromItemProviderByKeyI(&providers, u"n", u"s", &key, nullptr);
  CImageInterface* itemAgain = factory->LoadFromItemProviderByKeyI(&providers, u"n", u"s", &key, nullptr);
  ASSERT_TRUE(item && itemAgain);
  EXPECT_EQ(providers.fills, 2);
  const Rect marked{0, 0, 7, 7};
  // Both listed pictures have equal pixels, so the match may find either. Marking both keeps the
  // test independent of which one it is.
  first->SetDestRect(&marked);  // the two listed pictures
  item->SetDestRect(&marked);
  CImageInterface* matched = factory->LoadFromItemProviderMatchI(&providers, u"other", nullptr, &key, nullptr);
  ASSERT_NE(matched, nullptr);
  // The pixels must be read before they can be compared, so a match under a new name costs a fill
  // even though a copy is handed out.
  EXPECT_EQ(providers.fills, 3);
  Rect dest{};
  matched->GetDestRect(&dest);
  EXPECT_EQ(dest.right, 7) << "the equal listed picture's copy";
  providers.bytes.clear();
  EXPECT_EQ(factory->LoadFromItemProviderMatchI(&providers, u"empty", nullptr, &key, nullptr), nullptr);
  for (CImageInterface* image : {first, second, item, itemAgain, matched}) EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageKeyedLoad, ARecordIsReadFromItsDataBlockPathOrNamedSource) {
  const Bytes picture = MakeBmp(24, 3, 2);
  // The data block at an odd address, its length in the word before it.
  Bytes handle(5 + 4 + picture.size());
  // The length takes offsets 5 to 8 and the picture starts at 9. Neither is aligned to four bytes,
  // so the reader must not count on alignment.
  PutU32(handle, 5, uint32_t(picture.size()));
  std::copy(picture.begin(), picture.end(), handle.begin() + 9);
  ImageRecord record;
  record.flags = kImageRecordFromData;
  record.data = handle.data() + 9;
  CXError error;
  CImageInterface* fromData = factory->LoadFromRecordI(&record, &key, &error);
  ASSERT_NE(fromData, nullptr);
  EXPECT_EQ(Width(fromData), 3);
  ASSERT_EQ(key.asked.size(), 1u);
  // For a record the first word is the address of the record itself, where a file load passes the
  // path.
  EXPECT_EQ(key.asked[0], (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(&record),
                                                  reinterpret_cast<uintptr_t>(&key),
                                                  reinterpret_cast<uintptr_t>(&error)}));
  CImageSettings* attached = fromData->pSettings();
  EXPECT_EQ(attached, key.settings);
  attached->Release();

  Write("r.bmp", MakeBmp(24, 4, 2));
  ImageRecord byPath;
  // Both flags are set but no data block is given. The widths 3, 4 and 5 used in this test tell
  // which origin was read.
  byPath.flags = kImageRecordByPath | kImageRecordFromData;
  byPath.path = u"\\r.bmp";
  CImageInterface* fromFile = factory->LoadFromRecordI2(&byPath, &key, nullptr);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(Width(fromFile), 4) << "the path wins over the data block";

  OneBlockSource source;
  source.bytes = MakeBmp(24, 5, 2);
  // With neither flag set, the record falls back to its source and the two names.
  ImageRecord named;
  named.source = &source;
  named.name = u"field";
  named.secondName = u"second";
  CImageInterface* fromSource = factory->LoadFromRecordI(&named, &key, nullptr);
  ASSERT_NE(fromSource, nullptr);
  EXPECT_EQ(Width(fromSource), 5);
  EXPECT_EQ(source.asked, (std::vector<std::u16string>{u"field", u"second"}));
  for (CImageInterface* image : {fromData, fromFile, fromSource}) EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageKeyedLoad, ARecordWithoutASourceOrWithASizeGivesNoImage) {
  OneBlockSource source;
  source.bytes = MakeBmp(24, 5, 2);
  // A width or height of -1 means no size is asked. Setting either one is refused with 250002,
  // while a missing source gives no image and leaves the code at 0.
  const struct {
    const char* what;
    ITextSourceOwner* source;
    int32_t width, height;
    uint32_t code;
  } rows[] = {{"no source", nullptr, -1, -1, 0},
              {"height asked", &source, -1, 100, 250002},
              {"width asked", &source, 100, -1, 250002},
              {"both asked", &source, 10, 10, 250002}};
  for (const auto& row : rows) {
    ImageRecord record;
    record.source = row.source;
    record.width = row.width;
    record.height = row.height;
    // A new error for each row, so a code from the row before cannot pass for this one.
    CXError error;
    EXPECT_EQ(factory->LoadFromRecordI(&record, &key, &error), nullptr) << row.what;
    EXPECT_EQ(error.nCode, row.code) << row.what;
  }
  ImageRecord empty;
  // The flag asks for a data block that the record does not have. The answer is null, as it is for
  // a null record.
  empty.flags = kImageRecordFromData;
  EXPECT_EQ(factory->LoadFromRecordI(&empty, &key, nullptr), nullptr) << "no data block";
  EXPECT_EQ(factory->LoadFromRecordI(nullptr, &key, nullptr), nullptr);
}

}  // namespace
