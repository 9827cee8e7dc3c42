// Pictures handed over by the providers of other components: a provider
// fills a buffer (an item provider through its request record), its error
// reaches the caller, and the cached forms ask the provider only once per
// key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "images/component/ImageMessages.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/image/ImageSettings.h"
#include "images/library/ImageLibrary.h"
#include "tests/images/DeviceRootTest.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// A provider holding one picture; it fails with its own error when asked to.
class TestProvider final : public CImageDataProvider {
 public:
  explicit TestProvider(Bytes bytes) : m_bytes(std::move(bytes)) {}
  // A null return means success. On failure the returned error is a member of the provider, which
  // keeps owning it, and the buffer stays untouched.
  CXError* pFillBuffer(const char16_t* name, const char16_t* secondName, Bytes& buffer) noexcept override {
    ++calls;
    // A string cannot be built from a null pointer, so a missing name is recorded under a text of
    // its own.
    lastName = name ? name : u"(none)";
    lastSecondName = secondName ? secondName : u"(none)";
    if (fails) return &failure;
    buffer = m_bytes;
    return nullptr;
  }
  bool fails = false;
  int calls = 0;
  std::u16string lastName, lastSecondName;
  CXError failure{ImageModuleInfo()};

 private:
  Bytes m_bytes;
};

// Counterpart of TestProvider for the record form: the names, handle and buffer arrive in one
// request. It has no failure switch, so a test gets a failing load from it by giving it no bytes.
class TestItemProvider final : public CImageItemProvider {
 public:
  explicit TestItemProvider(Bytes bytes) : m_bytes(std::move(bytes)) {}
  // The sum makes the arguments visible in the result: only a pair adding up to 0 gives exactly
  // 0x51.
  uintptr_t nItemHandle(uintptr_t first, uintptr_t second) noexcept override { return 0x51 + first + second; }
  CXError* pFillItem(ImageItemRequest& request) noexcept override {
    ++calls;
    // The record is copied so that the test can look at its fields after the call; the picture
    // goes through the request's own buffer pointer.
    seen = request;
    *request.buffer = m_bytes;
    return nullptr;
  }
  int calls = 0;
  ImageItemRequest seen;

 private:
  Bytes m_bytes;
};

using ImageProviderTest = DeviceRootTest;

TEST_F(ImageProviderTest, ProvidedBytesLoadAndDamagedOrMissingOnesGiveNone) {
  const Bytes bmp = MakeBmp(24, 3, 2);
  struct Row {
    const char* what;
    Bytes bytes;
    bool fails;
    bool loads;
  } const rows[] = {
      {"a whole picture", bmp, false, true},
      {"one byte short", Bytes(bmp.begin(), bmp.end() - 1), false, false},
      {"one header field short", Bytes(bmp.begin(), bmp.begin() + 14 + 36), false, false},
      {"an empty buffer", {}, false, false},
      {"the provider's own error", bmp, true, false},
  };
  for (const Row& row : rows) {
    TestProvider provider(row.bytes);
    provider.fails = row.fails;
    // The error is prepared in all rows but handed out only when `fails` is set, so the other rows
    // also show that it does not leak to the caller unasked.
    provider.failure.SetError(ImageModuleInfo(), 250002);
    CXError error(ImageModuleInfo());
    CImage* image = library->pLoadFromProvider(&provider, u"a", u"b.bmp", &error);
    EXPECT_EQ(image != nullptr, row.loads) << row.what;
    // Checked for the failing rows too: the names arrive unchanged whatever comes back.
    EXPECT_EQ(provider.lastName, u"a");
    EXPECT_EQ(provider.lastSecondName, u"b.bmp");
    if (image) {
      EXPECT_EQ(image->nCellWidth(), 3) << row.what;
      image->Release();
    }
    // The failing row carries a whole picture, so this case has to be told apart first. An empty
    // buffer gives no image and no error, while bytes that cannot be decoded give kErrorNoImage.
    if (row.fails) {
      EXPECT_EQ(error.nCode, 250002) << "the provider's error reaches the caller";
    } else if (row.bytes.empty()) {
      EXPECT_FALSE(error.bIsError()) << "an empty buffer is no error";
    } else if (!row.loads) {
      EXPECT_EQ(uint32_t(error.nCode), kErrorNoImage) << row.what;
    }
  }
  // A null provider gives no image, here with no error object to report into.
  EXPECT_EQ(library->pLoadFromProvider(nullptr, u"a", nullptr, nullptr), nullptr);
}

TEST_F(ImageProviderTest, ItemProvidersGetTheirRequestRecord) {
  TestItemProvider provider(MakeBmp(8, 4, 2));
  CImage* image = library->pLoadFromItemProvider(&provider, u"first", u"second", nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->nCellHeight(), 2);
  image->Release();
  // The library fills in the record's own size before the provider sees it.
  EXPECT_EQ(provider.seen.size, 92u);
  EXPECT_EQ(std::u16string(provider.seen.name), u"first");
  EXPECT_EQ(std::u16string(provider.seen.secondName), u"second");
  EXPECT_EQ(provider.seen.handle, 0x51u) << "the provider's handle for (0, 0)";
  // Joined with OR, the three fields give 0 only if none of them has a bit set.
  EXPECT_EQ(provider.seen.unused12 | provider.seen.unused20 | provider.seen.unused28[15], 0u);
  // Through the factory other components call.
  CImageFactory* factory = library->pGetFactory();
  // Only the second name is given here, so the item path must accept a null first name.
  CImageInterface* face = factory->LoadFromItemProviderI(&provider, nullptr, u"x", nullptr);
  ASSERT_NE(face, nullptr);
  face->Release();
  // pGetFactory hands out a reference, which is returned once the image is released.
  factory->Release();
}

TEST_F(ImageProviderTest, CachedProviderLoadsAskOncePerKey) {
  TestProvider provider(MakeBmp(24, 2, 2));
  TestItemProvider items(MakeBmp(24, 2, 2));
  CImageSettings* settings = library->CreateSettings();
  CImage* first = library->pLoadFromProviderCached(&provider, u"p", nullptr, settings, nullptr);
  CImage* again = library->pLoadFromProviderCached(&provider, u"p", nullptr, settings, nullptr);
  // Same text in the other position: a key that merely joined the names would find the first entry
  // and leave the call count at 1.
  CImage* swapped = library->pLoadFromProviderCached(&provider, nullptr, u"p", settings, nullptr);
  CImage* item = library->pLoadFromItemProviderCached(&items, u"p", nullptr, settings, nullptr);
  CImage* itemAgain = library->pLoadFromItemProviderCached(&items, u"p", nullptr, settings, nullptr);
  // All five images are still held here. Releasing `first` before the second load could have
  // emptied its entry and turned the expected hit into another provider call.
  ASSERT_TRUE(first && again && swapped && item && itemAgain);
  // Three loads make two calls: one for the name in first place, a hit, and one for the name in
  // second place.
  EXPECT_EQ(provider.calls, 2) << "the names do not trade places in the key";
  EXPECT_EQ(items.calls, 1);
  EXPECT_NE(first, again) << "a hit gives a copy";
  for (CImage* image : {first, again, swapped, item, itemAgain}) image->Release();
  // A failed load is not listed: the provider is asked again.
  provider.fails = true;
  EXPECT_EQ(library->pLoadFromProviderCached(&provider, u"q", nullptr, settings, nullptr), nullptr);
  EXPECT_EQ(library->pLoadFromProviderCached(&provider, u"q", nullptr, settings, nullptr), nullptr);
  // The two earlier calls plus one for each failed load.
  EXPECT_EQ(provider.calls, 4);
  settings->Release();
}

TEST_F(ImageProviderTest, InformationTextsOfProvidedPictures) {
  TestProvider provider(MakeBmp(24, 3, 2));
  TestItemProvider items(MakeBmp(24, 3, 2));
  std::u16string text, itemText;
  ASSERT_TRUE(library->GetInfoTextOfProvider(text, &provider, u"a.bmp", nullptr, nullptr));
  ASSERT_TRUE(library->GetInfoTextOfItemProvider(itemText, &items, u"a.bmp", nullptr, nullptr));
  EXPECT_NE(text, ImageMessageText(kMessageNoInfo));
  // Both provider forms hold the same picture under the same name, so the route must not show in
  // the text.
  EXPECT_EQ(itemText, text);
  provider.fails = true;
  provider.failure.SetError(ImageModuleInfo(), 250002);
  CXError error(ImageModuleInfo());
  EXPECT_FALSE(library->GetInfoTextOfProvider(text, &provider, u"a.bmp", nullptr, &error));
  // The earlier description is replaced, so a caller that ignores the result does not show the
  // text of another picture.
  EXPECT_EQ(text, ImageMessageText(kMessageNoInfo));
  EXPECT_EQ(error.nCode, 250002);
  TestItemProvider empty(Bytes{});
  // No bytes count as a failure for the text, just as they give no image when loading.
  EXPECT_FALSE(library->GetInfoTextOfItemProvider(text, &empty, u"a.bmp", nullptr, nullptr));
  EXPECT_EQ(text, ImageMessageText(kMessageNoInfo));
}

}  // namespace

namespace {

// A list provider holding one picture under one name; its count chooses the
// fill operation the library asks.
class TestListProvider final : public CImageListProvider {
 public:
  TestListProvider(Bytes bytes, int32_t count) : m_bytes(std::move(bytes)), m_count(count) {}
  // The count is whatever the test chose and need not match the single picture held; the library
  // only sees this answer.
  int32_t nItemCount() noexcept override { return m_count; }
  // Both fill operations do the same work through Fill and differ in their counter, so a test can
  // tell which one the library took.
  bool bFill(const char16_t* name, Bytes& buffer, CXError* error) noexcept override {
    ++plainFills;
    return Fill(name, buffer, error);
  }
  bool bFillWithWord(const char16_t* name, Bytes& buffer, int32_t* word, CXError* error) noexcept override {
    ++wordFills;
    *word = 2;
    return Fill(name, buffer, error);
  }
  int plainFills = 0, wordFills = 0;
  CXError* seenError = nullptr;

 private:
  // The error pointer is noted before the name is compared, so it is known for refused names as
  // well. Nothing is written into the error: a false return is the only sign of a miss.
  bool Fill(const char16_t* name, Bytes& buffer, CXError* error) {
    seenError = error;
    if (std::u16string(name) != u"logo") return false;
    buffer = m_bytes;
    return true;
  }
  Bytes m_bytes;
  int32_t m_count;
};

// Counts 0 and 1 lead to the plain fill and 2 to the one with a word. Refused rows still expect
// one fill, so the provider is asked even when no image results.
TEST_F(ImageProviderTest, AListProvidersItemLoadsThroughTheFillItsCountChooses) {
  const Bytes bmp = MakeBmp(24, 3, 2);
  const struct {
    const char* what;
    Bytes bytes;
    int32_t count;
    const char16_t* name;
    bool loads;
    int plain, word;
  } rows[] = {
      {"one item: the plain fill", bmp, 1, u"logo", true, 1, 0},
      {"no count: the plain fill", bmp, 0, u"logo", true, 1, 0},
      {"two items: the fill with a word", bmp, 2, u"logo", true, 0, 1},
      {"a name it does not have", bmp, 1, u"other", false, 1, 0},
      {"an empty item", {}, 1, u"logo", false, 1, 0},
      {"one byte short", Bytes(bmp.begin(), bmp.end() - 1), 1, u"logo", false, 1, 0},
  };
  // One error object serves all rows and is compared only by address. A failed row may leave it
  // set, so its state is not checked inside the loop.
  CXError error(ImageModuleInfo());
  for (const auto& row : rows) {
    TestListProvider provider(row.bytes, row.count);
    CImageInterface* image = library->LoadFromListProviderI(&provider, row.name, nullptr, &error);
    EXPECT_EQ(image != nullptr, row.loads) << row.what;
    EXPECT_EQ(provider.plainFills, row.plain) << row.what;
    EXPECT_EQ(provider.wordFills, row.word) << row.what;
    EXPECT_EQ(provider.seenError, &error) << "the caller's error reaches the provider: " << row.what;
    if (image) {
      int32_t size[2] = {};
      image->GetSize(size);
      EXPECT_EQ(size[0], 3) << row.what;
      EXPECT_EQ(image->Release(), 0) << row.what;
    }
  }
  TestListProvider damaged(Bytes(bmp.begin(), bmp.end() - 1), 1);
  // A fresh error is needed here, since the shared one may already carry a report from the rows
  // above.
  CXError undecoded(ImageModuleInfo());
  EXPECT_EQ(library->LoadFromListProviderI(&damaged, u"logo", nullptr, &undecoded), nullptr);
  EXPECT_TRUE(undecoded.bIsError()) << "a picture that cannot be read is told to the caller";
  EXPECT_EQ(library->LoadFromListProviderI(nullptr, u"logo", nullptr, nullptr), nullptr);
  EXPECT_EQ(library->LoadFromListProviderI2(nullptr, u"logo", nullptr, nullptr), nullptr);
}

TEST_F(ImageProviderTest, AListProviderIsCachedOnlyWithSettingsAndPerVariant) {
  TestListProvider provider(MakeBmp(24, 2, 2), 1);
  // Two identical calls cost two fills, so without settings the second cannot have come from the
  // cache.
  CImageInterface* plain[2] = {library->LoadFromListProviderI(&provider, u"logo", nullptr, nullptr),
                               library->LoadFromListProviderI(&provider, u"logo", nullptr, nullptr)};
  EXPECT_EQ(provider.plainFills, 2) << "without settings nothing is listed";
  CImageSettings* settings = library->CreateSettings();
  // Entries of a braced list are evaluated from left to right, so the second load of a variant
  // runs after the first has been listed and finds it.
  CImageInterface* listed[4] = {library->LoadFromListProviderI(&provider, u"logo", settings, nullptr),
                                library->LoadFromListProviderI(&provider, u"logo", settings, nullptr),
                                library->LoadFromListProviderI2(&provider, u"logo", settings, nullptr),
                                library->LoadFromListProviderI2(&provider, u"logo", settings, nullptr)};
  // Two fills came from the loads without settings. The four loads with settings add two: the
  // first of each variant asks, the second is a hit.
  EXPECT_EQ(provider.plainFills, 4) << "once per variant";
  for (CImageInterface* image : plain) ASSERT_NE(image, nullptr);
  for (CImageInterface* image : listed) ASSERT_NE(image, nullptr);
  // The second load was a hit, so this shows that settings reach images that were not decoded
  // anew. The reference obtained is returned below.
  CImageSettings* held = listed[1]->pSettings();
  EXPECT_EQ(held, settings) << "a hit takes the settings";
  if (held) held->Release();
  for (CImageInterface* image : plain) EXPECT_EQ(image->Release(), 0);
  for (CImageInterface* image : listed) image->Release();
  settings->Release();
}

}  // namespace
