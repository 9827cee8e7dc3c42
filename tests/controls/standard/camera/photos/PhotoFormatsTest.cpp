// Photos in formats other than JPEG: the camera takes its still beside the
// target and the real image component (kp200img.so, bound by the machine's
// own component manager) writes it in the asked format; the still is
// removed whatever happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/files/FileUtilities.h"
#include "controls/standard/camera/Camera.h"
#include "platform/Files.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

// The name the camera gives its intermediate still, in the folder of the target.
constexpr char16_t kStill[] = u"\\Photos\\tmpCaptureImage.jpg";

// A camera that captures, with the real image component behind the application's component
// manager. The order matters: the component is started before the base fixture and stopped after
// it, so that the manager handed to the application exists for as long as the base fixture is up.
class CameraPhotoFormats : public StandardTest {
 protected:
  void SetUp() override {
    images_.Start("kp-camera-photos");
    StandardTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(images_.pManager());
    // Target and still both go into this folder, so it has to exist before the first photo.
    ASSERT_TRUE(bCreateFolderPath(u"\\Photos"));
    camera_ = Make<CCamera>(CCamera::kControlType);
    ASSERT_NE(camera_, nullptr);
    camera_->StartCapture();
    error_ = pNewControlsError();
  }
  void TearDown() override {
    error_->Release();
    StandardTest::TearDown();
    images_.Stop();
  }
  // Gives up to the first four bytes, shortened to what was really read. A missing file gives an
  // empty vector, which matches none of the expected heads.
  static std::vector<uint8_t> Head(const std::u16string& path) {
    std::vector<uint8_t> bytes(4);
    platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead, 0, platform::kOpenExisting, 0);
    if (file == platform::kInvalidFileHandle) return {};
    uint32_t read = 0;
    platform::ReadFile(file, bytes.data(), 4, &read);
    platform::CloseFile(file);
    bytes.resize(read);
    return bytes;
  }
  static bool bExists(const std::u16string& path) {
    return platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
  }

  imagetest::CImageComponentHarness images_;
  CCamera* camera_ = nullptr;
  CXError* error_ = nullptr;
};

TEST_F(CameraPhotoFormats, APhotoIsConvertedIntoTheTargetAndItsStillRemoved) {
  // Each row pairs a format number with the bytes that such a file begins with: 1 writes a bitmap,
  // 3 a GIF and 101 a JPEG that has gone through the image component.
  const struct {
    int32_t format;
    const char16_t* target;
    std::vector<uint8_t> head;
  } cases[] = {
      {1, u"\\Photos\\shot.bmp", {'B', 'M'}},
      {3, u"\\Photos\\shot.gif", {'G', 'I', 'F', '8'}},
      {101, u"\\Photos\\shot.jpeg", {0xFF, 0xD8}},
      // A target of the still's own name is kept: the still takes another.
      {101, kStill, {0xFF, 0xD8}},
  };
  for (const auto& c : cases) {
    CTypedValue result;
    ASSERT_TRUE(camera_->bSavePhoto(c.target, c.format, 0, &result, error_)) << c.format << " " << error_->nCode;
    EXPECT_EQ(result.nLowType(), kTypeBoolean);
    std::vector<uint8_t> head = Head(c.target);
    // Cuts the four bytes to the length of the expected head, two for BM. Taking the smaller
    // length keeps a file that is too short from being padded with zeros.
    head.resize(std::min(head.size(), c.head.size()));
    EXPECT_EQ(head, c.head) << c.format;
    // The comparison goes by the characters and not by the pointers. In the last row the target
    // itself bears the still's name, so there the file has to remain.
    if (c.target != std::u16string_view(kStill)) EXPECT_FALSE(bExists(kStill)) << c.format;
  }
}

TEST_F(CameraPhotoFormats, AnUnknownFormatIsRefusedAfterTheStillAndLeavesNoFile) {
  // These numbers give the same code as in the device test without an image library, so having the
  // library does not change which formats are known.
  for (int32_t format : {0, 4, 100}) {
    CTypedValue result;
    EXPECT_FALSE(camera_->bSavePhoto(u"\\Photos\\shot.png", format, 0, &result, error_)) << format;
    EXPECT_EQ(error_->nCode, 10119) << format;
    error_->Reset();
    EXPECT_FALSE(bExists(u"\\Photos\\shot.png")) << format;
    EXPECT_FALSE(bExists(kStill)) << format;
  }
}

TEST_F(CameraPhotoFormats, AStillTheLibraryCannotReadIsNotConverted) {
  // The conversion itself, from a source that is no picture.
  images_.WriteBytes("Photos/broken.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'G'});
  // The target comes first and the source second. An unreadable source ends with 10120, the same
  // code as a missing image library, and no half-made target is left behind.
  EXPECT_FALSE(camera_->Device().bConvertPhoto(u"\\Photos\\shot.bmp", u"\\Photos\\broken.jpg", 1, 0, error_));
  EXPECT_EQ(error_->nCode, 10120);
  EXPECT_FALSE(bExists(u"\\Photos\\shot.bmp"));
}

}  // namespace
}  // namespace standardtest
