/*
 * Loads the host module and the image component, attaches the component to the host and keeps one
 * factory reference for the test's use. Load must run before anything else, because the exported
 * functions and the factory come from it; Unload undoes its steps in reverse. The derived fixtures
 * run the base SetUp first and the base TearDown last, adding a device root or a bitmap to draw on
 * in between.
 */
#pragma once
// kp200img.so attached to the stand-in machine (kpcplhost), with the
// factory its gate hands out; every reference is given back at the end.
// The files form has a device root of its own.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/component/ProtocolRecords.h"
#include "platform/Modules.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/TemporaryDeviceRoot.h"

namespace image_component {

using image_fixtures::Bytes;
using QueryProxyExFn2 = void* (*)(uint32_t, uintptr_t);
using FactoryFn = CImageFactory* (*)();

class ImageComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(7); }
  void TearDown() override { Unload(); }

  void Load(uint32_t platformCode) {
    // The ASSERT macros leave this function at the first failure, so later members can still be
    // null; Unload therefore tests each pointer before it uses it.
    platform::SetFrameworkFolder(KP_FRAMEWORK_DIR);
    host = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/kpcplhost.so");
    ASSERT_NE(host, nullptr);
    // The host is started with its own module handle before the component is loaded, and that same
    // handle goes into the attach block below.
    reinterpret_cast<void (*)(platform::ModuleHandle, uintptr_t, uintptr_t)>(
        platform::GetModuleExport(host, "HostStart"))(host, 9, 20);
    images = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200img.so");
    ASSERT_NE(images, nullptr);
    execution = Export<ExecutionFn>("Execution");
    info = Export<InfoComposanteFn>("InfoComposante");
    query = Export<QueryProxyFn>("pQueryProxy");
    queryEx = Export<QueryProxyExFn2>("pQueryProxyEx");
    // The exports are checked together before the first of them is called.
    ASSERT_TRUE(execution && info && query && queryEx && Export<FactoryFn>("pclQueryIMGFactory"));
    AttachBlock block{sizeof(AttachBlock), host, 3, platformCode, nullptr};
    ASSERT_EQ(execution(kExecAttach, reinterpret_cast<uintptr_t>(&block), 0), 1u);
    auto* gate = static_cast<CImageLibraryProxy*>(queryEx(1, 2));
    ASSERT_NE(gate, nullptr);
    factory = gate->pGetFactory();
    // The gate is needed just to reach the factory. Giving it back at once leaves its count at 0,
    // which the tests of that count rely on.
    gate->Release();
    ASSERT_NE(factory, nullptr);
  }
  void Unload() {
    // The factory's code lies in the component's module, so it is released before the detach, and
    // the module is freed after both.
    if (factory) factory->Release();
    factory = nullptr;
    if (execution) execution(kExecDetach, 0, 0);
    if (images) platform::FreeModule(images);
    if (host) platform::FreeModule(host);
    images = host = nullptr;
    platform::SetFrameworkFolder({});
  }

  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(platform::GetModuleExport(images, name));
  }
  // The factory's references on its library (one more counted, then given back).
  int32_t nLibraryReferences() {
    // AddRef answers the raised count: with 2 references it gives 3, less 1 is 2, and the Release
    // restores the 2.
    const int32_t count = factory->AddRef() - 1;
    factory->Release();
    return count;
  }
  CImageInterface* Load(const Bytes& b) {
    // The caller owns the reference returned. Tests pass temporary bytes and draw after these are
    // gone, so the image must not depend on them once loaded.
    return factory->LoadFromMemoryI(u"picture", b.data(), uint32_t(b.size()), nullptr);
  }

  platform::ModuleHandle host = nullptr, images = nullptr;
  ExecutionFn execution = nullptr;
  InfoComposanteFn info = nullptr;
  QueryProxyFn query = nullptr;
  QueryProxyExFn2 queryEx = nullptr;
  CImageFactory* factory = nullptr;
};

// The same with a fresh device root of its own.
class ImageComponentFilesTest : public ImageComponentTest, protected TemporaryDeviceRoot {
 protected:
  void SetUp() override {
    ImageComponentTest::SetUp();
    MakeRoot();
  }
  void TearDown() override {
    RemoveRoot();
    ImageComponentTest::TearDown();
  }
};

// The same with a 12 x 8 bitmap of 32 bits to draw on.
class ImageDrawingTest : public ImageComponentTest {
 protected:
  void SetUp() override {
    ImageComponentTest::SetUp();
    dc = platform::gdi::CreateMemoryDc(0);
    // The bitmap is made without initial pixels; tests that read pixels fill it with a Blit first.
    bitmap = platform::gdi::CreateBitmap(12, 8, 1, 32, nullptr);
    old = platform::gdi::SelectObject(dc, bitmap);
  }
  void TearDown() override {
    // A bitmap must not be deleted while a device context holds it, so the former one is selected
    // back first.
    platform::gdi::SelectObject(dc, old);
    platform::gdi::DeleteObject(bitmap);
    platform::gdi::DeleteDc(dc);
    ImageComponentTest::TearDown();
  }
  // 0x00RRGGBB at (x, y).
  uint32_t Pixel(int x, int y) {
    // GetPixel answers with red in the lowest byte, so the outer bytes change places: pure red
    // 0x0000FF becomes 0xFF0000.
    const uint32_t c = platform::gdi::GetPixel(dc, x, y);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  platform::gdi::Hdc dc = 0;
  platform::gdi::Hgdi bitmap = 0, old = 0;
};

}  // namespace image_component
