// The image field as the destination of the language's drawing functions
// (its member 1), taken through the entries the drawing component calls in
// the order it calls them: the surfaces come from the component's gate
// (kp200pnt.so, bound by the machine's manager) over the field's drawing
// image, which the field then shows on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/image/ImageField.h"
#include "platform/Clock.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

// Settings as the drawing component attaches them: counted.
class CCountedSettings final : public IDrawingSettings {
 public:
  explicit CCountedSettings(int* releases) : releases_(releases) {}
  void Destroy() noexcept override {}
  int32_t nOne() noexcept override { return 1; }
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return ++*releases_, 0; }
  void SetFlags(uint32_t flags) noexcept override { flags_ = flags; }
  uint32_t nFlags() noexcept override { return flags_; }

 private:
  int* releases_;
  uint32_t flags_ = 0;
};

// The machine's manager, with the drawing component's end-of-drawing gate
// watched: what the field asks it, then the real gate does its part; the
// watcher lets the destination go as the component's current library
// object does.
class CGateWatcher final : public IComponentManager, public KelscriptPNT {
 public:
  explicit CGateWatcher(IComponentManager* real) : real_(real) {}
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError* error) noexcept override {
    if (classId != kEndDrawingGateClass) return real_->pclCreateObject(classId, component, name, error);
    requests.push_back({component, name ? name : u""});
    gate_ = static_cast<KelscriptPNT*>(real_->pclCreateObject(classId, component, name, error));
    return gate_ ? static_cast<KelscriptPNT*>(this) : nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t component, CXError* error) noexcept override {
    return real_->hGetModule(component, error);
  }
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return gate_->nComponent(); }
  KelscriptPNT* pIdentity3() noexcept override { return this; }
  KelscriptPNT* pIdentity4() noexcept override { return this; }
  KelscriptPNT* pIdentity5() noexcept override { return this; }
  void Destroy() noexcept override { gate_->Destroy(), gate_ = nullptr, ++destroyed; }
  void EndDrawingOn(void* destination) noexcept override {
    gate_->EndDrawingOn(destination);
    ended.push_back(destination);
    static_cast<IDrawingDestination*>(destination)->Release();
  }

  std::vector<std::pair<uint32_t, std::u16string>> requests;
  std::vector<void*> ended;
  int destroyed = 0;

 private:
  IComponentManager* real_;
  KelscriptPNT* gate_ = nullptr;
};

class ImageDrawingTest : public StandardTest {
 protected:
  void SetUp() override {
    images_.Start("kp-imgdraw");
    StandardTest::SetUp();
    watcher_ = std::make_unique<CGateWatcher>(images_.pManager());
    pTheApplication()->SetComponentManager(watcher_.get());
    field_ = Make<CImageField>(CImageField::kControlType);
    ASSERT_NE(field_, nullptr);
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 60, field_->nDescHeight = 40;
    window_->AddField(field_);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    destination_ = static_cast<IDrawingDestination*>(field_->pMember(CImageField::kDrawingMember));
    ASSERT_NE(destination_, nullptr);
  }
  void TearDown() override {
    field_->nReleaseReference();
    StandardTest::TearDown();
    images_.Stop();
  }
  // What the component's begin and end of drawing do with a destination.
  void Begin() {
    destination_->SetDrawingSwitch(1);
    destination_->AddRef();
    destination_->Refresh(nullptr, 0);
  }
  void End() {
    destination_->Refresh(nullptr, 0);
    destination_->SetDrawingSwitch(1);
    destination_->Release();
  }
  bool bFieldInvalid() {
    ui::Rect rect{};
    const bool invalid = ui::UpdateRect(field_->hWnd(), &rect, false);
    ui::ValidateRect(field_->hWnd(), nullptr);
    return invalid;
  }

  imagetest::CImageComponentHarness images_;
  std::unique_ptr<CGateWatcher> watcher_;
  CImageField* field_ = nullptr;
  IDrawingDestination* destination_ = nullptr;
};

TEST_F(ImageDrawingTest, WhatIsDrawnOnTheImageIsKeptAndShownByTheField) {
  EXPECT_EQ(field_->pMember(2), nullptr);
  EXPECT_EQ(destination_->nVersion(), 8);
  EXPECT_EQ(destination_->hWindow(), uint32_t(field_->hWnd()));
  const uint64_t memory = field_->nGetFieldMemory(0);
  Begin();
  EXPECT_EQ(destination_->nWidth(), 60);
  EXPECT_EQ(destination_->nHeight(), 40);
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u) << "the drawing image is made at the field's size";
  EXPECT_EQ(destination_->hGetDc(0, 32), dc);
  EXPECT_EQ(gdi::GetPixel(dc, 30, 30), 0xFFFFFFu) << "the field's content is painted into it first";
  const gdi::Hgdi red = gdi::CreateSolidBrush(0x0000FF);
  gdi::FillRect(dc, {5, 5, 21, 16}, red);
  gdi::DeleteObject(red);
  End();
  EXPECT_TRUE(field_->Drawing().bHasImage()) << "the image outlives the drawing";
  EXPECT_EQ(gdi::GetPixel(dc, 10, 10), 0x0000FFu);
  EXPECT_EQ(field_->nGetFieldMemory(0) - memory, 60u * 40 * 4) << "the drawing image counts";
  const auto shot = images_.Shot(window_->hWnd(), field_->hWnd());
  EXPECT_EQ(shot(10, 10), imagetest::kRed);
  EXPECT_EQ(shot(20, 15), imagetest::kRed);
  EXPECT_EQ(shot(21, 16), imagetest::kWhite);
}

TEST_F(ImageDrawingTest, TheFieldsWindowGoingEndsTheDrawingThroughTheDrawingComponentsGate) {
  CGateWatcher& watcher = *watcher_;
  images_.WriteBmp("red.bmp", 8, 8, imagetest::kRed);
  CTypedValue name;
  name.SetString(u"\\red.bmp");
  field_->SetProperty1(&name);
  ASSERT_NE(field_->pImage(), nullptr);
  Begin();  // the component holds the field as its current destination
  ASSERT_NE(destination_->hGetDc(0, 32), 0u);
  field_->DestroyOwnWindow();
  ASSERT_EQ(watcher.requests.size(), 1u);
  EXPECT_EQ(watcher.requests[0].first, 61u);
  EXPECT_EQ(watcher.requests[0].second, u"KelscriptPNT");
  EXPECT_EQ(watcher.ended, std::vector<void*>{static_cast<IDrawingDestination*>(destination_)});
  EXPECT_EQ(watcher.destroyed, 1) << "the gate is given back";
  EXPECT_EQ(field_->Drawing().nDrawingSwitch(), 1);
  EXPECT_FALSE(field_->Drawing().Target().bIsDrawing()) << "the component's reference is gone";
  EXPECT_EQ(field_->pImage(), nullptr) << "the image is let go";
  EXPECT_EQ(field_->nTimerId(), 0u);

  // A field the component does not hold asks for no gate (nor loads the component).
  CImageField* other = Make<CImageField>(CImageField::kControlType);
  other->nDescWidth = 20, other->nDescHeight = 20;
  window_->AddField(other);
  ASSERT_TRUE(other->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  other->DestroyOwnWindow();
  EXPECT_EQ(watcher.requests.size(), 1u);
  other->nReleaseReference();
}

// The alpha bytes of the drawing image that are not 255.
int nClearPixels(gdi::Hdc dc) {
  gdi::BitmapRecord record{};
  if (!gdi::ObjectInfo(gdi::CurrentObject(dc, gdi::OBJ_BITMAP), int32_t(sizeof record), &record) || !record.bits)
    return -1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(uintptr_t(record.bits));
  int clear = 0;
  for (int32_t at = 3; at < record.widthBytes * record.height; at += 4) clear += bytes[at] != 0xFF;
  return clear;
}

TEST_F(ImageDrawingTest, TheDrawingImageStartsWithTheFieldsBackground) {
  field_->SetAppearanceColour(CField::kAppearanceBack, 0xFF0000);
  ASSERT_FALSE(field_->bIsTransparent());
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(gdi::GetPixel(dc, 30, 20), 0xFF0000u) << "the field's own background, not white";
}

TEST_F(ImageDrawingTest, ATransparentFieldsDrawingImageStartsWithWhatLiesBehindIt) {
  window_->SetAppearanceColour(CField::kAppearanceBack, 0x00FF00);
  field_->SetAppearanceColour(CField::kAppearanceBack, kNoColour);
  ASSERT_TRUE(field_->bIsTransparent());
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(gdi::GetPixel(dc, 30, 20), 0x00FF00u) << "the window's background under the field";
}

TEST_F(ImageDrawingTest, TheDrawingImageIsOpaqueWhenMadeAndWhenTheFieldGrows) {
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(nClearPixels(dc), 0);
  field_->ResizeTo(90, 50);
  ui::RunUntilIdle();
  ASSERT_EQ(destination_->nWidth(), 90);
  EXPECT_EQ(nClearPixels(dc), 0) << "the copy and the new area";
}

TEST_F(ImageDrawingTest, AFieldSmallerThanOnePixelGetsNoImageAndSaysWhy) {
  struct Row {
    int32_t width, height;
    uint32_t error;
  };
  const Row rows[] = {{0, 40, 10171}, {60, 0, 10171}, {-1, 40, 10171}, {1, 1, 0}};
  for (const Row& row : rows) {
    field_->nWidth = row.width, field_->nHeight = row.height;
    const bool made = destination_->hGetDc(0, 32) != 0;
    EXPECT_EQ(made, row.error == 0) << row.width << " x " << row.height;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.width << " x " << row.height;
  }
  EXPECT_EQ(field_->Drawing().nImageBytes(), 4u) << "one pixel of 32 bits";
}

TEST_F(ImageDrawingTest, AFieldThatGrowsKeepsItsDrawingAndTakesDrawingsOverItsNewArea) {
  Begin();
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u);
  const gdi::Hgdi red = gdi::CreateSolidBrush(0x0000FF), blue = gdi::CreateSolidBrush(0xFF0000);
  gdi::FillRect(dc, {5, 5, 21, 16}, red);
  End();
  field_->ResizeTo(100, 60);
  ui::RunUntilIdle();
  EXPECT_EQ(destination_->nWidth(), 100);
  EXPECT_EQ(destination_->nHeight(), 60);
  EXPECT_EQ(field_->Drawing().nImageBytes(), 100u * 60 * 4);
  Begin();
  EXPECT_EQ(destination_->hGetDc(0, 32), dc) << "the same device context, so the same surface";
  EXPECT_EQ(gdi::GetPixel(dc, 10, 10), 0x0000FFu) << "what was drawn stays";
  EXPECT_EQ(gdi::GetPixel(dc, 80, 40), 0xFFFFFFu) << "the new area starts white";
  gdi::FillRect(dc, {70, 35, 90, 45}, blue);
  End();
  const auto shot = images_.Shot(window_->hWnd(), field_->hWnd());
  EXPECT_EQ(shot(10, 10), imagetest::kRed);
  EXPECT_EQ(shot(80, 40), imagetest::kBlue);

  field_->ResizeTo(50, 60);
  ui::RunUntilIdle();
  EXPECT_EQ(destination_->nWidth(), 100) << "a narrower field keeps its image";
  EXPECT_EQ(gdi::GetPixel(dc, 80, 40), 0xFF0000u);
  gdi::DeleteObject(red);
  gdi::DeleteObject(blue);
}

TEST_F(ImageDrawingTest, MarkupGivenToADrawnFieldIsDrawnOntoTheDrawing) {
  Begin();
  const gdi::Hdc dc = destination_->hGetDc(0, 32);
  ASSERT_NE(dc, 0u);
  End();
  CTypedValue markup;
  markup.SetString(u"\x1bR(0,0,30,20,R,R)");
  field_->SetProperty1(&markup);
  EXPECT_EQ(field_->imageName, u"\x1bR(0,0,30,20,R,R)");
  EXPECT_EQ(gdi::GetPixel(dc, 5, 5), 0x0000FFu) << "the markup's red rectangle";
  EXPECT_EQ(gdi::GetPixel(dc, 50, 30), 0xFFFFFFu);
  EXPECT_EQ(images_.Shot(window_->hWnd(), field_->hWnd())(5, 5), imagetest::kRed);
}

TEST_F(ImageDrawingTest, TheSurfaceIsKeptForTheImageAndGoesWhenTheDrawingEnds) {
  Begin();
  EXPECT_TRUE(field_->Drawing().Target().bIsTarget(field_)) << "the first reference makes the field the target";
  auto* first = static_cast<ISurface*>(destination_->pGetSurface(0, 32));
  auto* second = static_cast<ISurface*>(destination_->pGetSurface(0, 32));
  ASSERT_NE(first, nullptr) << "the drawing gate makes a surface over the image";
  EXPECT_EQ(first, second) << "the kept surface serves while the image is the same";
  EXPECT_EQ(first->Release(), 2) << "the target and one caller hold it";
  EXPECT_EQ(second->Release(), 1);
  End();
  EXPECT_FALSE(field_->Drawing().Target().bIsDrawing()) << "the last reference detaches the field and the surface";
  EXPECT_EQ(field_->Drawing().nDrawingSwitch(), 1);
  destination_->SetDrawingSwitch(0);
  EXPECT_EQ(field_->Drawing().nDrawingSwitch(), 0);
}

TEST_F(ImageDrawingTest, TheSettingsAreKeptUntilTheFieldGoes) {
  int releases = 0;
  CCountedSettings first(&releases), second(&releases);
  EXPECT_EQ(destination_->pGetSettings(), nullptr);
  destination_->AttachSettings(&first);
  Begin();
  End();
  EXPECT_EQ(destination_->pGetSettings(), &first) << "the settings survive the end of drawing";
  destination_->AttachSettings(&second);
  EXPECT_EQ(releases, 1) << "new settings replace the old ones";
  field_->nReleaseReference();  // the window still holds the field
  window_->ClearFields();
  EXPECT_EQ(releases, 2) << "the field lets its settings go";
  field_ = Make<CImageField>(CImageField::kControlType);
}

TEST_F(ImageDrawingTest, ABurstOfRefreshesRepaintsOnceAndTheNextDrawingStartsAfresh) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  Begin();
  bFieldInvalid();
  const int32_t dot[4] = {1, 1, 2, 2};
  for (int i = 0; i < 9; ++i) destination_->Refresh(dot, 1);  // the begin's refresh was the first
  EXPECT_TRUE(bFieldInvalid());
  destination_->Refresh(dot, 1);
  EXPECT_TRUE(bFieldInvalid()) << "the eleventh within 20 ms repaints the whole field once";
  destination_->Refresh(dot, 1);
  EXPECT_FALSE(bFieldInvalid()) << "nothing passes after the burst";
  End();
  Begin();
  EXPECT_TRUE(bFieldInvalid()) << "a new drawing passes its refreshes again";
  End();
}

TEST_F(ImageDrawingTest, TheTargetKeepsOneSurfaceForEachDevice) {
  CDrawingTarget target;
  const gdi::Hdc one = gdi::CreateMemoryDc(0), other = gdi::CreateMemoryDc(0);
  IComponentManager* manager = images_.pManager();
  EXPECT_EQ(target.pGetSurface(manager, 0), nullptr) << "no device, no surface";
  EXPECT_EQ(target.pGetSurface(nullptr, one), nullptr) << "no drawing gate, no surface";
  ISurface* first = target.pGetSurface(manager, one);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(target.pGetSurface(manager, one), first);
  EXPECT_TRUE(target.bIsDrawing());
  first->AddRef();
  ISurface* second = target.pGetSurface(manager, other);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Release(), 0) << "a new device: the old surface was let go";
  target.DetachDrawing(false);
  EXPECT_FALSE(target.bIsDrawing());
  gdi::DeleteDc(one);
  gdi::DeleteDc(other);
}

}  // namespace
}  // namespace standardtest
