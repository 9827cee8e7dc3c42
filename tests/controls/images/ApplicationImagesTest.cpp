// The application's image services: which load each path makes through the
// drawing and image components, the size it reads back, and the answers
// when a component is not available.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/streams/IXStream.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/ImageDescription.h"
#include "controls/objectmodel/images/FieldImages.h"
#include "controls/objectmodel/images/ModuleImageList.h"
#include "tests/component/support/ImageFactoryDouble.h"
#include "tests/component/support/ImageInterfaceDouble.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/support/DrawingStubs.h"

namespace {

// Tests how the application and the fields load images, with fakes in place of the drawing and
// image components. A fake manager hands out a drawing gate, whose pictures write their loads into
// the gate's log, or an image gate, which lends one factory that lists the loads tried. A test
// sets switches on these fakes, asks for a load, then reads the log, the size and the out pointer.
// The fakes also count pictures alive and references given back, and the fixtures compare those
// counts in TearDown, after the application or the library has let go, so a leaked picture fails
// there.
struct LoadRecord {
  std::string how;
  // Stays empty for a stream load; a container load joins its two names here with a bar, as in
  // "logo|img\logo.png".
  std::u16string name;
  uint32_t mode = 0;
  // Filled by a stream load alone, with the bytes that were really read.
  std::string bytes;
  platform::ModuleHandle module = nullptr;
};

// A picture the fake factory loaded: its size, and whether it was given back.
class CFakeImageInterface final : public CImageInterfaceDouble {
 public:
  // Keeps a reference to the owner's counter, so that counter must outlive the picture. It goes up
  // here and down in Release.
  explicit CFakeImageInterface(int& alive) : alive(alive) { ++alive; }
  void Destroy() noexcept override {}
  int32_t AddRef() noexcept override { return 1; }
  // AddRef keeps no count, so the first Release deletes the object whatever was added before. Code
  // under test that released a picture twice would touch freed memory.
  int32_t Release() noexcept override {
    --alive;
    delete this;
    return 0;
  }
  void* pImage() noexcept override { return nullptr; }
  void ShareSettings(CImageSettings*) noexcept override {}
  void SetSourceRect(const platform::gdi::Rect*) noexcept override {}
  void SetDestRect(const platform::gdi::Rect*) noexcept override {}
  // 21 by 22 differs on purpose from the 11 by 12 cells of CFakeImage, so a test can tell from the
  // size alone which object was asked.
  void GetSize(int32_t* extent) noexcept override {
    extent[0] = 21;
    extent[1] = 22;
  }
  int32_t nCellWidth() noexcept override { return 0; }
  int32_t nCellHeight() noexcept override { return 0; }
  bool bDraw(platform::gdi::Hdc) noexcept override { return false; }
  CImageSettings* pSettings() noexcept override { return nullptr; }
  int32_t SetOffscreenComposition(int32_t) noexcept override { return 0; }
  void GetDestRect(platform::gdi::Rect*) noexcept override {}
  void GetClipRect(platform::gdi::Rect*) noexcept override {}
  int32_t nKind() noexcept override { return 0; }
  void SetAlphaOptions(int32_t, uint32_t) noexcept override {}
  int32_t nBitsPerPixel() noexcept override { return 0; }
  void SetAlphaOptions2(int32_t, uint32_t) noexcept override {}
  int32_t nImageCount() noexcept override { return 1; }
  bool bHasAlpha() noexcept override { return false; }
  int32_t Release2() noexcept override { return Release(); }
  void DeletingDestructor(uint32_t) noexcept override {}

 private:
  int& alive;
};

// A picture of the drawing component: each load is noted; a framed one has
// an image (the fake factory's picture, 21 by 22) that gives its size.
class CFakeImage final : public CPictureStub {
 public:
  // Starts with the success and frame settings the gate had at this moment; changing the gate
  // later affects only pictures made afterwards.
  CFakeImage(std::vector<LoadRecord>& log, int& alive, bool succeeds, bool framed)
      : log(log), alive(alive), succeeds(succeeds), frame(framed ? new CFakeImageInterface(frames) : nullptr) {
    ++alive;
  }
  // The frame is owned by this picture and must go first: its Release still counts down `frames`,
  // a member that dies with `delete this`.
  int32_t Release() noexcept override {
    if (frame) frame->Release();
    --alive;
    delete this;
    return 0;
  }
  bool bLoadFromFile(const char16_t* path, uintptr_t mode, CXError* error) noexcept override {
    return Note("file", path, uint32_t(mode), error);
  }
  // Takes at most 16 bytes, enough for the short blocks used here, and logs as many as the stream
  // reported. The load fails if an error object is passed, even when the fake is set to succeed.
  bool bLoadFromStream(IXStream* stream, int32_t kind, CXError* error) noexcept override {
    char buffer[16] = {};
    uint32_t read = 0;
    stream->bRead(buffer, sizeof buffer, &read);
    log.push_back({"stream", u"", uint32_t(kind), std::string(buffer, read)});
    return succeeds && !error;
  }
  bool bLoadFromNamedSource(ITextSourceOwner*, const char16_t* name, const char16_t* path,
                            CXError* error) noexcept override {
    return Note("container", (std::u16string(name) + u"|" + path).c_str(), 0, error);
  }
  int32_t nCellWidth() noexcept override { return 11; }
  int32_t nCellHeight() noexcept override { return 12; }
  // Lends the frame without adding a reference; the picture stays its owner. Null when unframed,
  // which leaves the cell size as the source of the measurements.
  CImageInterface* GetImage() noexcept override { return frame; }
  // The resources of a module: the module reaches the picture as its list.
  bool bLoadFromListProvider(CImageListProvider* list, const char16_t* name, int32_t mode,
                             CXError* error) noexcept override {
    // Note must run first, since it appends the record that the next line completes with the
    // module.
    const bool loaded = Note("resource", name, uint32_t(mode), error);
    // The cast holds only because the application passes a CModuleImageList as the provider;
    // another kind of list would be misread here.
    log.back().module = list ? static_cast<CModuleImageList*>(list)->hModule() : nullptr;
    return loaded;
  }

 private:
  // A load succeeds as asked; it is given no error object.
  bool Note(const char* how, const char16_t* name, uint32_t mode, CXError* error) {
    // Logged before the outcome is known, so failed loads count as attempts too.
    log.push_back({how, name, mode, {}});
    return succeeds && !error;
  }
  std::vector<LoadRecord>& log;
  int& alive;
  // Must stay declared before `frame`: members are initialised in declaration order, and the
  // frame's constructor raises this counter. Declared later, it would be set back to 0 after the
  // increment. It is kept apart from `alive`, which counts whole pictures.
  int frames = 0;
  bool succeeds;
  CImageInterface* frame;
};

// Makes the pictures and owns the log and counter they refer to, so it has to outlive them. It is
// a plain member of the manager and is never deleted through its interface.
class CFakeDrawingGate final : public CDrawingGateStub {
 public:
  // Counts the times the gate was given back, without freeing anything.
  void Destroy() noexcept override { ++releases; }
  IPicture* pCreateMultiFormatPicture(ISurface* source, uint32_t options) noexcept override {
    // A source surface or any option yields no picture, so a load that passes either one fails its
    // test.
    if (source || options) return nullptr;
    return new CFakeImage(log, alive, succeeds, framed);
  }
  std::vector<LoadRecord> log;
  int alive = 0, releases = 0;
  bool succeeds = true, framed = false;
};


// The factory's loads the control library calls, recording their arguments.
class CFakeImageFactory final : public CImageFactoryDouble {
 public:
  // Only counts: the factory is a member of the image gate. TearDown compares this number with the
  // factories handed out.
  int32_t Release() noexcept override { return ++releases; }
  // Succeeds whatever `answering` says, and keeps the bytes, the mode and the error pointer for
  // the test to compare.
  CImageInterface* LoadFromStreamI(IXStream* stream, uint32_t mode, CXError* error) noexcept override {
    char buffer[16] = {};
    uint32_t read = 0;
    stream->bRead(buffer, sizeof buffer, &read);
    streamBytes.assign(buffer, read);
    streamMode = mode;
    streamError = error;
    return new CFakeImageInterface(alive);
  }
  CImageInterface* LoadFromFileI(const char16_t* path, CXError*) noexcept override { return Named("7", path); }
  CImageInterface* LoadFromFileCachedI(const char16_t* path, CImageSettings* settings, CXError*) noexcept override {
    // A cached load is expected to come without settings.
    EXPECT_EQ(settings, nullptr);
    return Named("16", path);
  }
  CImageInterface* LoadFromListProviderI(CImageListProvider* listProvider, const char16_t* name, CImageSettings*,
                                         CXError*) noexcept override {
    provider = listProvider;
    return Named("61", name);
  }

  // Notes the attempt before deciding, so `tried` shows the full order including failures. With
  // `answering` "16" and the name "pic", label "7" returns null, label "16" returns a picture, and
  // `tried` reads "7:pic 16:pic ". Names are narrowed one unit at a time, which suits the plain
  // ASCII names used here.
  CImageInterface* Named(const std::string& how, const char16_t* name) {
    tried += how + ":" + std::string(name, name + std::char_traits<char16_t>::length(name)) + " ";
    return how == answering ? new CFakeImageInterface(alive) : nullptr;
  }
  // One label succeeds at a time; a word that matches no label, such as "none", makes all the
  // named loads fail.
  std::string tried, answering = "7", streamBytes;
  uint32_t streamMode = 0;
  CXError* streamError = nullptr;
  CImageListProvider* provider = nullptr;
  int alive = 0, releases = 0;
};

// The gate "MainIMG": it hands out the factory and counts its own holders.
class CFakeImageGate final : public CImageLibraryProxy {
 public:
  int32_t nMajorVersion() noexcept override { return 2; }
  int32_t nMinorVersion() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return 25; }
  CImageLibraryProxy* Notice3() noexcept override { return this; }
  CImageLibraryProxy* Notice4() noexcept override { return this; }
  CImageLibraryProxy* Notice5() noexcept override { return this; }
  // Takes back the count that the manager added when it handed the gate out; it must be back at 0
  // once the application is gone.
  int32_t Release() noexcept override { return --count; }
  // Lends the same factory each time, but counts the call, because each one calls for a matching
  // Release on the factory.
  CImageFactory* pGetFactory() noexcept override {
    ++factoriesHandedOut;
    return &factory;
  }
  uintptr_t Reserved8() noexcept override { return 0; }
  CFakeImageFactory factory;
  int count = 0, factoriesHandedOut = 0;
};

// Stands in for the component manager and owns both gates, so it must outlive the application that
// uses them. Clearing `drawing` or `imaging` makes that component unavailable from the next
// request on.
class CFakeManager final : public IComponentManager {
 public:
  // Class, component number and name must all match, otherwise the answer is null. The names are
  // compared as text, not by address, because one side is a std::u16string.
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    if (drawing && classId == kDrawingFactoryClass && component == kDrawingComponentNumber &&
        name == std::u16string(u"MainPnt"))
      return static_cast<IDrawingObjectFactory*>(&gate);
    // The cast before the conversion to void* matters: the caller gets back a bare address, which
    // must be that of the interface it expects rather than of the fake as a whole.
    if (imaging && classId == kImageGateClass && component == kImageComponent && name == std::u16string(u"MainIMG")) {
      ++imageGate.count;
      return static_cast<CImageLibraryProxy*>(&imageGate);
    }
    return nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CFakeDrawingGate gate;
  CFakeImageGate imageGate;
  bool drawing = true, imaging = true;
};

// Runs on an application of its own with the fake manager set, without starting the control
// library.
class ApplicationImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { application->SetComponentManager(&manager); }
  // The order matters: the test's own pictures go first, then the application, which gives back
  // what it still holds. Only then are the counts final.
  void TearDown() override {
    if (image) image->Release();
    if (picture) picture->Release();
    application->nReleaseReference();
    EXPECT_EQ(manager.gate.alive, 0);
    EXPECT_EQ(manager.imageGate.count, 0) << "the gate is given back";
    EXPECT_EQ(manager.imageGate.factory.alive, 0);
    EXPECT_EQ(manager.imageGate.factory.releases, manager.imageGate.factoriesHandedOut) << "the factory is given back";
  }
  CFakeManager manager;
  CApplication* application = new CApplication;
  IPicture* image = nullptr;
  CImageInterface* picture = nullptr;
  ImageSize size;
  // A made-up handle that is never loaded as a module; for these tests it is enough that it is not
  // null.
  platform::ModuleHandle module = reinterpret_cast<platform::ModuleHandle>(uintptr_t(0x1000));
};

// Without a module the name is a file with mode 2, whatever the switch and the flags say. With a
// module it is a resource, whose mode is 2 only when the switch and the 0x10000 flag are both set,
// and 1 when either is missing.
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
    // `image` is carried from case to case while the log starts empty, so the checks below see
    // this load alone and also the release of the picture before it.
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
  // One per case: the drawing gate is fetched for a load and given back straight after it.
  EXPECT_EQ(manager.gate.releases, 5);
}

// The out pointer is cleared on failure rather than left at the old picture, and both the old and
// the failed new picture are released.
TEST_F(ApplicationImagesTest, AFailedLoadReleasesTheImageAndLeavesNull) {
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  manager.gate.succeeds = false;
  EXPECT_FALSE(application->bLoadImage(nullptr, u"b.png", nullptr, &image, &size, 0));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(manager.gate.alive, 0);
  // Switched back on so that the next refusal can come only from the empty name. The log then
  // still holds the two earlier loads.
  manager.gate.succeeds = true;
  EXPECT_FALSE(application->bLoadImage(nullptr, u"", nullptr, &image, &size, 0));  // an empty name loads nothing
  EXPECT_EQ(manager.gate.log.size(), 2u);
}

TEST_F(ApplicationImagesTest, TheSizeComesFromThePicturesImageWhenItHasOne) {
  manager.gate.framed = true;
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.gif", nullptr, &image, &size, 0));
  EXPECT_EQ(size.width, 21);
  EXPECT_EQ(size.height, 22);
}

// The block has priority: while it is present the container is not asked, and the flag tells the
// caller which of the two was used.
TEST_F(ApplicationImagesTest, ADescribedImageLoadsFromItsBlockElseFromItsContainer) {
  // Four separate characters with no closing zero, so `sizeof bytes` is exactly 4.
  static const uint8_t bytes[] = {'P', 'N', 'G', '!'};
  // Only its address is used, as a container that is not null; the fake picture ignores it.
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
  // The picture from the previous load is still held on entry, so the null that follows shows it
  // was dropped although no new load was tried.
  EXPECT_FALSE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, &fromBlock));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(manager.gate.log.size(), loads);
}

// Each case names the one load that answers. The tries stop at the first success: "7" ends after
// one, "16" after two, and "61" needs a list to be reached at all.
TEST_F(ApplicationImagesTest, TheImageComponentLoadsByNameAsAFileACachedFileThenFromTheList) {
  CModuleImageList list(nullptr);
  struct Case {
    const char* answering;
    CImageListProvider* list;
    const char* tried;
    bool loads;
  } cases[] = {
      {"7", &list, "7:pic ", true},
      {"16", nullptr, "7:pic 16:pic ", true},
      {"61", &list, "7:pic 16:pic 61:pic ", true},
      {"61", nullptr, "7:pic 16:pic ", false},  // no list to ask
      {"none", &list, "7:pic 16:pic 61:pic ", false},
  };
  CFakeImageFactory& factory = manager.imageGate.factory;
  for (const Case& c : cases) {
    factory.tried.clear();
    factory.answering = c.answering;
    CImageInterface* loaded = application->pLoadImageThroughModule(u"pic", c.list, &picture, &size);
    EXPECT_EQ(factory.tried, c.tried);
    EXPECT_EQ(loaded != nullptr, c.loads);
    // The return value and the out pointer agree, on failure as well, when both are null.
    EXPECT_EQ(picture, loaded);
    EXPECT_EQ(factory.alive, c.loads ? 1 : 0);  // the previous image was released
    if (c.loads) {
      EXPECT_EQ(size.width, 21);
      EXPECT_EQ(size.height, 22);
    }
  }
  // The provider is passed on as the same object, not wrapped in another.
  EXPECT_EQ(factory.provider, &list);
  // Five loads share one factory: the application keeps it until it ends, unlike the drawing gate.
  EXPECT_EQ(manager.imageGate.factoriesHandedOut, 1) << "bound once";
}

// The caller's error object reaches the factory unchanged. A block of size 0 is refused, and the
// picture already held is released and set to null.
TEST_F(ApplicationImagesTest, TheImageComponentLoadsABlockAsAStreamOfKindFour) {
  static const uint8_t bytes[] = {'G', 'I', 'F'};
  CXError error;
  CFakeImageFactory& factory = manager.imageGate.factory;
  EXPECT_TRUE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &picture, &size, &error));
  EXPECT_EQ(factory.streamMode, 4u);
  EXPECT_EQ(factory.streamBytes, "GIF");
  EXPECT_EQ(factory.streamError, &error);
  EXPECT_EQ(size.width, 21);
  EXPECT_FALSE(application->bLoadImageBlockThroughModule(bytes, 0, &picture, &size, &error));
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(factory.alive, 0);
}

// The answer is 0 with a fallback text, and the image component is not even bound to produce it.
// The text belongs to the caller, who frees it.
TEST_F(ApplicationImagesTest, AnImageObjectIsNotDescribedByTheImageComponent) {
  ASSERT_TRUE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  char16_t* text = nullptr;
  EXPECT_EQ(application->nDescribeImage(image, &text), 0);
  EXPECT_EQ(std::u16string(text), u"No description of the image is available.");
  EXPECT_EQ(manager.imageGate.factoriesHandedOut, 0);
  HStrFree(&text);
}

// With both components missing, each load fails quietly and leaves its out pointer null, while the
// description still gives its fallback text.
TEST_F(ApplicationImagesTest, WithoutTheComponentsNothingLoads) {
  manager.drawing = manager.imaging = false;
  static const uint8_t bytes[] = {1, 2};
  int container = 0;
  ImageDescription description{&container, u"n", u"p", bytes, sizeof bytes};
  EXPECT_FALSE(application->bLoadImage(nullptr, u"a.png", nullptr, &image, &size, 0));
  EXPECT_FALSE(application->bLoadImageFromBlock(bytes, sizeof bytes, nullptr, &image, &size, 0));
  EXPECT_FALSE(application->bLoadImageDescribed(description, nullptr, &image, &size, 0, nullptr));
  CModuleImageList list(nullptr);
  EXPECT_EQ(application->pLoadImageThroughModule(u"a", &list, &picture, &size), nullptr);
  EXPECT_FALSE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &picture, &size, nullptr));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(picture, nullptr);
  char16_t* text = nullptr;
  EXPECT_EQ(application->nDescribeImage(image, &text), 0);
  EXPECT_EQ(std::u16string(text), u"No description of the image is available.");
  HStrFree(&text);
  // The earlier failure to bind is not remembered, so the same application succeeds as soon as the
  // manager can answer.
  manager.imaging = true;  // asked again once the component is there
  EXPECT_TRUE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &picture, &size, nullptr));
}

// Fields load through the started library's application.
class CImageWindow final : public testkinds::CTestField<testkinds::kWindowKind>, public CWindowFieldList {
 public:
  // The list is emptied here, while this object is still a CImageWindow; once a base destructor
  // runs, virtual calls no longer reach the overrides below.
  ~CImageWindow() override { ClearFields(); }
  bool bImagesSwitchedOff() noexcept override { return imagesOff; }
  bool imagesOff = false;

 protected:
  CField* pOwnerField() noexcept override { return this; }
  // A field points back to its window for as long as it is listed; the link is what lets it find
  // the window's image switch.
  void OwnerLearns(CField* field) noexcept override { field->pWindow = this; }
  void OwnerForgets(CField* field) noexcept override { field->pWindow = nullptr; }
};

// Uses the started library's application instead of one of its own, with the fake manager put in
// place before anything is loaded.
class FieldImagesTest : public testkinds::KindsTest {
 protected:
  void SetUp() override {
    // Must come first: the library it starts provides the application used on the next line.
    KindsTest::SetUp();
    pTheApplication()->SetComponentManager(&manager);
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CImageWindow>(&part), 0);
    window = static_cast<CImageWindow*>(pFieldOfInterface(part));
    field = Make();
    field->nClientWidth = 40, field->nClientHeight = 30;
    window->AddField(field);
  }
  // Pictures, field and window are released before the library ends, and the counts are read last,
  // when nothing can still hold a picture.
  void TearDown() override {
    if (image) image->Release();
    if (picture) picture->Release();
    field->nReleaseReference();
    window->nReleaseReference();
    KindsTest::TearDown();
    EXPECT_EQ(manager.gate.alive, 0);
    EXPECT_EQ(manager.imageGate.factory.alive, 0);
  }
  CFakeManager manager;
  CImageWindow* window = nullptr;
  testkinds::CPlainField* field = nullptr;
  IPicture* image = nullptr;
  CImageInterface* picture = nullptr;
  ImageSize size;
};

// The switch is looked up at each load, so it takes effect at once. A refused load still releases
// the image held, just as a failed one does.
TEST_F(FieldImagesTest, ANameLoadsUnlessTheWindowSwitchedImagesOff) {
  EXPECT_TRUE(field->bLoadImage(u"logo.png", nullptr, &image, &size, nullptr));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(manager.gate.log.back().how, "file");
  window->imagesOff = true;
  const size_t loads = manager.gate.log.size();
  EXPECT_FALSE(field->bLoadImage(u"other.png", nullptr, &image, &size, nullptr));
  EXPECT_EQ(image, nullptr) << "the image held is released";
  EXPECT_EQ(manager.gate.log.size(), loads) << "nothing is loaded";
  window->imagesOff = false;
  manager.gate.succeeds = false;
  EXPECT_FALSE(field->bLoadImage(u"missing.png", nullptr, &image, &size, nullptr));
  EXPECT_EQ(field->nLastWarning, 10600u) << "the warning names the image; nothing else reports it";
}

TEST_F(FieldImagesTest, TheImageComponentsImageCoversTheClientArea) {
  manager.imageGate.factory.answering = "7";
  field->LoadImageFile(u"pic", &picture, nullptr, nullptr);
  ASSERT_NE(picture, nullptr);
  manager.imageGate.factory.answering = "none";
  // Cleared so that the warning checked below can come only from the load that fails.
  field->nLastWarning = 0;
  field->LoadImageFile(u"gone", &picture, &size, nullptr);
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(field->nLastWarning, 10600u);
}

// Unlike the application's own loads, pLoadImageFromBlock writes the out pointer only on success,
// so after a failure the caller still owns the earlier image.
TEST_F(FieldImagesTest, BlocksResourcesAndDescriptionsLoadThroughTheApplication) {
  static const uint8_t bytes[] = {'P', 'N', 'G'};
  EXPECT_TRUE(pLoadImageFromBlock(bytes, sizeof bytes, 0, &image, &size));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(size.width, 11);
  IPicture* kept = image;
  manager.gate.succeeds = false;
  EXPECT_FALSE(pLoadImageFromBlock(bytes, sizeof bytes, 0, &image, &size));
  EXPECT_EQ(image, kept) << "a failed load leaves the out pointer as it was";
  EXPECT_EQ(manager.gate.alive, 1) << "and releases the image it made";
  manager.gate.succeeds = true;
  const platform::ModuleHandle module = reinterpret_cast<platform::ModuleHandle>(uintptr_t(0x1000));
  IPicture* resource = pLoadImageResource(u"IDB_LOGO", module, &size);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(manager.gate.log.back().how, "resource");
  EXPECT_EQ(manager.gate.log.back().module, module) << "the module's resources are the picture's list";
  // This picture came as a return value and is not held by the fixture, so the test releases it
  // itself.
  resource->Release();
  int container = 0;
  // Without a block the description has to go through its container.
  ImageDescription description{&container, u"logo", u"img\\logo.png", nullptr, 0};
  field->LoadImageDescribed(description, &image);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(manager.gate.log.back().how, "container");
}

}  // namespace
