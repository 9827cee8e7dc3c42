// The application's image services: which load each path makes through the
// drawing and image components, the size it reads back, and the answers
// when a component is not available.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/heapstrings/HeapString.h"
#include "common/streams/IXStream.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/ImageDescription.h"

namespace {

struct LoadRecord {
  std::string how;
  std::u16string name;
  uint32_t mode = 0;
  std::string bytes;
};

class CFakeImage final : public IPaintImage, public IImageFrames {
 public:
  CFakeImage(std::vector<LoadRecord>& log, int& alive, bool succeeds, bool framed)
      : log(log), alive(alive), succeeds(succeeds), framed(framed) {
    ++alive;
  }
  void Release() noexcept override {
    --alive;
    delete this;
  }
  bool bLoadFile(const char16_t* path, uint32_t mode, uintptr_t) noexcept override {
    return Note("file", path, mode);
  }
  bool bLoadStream(IXStream* stream, uint32_t kind, uintptr_t) noexcept override {
    char buffer[16] = {};
    uint32_t read = 0;
    stream->bRead(buffer, sizeof buffer, &read);
    log.push_back({"stream", u"", kind, std::string(buffer, read)});
    return succeeds;
  }
  bool bLoadFromContainer(void*, const char16_t* name, const char16_t* path, uintptr_t) noexcept override {
    return Note("container", (std::u16string(name) + u"|" + path).c_str(), 0);
  }
  int32_t nWidth() noexcept override { return 11; }
  int32_t nHeight() noexcept override { return 12; }
  IImageFrames* pFrames() noexcept override { return framed ? this : nullptr; }
  bool bLoadResource(platform::ModuleHandle, const char16_t* name, uint32_t mode, uintptr_t) noexcept override {
    return Note("resource", name, mode);
  }
  void GetSize(ImageSize* size) noexcept override { *size = {30, 40}; }

 private:
  bool Note(const char* how, const char16_t* name, uint32_t mode) {
    log.push_back({how, name, mode, {}});
    return succeeds;
  }
  std::vector<LoadRecord>& log;
  int& alive;
  bool succeeds, framed;
};

class CFakeDrawingGate final : public IDrawingGate {
 public:
  void Release() noexcept override { ++releases; }
  IPaintImage* pNewImage(void*, uintptr_t, uint32_t, uintptr_t) noexcept override {
    return new CFakeImage(log, alive, succeeds, framed);
  }
  std::vector<LoadRecord> log;
  int alive = 0, releases = 0;
  bool succeeds = true, framed = false;
};

class CFakeImageModule final : public IImageModule {
 public:
  explicit CFakeImageModule(CFakeDrawingGate& gate) : gate(gate) {}
  IPaintImage* pLoadStream(IXStream* stream, uint32_t kind, CXError*) noexcept override {
    IPaintImage* image = gate.pNewImage(nullptr, 0, 0, 0);
    if (image->bLoadStream(stream, kind, 0)) return image;
    image->Release();
    return nullptr;
  }
  void Release() noexcept override { ++releases; }
  IPaintImage* pLoadByName(const char16_t* name, void*) noexcept override { return Named("7", name); }
  IPaintImage* pLoadByNameInList(const char16_t* name, void*) noexcept override { return Named("16", name); }
  IPaintImage* pConvert(IPaintImage* image) noexcept override {
    return converts ? gate.pNewImage(nullptr, 0, 0, 0) : nullptr;
  }
  IPaintImage* pCopy(IPaintImage*) noexcept override { return gate.pNewImage(nullptr, 0, 0, 0); }
  bool bGetFacts(IPaintImage*, ImageFacts* facts) noexcept override {
    *facts = {24, 5, 6, 3};
    return true;
  }
  IPaintImage* pLoadByNameFromFile(const char16_t* name, void*) noexcept override { return Named("61", name); }
  IPaintImage* Named(const std::string& how, const char16_t* name) {
    tried += how + " ";
    return how == answering ? gate.pNewImage(nullptr, 0, 0, 0) : nullptr;
  }
  CFakeDrawingGate& gate;
  std::string tried, answering = "7";
  int releases = 0;
  bool converts = true;
};

class CFakeManager final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    if (drawing && classId == kDrawingGateClass && component == kDrawingComponent && name == std::u16string(u"MainPnt"))
      return static_cast<IDrawingGate*>(&gate);
    if (imaging && classId == kImageModuleClass && component == kImageComponent && name == std::u16string(u"MainIMG")) {
      ++moduleBinds;
      return static_cast<IImageModule*>(&module);
    }
    return nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CFakeDrawingGate gate;
  CFakeImageModule module{gate};
  bool drawing = true, imaging = true;
  int moduleBinds = 0;
};

class ApplicationImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { application->SetComponentManager(&manager); }
  void TearDown() override {
    if (image) image->Release();
    application->nReleaseReference();
    EXPECT_EQ(manager.gate.alive, 0);
    EXPECT_EQ(manager.module.releases, manager.moduleBinds ? 1 : 0);
  }
  CFakeManager manager;
  CApplication* application = new CApplication;
  IPaintImage* image = nullptr;
  ImageSize size;
  platform::ModuleHandle module = reinterpret_cast<platform::ModuleHandle>(uintptr_t(0x1000));
};

TEST_F(ApplicationImagesTest, ANameLoadsAsAFileOrAsAResourceOfTheModule) {
  struct Case {
    bool switchSet;
    bool withModule;
    uint32_t flags;
    const char* how;
    uint32_t mode;
  } cases[] = {
      {false, false, 0, "file", 2},          {false, true, 0x10000, "resource", 1},
      {true, true, 0x10000, "resource", 2},  {true, true, 0, "resource", 1},
      {true, false, 0x10000, "file", 2},
  };
  for (const Case& c : cases) {
    manager.gate.log.clear();
    application->SetImageSourceSwitch(c.switchSet);
    EXPECT_TRUE(application->bLoadImage(c.withModule ? module : nullptr, u"logo.png", nullptr, &image, &size, c.flags));
    ASSERT_EQ(manager.gate.log.size(), 1u);
    EXPECT_EQ(manager.gate.log[0].how, c.how);
    EXPECT_EQ(manager.gate.log[0].name, u"logo.png");
    EXPECT_EQ(manager.gate.log[0].mode, c.mode);
    EXPECT_EQ(size.width, 11);
    EXPECT_EQ(size.height, 12);
    EXPECT_EQ(manager.gate.alive, 1);  // the previous image was released
  }
  EXPECT_EQ(manager.gate.releases, 5);
}

TEST_F(ApplicationImagesTest, AFailedLoadReleasesTheImageAndLeavesNull) {
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  manager.gate.succeeds = false;
  EXPECT_FALSE(application->bLoadImage(nullptr, u"b.png", nullptr, &image, &size, 0));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(manager.gate.alive, 0);
  manager.gate.succeeds = true;
  EXPECT_FALSE(application->bLoadImage(nullptr, u"", nullptr, &image, &size, 0));  // an empty name loads nothing
  EXPECT_EQ(manager.gate.log.size(), 2u);
}

TEST_F(ApplicationImagesTest, TheSizeComesFromTheMultiFrameInterfaceWhenThereIsOne) {
  manager.gate.framed = true;
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.gif", nullptr, &image, &size, 0));
  EXPECT_EQ(size.width, 30);
  EXPECT_EQ(size.height, 40);
}

TEST_F(ApplicationImagesTest, ADescribedImageLoadsFromItsBlockElseFromItsContainer) {
  static const uint8_t bytes[] = {'P', 'N', 'G', '!'};
  int container = 0;
  ImageDescription description{&container, u"logo", u"img\\logo.png", bytes, sizeof bytes};
  bool fromBlock = false;
  ASSERT_TRUE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, &fromBlock));
  EXPECT_TRUE(fromBlock);
  ASSERT_EQ(manager.gate.log.size(), 1u);
  EXPECT_EQ(manager.gate.log[0].how, "stream");
  EXPECT_EQ(manager.gate.log[0].mode, 3u);
  EXPECT_EQ(manager.gate.log[0].bytes, "PNG!");

  description.block = nullptr;
  description.blockSize = 0;
  ASSERT_TRUE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, &fromBlock));
  EXPECT_FALSE(fromBlock);
  EXPECT_EQ(manager.gate.log.back().how, "container");
  EXPECT_EQ(manager.gate.log.back().name, u"logo|img\\logo.png");

  description.container = nullptr;  // not in a library container: nothing loads
  size_t loads = manager.gate.log.size();
  EXPECT_FALSE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, &fromBlock));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(manager.gate.log.size(), loads);
}

TEST_F(ApplicationImagesTest, TheImageComponentLoadsByNameAndFromBlocksAndIsBoundOnce) {
  manager.module.answering = "61";
  EXPECT_NE(application->pLoadImageThroughModule(u"pic", nullptr, &image, &size), nullptr);
  EXPECT_EQ(manager.module.tried, "7 16 61 ");
  manager.module.answering = "none";
  EXPECT_EQ(application->pLoadImageThroughModule(u"pic", nullptr, &image, &size), nullptr);
  EXPECT_EQ(image, nullptr);
  static const uint8_t bytes[] = {'G', 'I', 'F'};
  EXPECT_TRUE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &image, &size, nullptr));
  EXPECT_EQ(manager.gate.log.back().mode, 4u);
  EXPECT_EQ(manager.gate.log.back().bytes, "GIF");
  EXPECT_EQ(manager.moduleBinds, 1);
}

TEST_F(ApplicationImagesTest, TheDescriptionTellsDepthSizeAndFormat) {
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  char16_t* text = nullptr;
  EXPECT_EQ(application->nDescribeImage(image, &text), 1);
  EXPECT_EQ(std::u16string(text), u"24 bits per pixel, 5 x 6 pixels, format 3");
  manager.module.converts = false;  // copied instead
  EXPECT_EQ(application->nDescribeImage(image, &text), 1);
  EXPECT_EQ(manager.gate.alive, 1);
  HStrFree(&text);
}

TEST_F(ApplicationImagesTest, WithoutTheComponentsNothingLoads) {
  manager.drawing = manager.imaging = false;
  static const uint8_t bytes[] = {1, 2};
  int container = 0;
  ImageDescription description{&container, u"n", u"p", bytes, sizeof bytes};
  EXPECT_FALSE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  EXPECT_FALSE(application->bLoadImageFromBlock(bytes, sizeof bytes, nullptr, &image, &size, 0));
  EXPECT_FALSE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, nullptr));
  EXPECT_EQ(application->pLoadImageThroughModule(u"a", nullptr, &image, &size), nullptr);
  EXPECT_FALSE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &image, &size, nullptr));
  EXPECT_EQ(image, nullptr);
  char16_t* text = nullptr;
  EXPECT_EQ(application->nDescribeImage(image, &text), 0);
  EXPECT_EQ(std::u16string(text), u"No description of the image is available.");
  HStrFree(&text);
  manager.imaging = true;  // asked again once the component is there
  EXPECT_TRUE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &image, &size, nullptr));
}

}  // namespace
