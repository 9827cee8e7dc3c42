// One image library used by several threads at once: pictures that give no
// image are reported into the library's shared error object without one
// thread's report tearing another's, and the texts of open dialogs handed
// to one thread stay whole while others ask for them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

TEST(ImageLibraryThreadsTest, DamagedPicturesLoadedAtOnceAreEachRefused) {
  CImageLibrary* library = CImageLibrary::pCreate();
  ASSERT_NE(library, nullptr);
  Bytes jpeg = MakeFlatJpeg(3, 17, 9, 0x123456);  // cut in half, a table marker in its data
  jpeg.resize(jpeg.size() / 2);
  jpeg[jpeg.size() / 2] = 0xFF;
  jpeg[jpeg.size() / 2 + 1] = 0xC4;
  const Bytes unknown(64, 'x');
  std::atomic<int> loaded{0}, unreported{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const Bytes& file = t % 2 ? jpeg : unknown;
      for (int i = 0; i < 300; ++i) {
        CXError error(ImageModuleInfo());
        CImage* image = library->pLoadFromMemory(u"picture.jpg", file.data(), uint32_t(file.size()), &error);
        if (image) {
          ++loaded;
          image->Release();
        }
        if (uint32_t(error.nCode) != kErrorNoImage) ++unreported;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(unreported, 0);
  EXPECT_EQ(library->Release(), 0);
}

TEST(ImageLibraryThreadsTest, OpenDialogTextsStayWholeWhileOtherThreadsAskForThem) {
  CImageLibrary* library = CImageLibrary::pCreate();
  ASSERT_NE(library, nullptr);
  const std::u16string filters = library->GetOpenFilterText(), extensions = library->GetExtensionList();
  ASSERT_FALSE(filters.empty());
  ASSERT_FALSE(extensions.empty());
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        if (library->GetOpenFilterText() != filters) ++torn;
        if (library->GetExtensionList() != extensions) ++torn;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(library->Release(), 0);
}

}  // namespace
