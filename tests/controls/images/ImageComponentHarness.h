#pragma once
// What the suites that load images through the real image component
// (kp200img.so, bound by the machine's own component manager from
// kp200vm.so) share: a device root of their own for the pictures they
// write, the machine and its manager, and screenshots of the headless
// display read back pixel by pixel.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace imagetest {

// Screen pixels are 0xRRGGBB.
inline constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A 24-bit picture (rows bottom-up) whose pixel (x, y) has colour(x, y).
inline std::vector<uint8_t> Bmp(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colour) {
  const uint32_t row = (uint32_t(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> b(54 + row * uint32_t(height), 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, uint32_t(b.size()), 4), put(10, 54, 4), put(14, 40, 4);
  put(18, uint32_t(width), 4), put(22, uint32_t(height), 4), put(26, 1, 2), put(28, 24, 2);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) put(54 + (height - 1 - y) * row + x * 3, colour(x, y), 3);
  return b;
}

class CImageComponentHarness {
 public:
  // Before the control library starts: the device root and the machine.
  void Start(const std::string& tag) {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    tag_ = tag + "-" + std::to_string(getpid());
    root_ = std::filesystem::temp_directory_path() / tag_;
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    vmModule_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vmModule_, nullptr) << dlerror();
    vm_ = std::make_unique<CVM>(vmModule_);
    CXError error;
    manager_ = vm_->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                            &error);
    ASSERT_NE(manager_, nullptr) << error.nCode;
    manager_->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  }
  // After the control library ended.
  void Stop() {
    vm_.reset();
    if (vmModule_) dlclose(vmModule_);
    vmModule_ = nullptr;
    platform::SetDeviceRoot({});
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  CComponentManager* pManager() const { return manager_; }

  void WriteBmp(const char* name, int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& colour) const {
    const std::vector<uint8_t> bytes = Bmp(width, height, colour);
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
  }
  void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
  }
  void Remove(const char* name) const { std::filesystem::remove(root_ / name); }
  void WriteBmp(const char* name, int32_t width, int32_t height, uint32_t colour) const {
    WriteBmp(name, width, height, [colour](int32_t, int32_t) { return colour; });
  }

  // `top` and everything in it painted again; the display as shown, read
  // at the client coordinates of `origin` (1 when no screenshot came).
  std::function<uint32_t(int32_t, int32_t)> Shot(platform::ui::Hwnd top, platform::ui::Hwnd origin) const {
    namespace ui = platform::ui;
    ui::RedrawWindow(top, nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = (std::filesystem::temp_directory_path() / (tag_ + ".png")).string();
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    ui::Point corner{0, 0};
    ui::ClientToScreen(origin, &corner);
    return [shot, corner](int32_t x, int32_t y) { return shot ? shot->Read(corner.x + x, corner.y + y) : 1u; };
  }

 private:
  std::string tag_;
  std::filesystem::path root_;
  void* vmModule_ = nullptr;
  std::unique_ptr<CVM> vm_;
  CComponentManager* manager_ = nullptr;
};

}  // namespace imagetest
