/*
 * Drives a CCameraDevice inside a temporary device root and checks three things for an operation:
 * what it returns, the code it leaves in the error object, and the files it writes or removes. The
 * fixture registers the system classes before a test touches the engine, and StartCamera then
 * takes the engine through Init, BuildGraph and RunGraph, an order in which each step needs the
 * one before. One error object serves a whole test, so the tests read it through TakeCode, which
 * also clears it for the next refused call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/camera/CameraDevice.h"
#include "platform/Files.h"
#include "platform/controls/Controls.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

using Engine = CVideoCaptureEngine;

class CameraDeviceTest : public TemporaryDeviceRoot {
 protected:
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    platform::ui::RegisterSystemClasses();  // the device search of the core library
    error_ = pNewControlsError();
    ASSERT_NE(error_, nullptr);
  }
  void TearDown() override {
    error_->Release();
    TemporaryDeviceRoot::TearDown();
  }
  void StartCamera() {
    ASSERT_EQ(device_.Engine().Init(), Engine::kOk);
    ASSERT_EQ(device_.Engine().BuildGraph(), Engine::kOk);
    ASSERT_EQ(device_.Engine().RunGraph(), Engine::kOk);
  }
  // The error's code, cleared for the next call.
  int32_t TakeCode() {
    const int32_t code = error_->nCode;
    error_->Reset();
    return code;
  }
  // Looks only at the start of the file: FF D8 is the marker that opens a JPEG. Four bytes must be
  // readable, so a missing, empty or three-byte file counts as no JPEG.
  bool bIsJpegFile(const std::u16string& path) {
    std::vector<uint8_t> bytes(4);
    platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead, 0, platform::kOpenExisting, 0);
    if (file == platform::kInvalidFileHandle) return false;
    uint32_t read = 0;
    platform::ReadFile(file, bytes.data(), 4, &read);
    platform::CloseFile(file);
    return read == 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  }
  bool bTemporaryFolderEmpty() {
    std::error_code ignored;
    // With an error code argument is_empty gives false for a folder that does not exist, so the
    // second check is what lets a missing Temp folder count as empty.
    return std::filesystem::is_empty(Host("Temp"), ignored) || !std::filesystem::exists(Host("Temp"));
  }

  CCameraDevice device_;
  CXError* error_ = nullptr;
};

TEST_F(CameraDeviceTest, WithoutAGraphEveryOperationFailsWith10104) {
  ASSERT_EQ(device_.Engine().Init(), Engine::kOk);  // a thread, no graph
  // The lambdas capture nothing and so convert to the plain function pointer, which lets five
  // operations with different parameters run through one loop.
  const struct {
    const char* what;
    bool (*call)(CCameraDevice&, CXError*);
  } cases[] = {
      {"start preview", [](CCameraDevice& d, CXError* e) { return d.bStartPreview(e); }},
      {"stop preview", [](CCameraDevice& d, CXError* e) { return d.bStopPreview(e); }},
      {"start recording", [](CCameraDevice& d, CXError* e) { return d.bStartRecording(u"\\v.asf", 0, e); }},
      {"stop recording", [](CCameraDevice& d, CXError* e) { return d.bStopRecording(e); }},
      {"photo", [](CCameraDevice& d, CXError* e) { return d.bSavePhoto(u"\\p.jpg", 2, 0, e); }},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.call(device_, error_)) << c.what;
    EXPECT_EQ(TakeCode(), 10104) << c.what;
  }
  // The queries differ from the operations above: without a graph they answer false and leave the
  // code at 0.
  EXPECT_FALSE(device_.bIsGraphBuilt(error_));
  EXPECT_FALSE(device_.bUnsupported(error_));
  EXPECT_EQ(TakeCode(), 0);
}

TEST_F(CameraDeviceTest, PreviewCanBeHiddenAndShownAgain) {
  StartCamera();
  EXPECT_TRUE(device_.bIsPreviewing(error_));
  EXPECT_TRUE(device_.bStartPreview(error_));  // hidden and shown again
  EXPECT_TRUE(device_.bIsPreviewing(error_));
  EXPECT_TRUE(device_.bStopPreview(error_));
  EXPECT_FALSE(device_.bIsPreviewing(error_));
  EXPECT_TRUE(device_.bStopPreview(error_));  // already hidden
  EXPECT_FALSE(device_.Engine().pGraph()->bVideoVisible());
  EXPECT_EQ(TakeCode(), 0);
}

TEST_F(CameraDeviceTest, ARecordingBlocksPreviewChangesPhotosAndASecondRecording) {
  StartCamera();
  ASSERT_TRUE(device_.bStartRecording(u"\\clip.asf", 0, error_));
  ASSERT_TRUE(device_.bIsRecording(error_));
  // While the recording runs, each refused operation reports 10107. The code is taken after each
  // call, so a later check cannot pass on the code of an earlier one.
  EXPECT_FALSE(device_.bStartPreview(error_));
  EXPECT_EQ(TakeCode(), 10107);
  EXPECT_FALSE(device_.bStopPreview(error_));
  EXPECT_EQ(TakeCode(), 10107);
  EXPECT_FALSE(device_.bSavePhoto(u"\\p.jpg", 2, 0, error_));
  EXPECT_EQ(TakeCode(), 10107);
  EXPECT_FALSE(device_.bStartRecording(u"\\other.asf", 0, error_));
  EXPECT_EQ(TakeCode(), 10107);

  EXPECT_TRUE(device_.bStopRecording(error_));
  EXPECT_FALSE(device_.bIsRecording(error_));
  EXPECT_TRUE(device_.bStopRecording(error_));  // nothing to stop
  // The two checks belong together: the path must not be a folder, and it must exist at all.
  EXPECT_EQ(platform::GetFileAttributes(u"\\clip.asf") & platform::kFileAttributeDirectory, 0u);
  EXPECT_NE(platform::GetFileAttributes(u"\\clip.asf"), platform::kInvalidFileAttributes);
}

TEST_F(CameraDeviceTest, APhotoIsWrittenAsJpegOrRefusedWithoutTheImageLibrary) {
  StartCamera();
  ASSERT_TRUE(device_.bSavePhoto(u"\\photo.jpg", CCameraDevice::kFormatJpeg, 0, error_));
  EXPECT_TRUE(bIsJpegFile(u"\\photo.jpg"));

  // Formats 0, 4 and 100 are refused as unknown with 10119. Formats 1, 3 and 101 are known but
  // need the image library, which this fixture does not provide, so they end with 10120.
  const struct {
    int32_t format;
    int32_t code;
  } refused[] = {{0, 10119}, {4, 10119}, {100, 10119}, {1, 10120}, {3, 10120}, {101, 10120}};
  for (const auto& c : refused) {
    EXPECT_FALSE(device_.bSavePhoto(u"\\photo.bmp", c.format, 0, error_)) << c.format;
    EXPECT_EQ(TakeCode(), c.code) << c.format;
    // A refusal must leave neither the intermediate still beside the target nor the target itself.
    EXPECT_EQ(platform::GetFileAttributes(u"\\tmpCaptureImage.jpg"), platform::kInvalidFileAttributes) << c.format;
    EXPECT_EQ(platform::GetFileAttributes(u"\\photo.bmp"), platform::kInvalidFileAttributes) << c.format;
  }
}

TEST_F(CameraDeviceTest, APhotoInMemoryHoldsTheJpegBytesAndLeavesNoFile) {
  StartCamera();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(device_.bCapturePhotoToBuffer(&bytes, error_));
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_TRUE(bTemporaryFolderEmpty());
}

TEST_F(CameraDeviceTest, APhotoInMemoryWithoutAGraphIsAnEmptyBuffer) {
  ASSERT_EQ(device_.Engine().Init(), Engine::kOk);
  std::vector<uint8_t> bytes;
  // Unlike bSavePhoto, which fails with 10104 in this state, the capture into memory succeeds
  // without a graph and hands back no bytes.
  EXPECT_TRUE(device_.bCapturePhotoToBuffer(&bytes, error_));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(bTemporaryFolderEmpty());
}

}  // namespace
