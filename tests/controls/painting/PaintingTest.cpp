/*
 * Checks what overlapping fields leave on the screen and how they keep each other up to date. The
 * fixture opens a white window on the headless display; the tests place coloured or transparent
 * fields on it, have the overlap lists built, and then compare pixels, pending update areas or the
 * clip of a device context. Those lists, of the fields above and below, carry most of the
 * behaviour: painting, invalidation and exclusion all follow them. They must therefore be built,
 * by Rebuild, RecomputeOverlaps or a new order number, before a test relies on them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "controls/appearance/utilities/Offscreen.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;
using namespace testkinds;

// Colours for brushes and backgrounds keep red in the low byte, and gdi::GetPixel returns them
// that way. The pixel constants below keep red in the high byte, as Pixel() and the screenshot do,
// so red is 0x0000FF here and 0xFF0000 there.
constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000;
constexpr uint32_t kWhitePixel = 0xFFFFFF, kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kBluePixel = 0x0000FF;

// A plain field whose content is a green square at (25, 15)-(35, 25).
class CContentField final : public CTestField<kPlainKind> {
 public:
  // The coordinates are the field's own: with the field at (10, 10), the square covers (35, 25) to
  // (45, 35) of the window, which is why the tests probe (40, 30).
  void PaintContent(ui::Hdc dc) noexcept override {
    const ui::Hgdi brush = gdi::CreateSolidBrush(kGreen);
    gdi::FillRect(dc, {25, 15, 35, 25}, brush);
    gdi::DeleteObject(brush);
  }
};

// A field group whose background the test sets.
class CTestGroup final : public CFieldGroupField {
 public:
  MadeAppearance CreateAppearance() noexcept override { return new CTestAppearance; }
  // The cast holds because CreateAppearance above makes this very type.
  CTestAppearance& Appearance() { return *static_cast<CTestAppearance*>(pAppearance); }
};

class Painting : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    window_->Appearance().background = kWhite;
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 120, 100}));
  }
  void TearDown() override {
    // made_ keeps the reference that each field was created with. The container's list holds
    // another one, so both the fields and the window have to be given back here.
    for (CField* field : made_) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Makes a field, adds it to the window and opens its own window. The rectangle is given in the
  // window's coordinates by its edges, so {10, 10, 60, 50} is 50 wide and 40 high. Fields inside a
  // group are set up by hand in the tests instead, because this one adds to the window itself.
  template <class Kind = CPlainField>
  Kind* Child(uint32_t colour, ui::Rect rect) {
    IFieldWindowPart* part = nullptr;
    Kind* field = nullptr;
    if constexpr (std::is_same_v<Kind, CPlainField>) {
      field = Make();
    } else {
      EXPECT_EQ(nCreateFieldOfKind<Kind>(&part), 0);
      field = static_cast<Kind*>(pFieldOfInterface(part));
    }
    field->Appearance().background = colour;
    // Described and current position are set alike before the field's window is created, as that
    // call is handed no rectangle.
    field->nDescX = field->nX = rect.left, field->nDescY = field->nY = rect.top;
    field->nDescWidth = rect.Width(), field->nDescHeight = rect.Height();
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    made_.push_back(field);
    return field;
  }
  // Reads from the whole screen. The window opens at (0, 0), so its coordinates serve as screen
  // coordinates.
  static uint32_t Pixel(int32_t x, int32_t y) {
    const ui::Hdc screen = ui::ClientDc(0);
    const uint32_t colour = gdi::GetPixel(screen, x, y);
    ui::ReleaseDc(0, screen);
    // Swaps the red and blue bytes and leaves green in place: 0x0000FF becomes 0xFF0000.
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  }
  void Repaint() {
    const ui::Hdc screen = ui::ClientDc(0);
    // Black is none of the colours the tests expect, so a spot that is not painted again cannot
    // pass for a repainted one.
    gdi::FillRect(screen, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
    ui::ReleaseDc(0, screen);
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    // Redrawing above merely marks the areas; the paint messages are handled here, and pixels can
    // be read afterwards.
    ui::RunUntilIdle();
  }

  CTestWindow* window_ = nullptr;
  std::vector<CField*> made_;
};

// A memory device context over a bitmap of the given size.
struct MemoryDc {
  MemoryDc(int32_t width, int32_t height)
      : dc(gdi::CreateMemoryDc(0)), bitmap(gdi::CreateCompatibleBitmap(dc, width, height)),
        old(gdi::SelectObject(dc, bitmap)) {}
  ~MemoryDc() {
    // The bitmap has to leave the device context before it is deleted, since a selected object
    // cannot be deleted properly.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDc(dc);
  }
  // Members are initialised in the order of their declaration: the bitmap is made from dc, and old
  // receives what selecting the bitmap replaced. Moving dc behind them would use it before it is
  // set.
  ui::Hdc dc;
  ui::Hgdi bitmap, old;
};

struct Probe {
  const char* what;
  int32_t x, y;
  uint32_t pixel;
};

TEST_F(Painting, ATransparentFieldShowsTheWindowAndTheContentBelowBufferedOrNot) {
  CContentField* below = Child<CContentField>(kRed, {10, 10, 60, 50});
  CPlainField* glass = Child(kNoColour, {30, 20, 90, 60});
  window_->Rebuild();
  ASSERT_EQ(below->FieldsAbove(), std::vector<CField*>{glass});
  ASSERT_EQ(glass->FieldsBelow(), std::vector<CField*>{below});
  ASSERT_TRUE(glass->bIsTransparent());
  // (15, 15) lies in the red field alone, (40, 30) in its green square under the glass. (70, 55)
  // is in the glass but past the red field's end at (60, 50), and (100, 80) is outside both.
  const Probe probes[] = {{"the field below alone", 15, 15, kRedPixel},
                          {"its content, through the glass", 40, 30, kGreenPixel},
                          {"its content outside the glass", 35, 26, kGreenPixel},
                          {"the window through the glass", 70, 55, kWhitePixel},
                          {"the window", 100, 80, kWhitePixel}};
  for (bool buffered : {false, true}) {
    // The flag covers a single paint, which clears it, so it is set right before the repaint it is
    // meant for.
    if (buffered) glass->byPaintState |= CField::kPaintNextThroughBuffer;
    Repaint();
    for (const Probe& probe : probes)
      EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what << (buffered ? " (buffered)" : "");
    EXPECT_FALSE(glass->byPaintState & CField::kPaintNextThroughBuffer) << "the buffer is asked for once";
    // The headless back end's screenshot shows the same.
    const std::string path =
        "/tmp/kp-painting-" + std::to_string(getpid()) + (buffered ? "-buffered" : "-direct") + ".png";
    // The process id in the name keeps test runs that go on side by side from overwriting each
    // other's picture.
    ASSERT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    ASSERT_NE(shot, nullptr);
    for (const Probe& probe : probes) EXPECT_EQ(shot->Read(probe.x, probe.y), probe.pixel) << "screenshot " << probe.what;
    unlink(path.c_str());
  }
}

// A field too large for a buffer's bitmap paints on the target itself.
TEST_F(Painting, AFieldWithoutRoomForItsBufferPaintsOnTheTarget) {
  CContentField* field = Child<CContentField>(kRed, {10, 10, 60, 50});
  window_->Rebuild();
  const ui::Hdc screen = ui::ClientDc(0);
  COffscreen target;
  target.hDc = gdi::CreateMemoryDc(screen);
  ASSERT_TRUE(target.bCreateBitmap(screen, 40, 40));
  ui::ReleaseDc(0, screen);
  // Only the field's numbers grow, not its window. A bitmap of 1000000 by 1000000 pixels cannot be
  // had, which forces the way without a buffer although the flag below asks for one.
  field->nClientWidth = field->nClientHeight = 1000000;
  field->byPaintState |= CField::kPaintNextThroughBuffer;
  field->PaintField(target.hDc, true, true);
  // The point is in the field's own coordinates and inside the green square. It is read straight
  // from the device context, hence kGreen and not the pixel constant.
  EXPECT_EQ(gdi::GetPixel(target.hDc, 30, 20), kGreen) << "the content";
  // Puts back the true size of 50 by 40 before the field is used or taken down any further.
  field->nClientWidth = 50, field->nClientHeight = 40;
  target.Release();
}

TEST_F(Painting, HidingAndShowingAFieldRepaintsTheTransparentFieldAboveIt) {
  CContentField* below = Child<CContentField>(kRed, {10, 10, 60, 50});
  CPlainField* glass = Child(kNoColour, {30, 20, 90, 60});
  window_->Rebuild();
  Repaint();
  ASSERT_EQ(Pixel(40, 30), kGreenPixel);
  ASSERT_NE(glass, nullptr);
  // No Repaint() follows here, because it would invalidate everything. What changes on the screen
  // has to come from the areas that ShowField itself invalidates.
  below->ShowField(false);
  ui::RunUntilIdle();
  EXPECT_EQ(Pixel(40, 30), kWhitePixel) << "the window shows through the glass once the field below is hidden";
  below->ShowField(true);
  ui::RunUntilIdle();
  EXPECT_EQ(Pixel(40, 30), kGreenPixel) << "and the field below again once it is shown";
}

// A field being rebuilt (its painting suspended) only has its window
// hidden: the field above is not invalidated, as it is otherwise.
TEST_F(Painting, HidingAFieldWhosePaintingIsSuspendedLeavesTheFieldAboveAlone) {
  CContentField* below = Child<CContentField>(kRed, {10, 10, 60, 50});
  CPlainField* glass = Child(kNoColour, {30, 20, 90, 60});
  window_->Rebuild();
  ui::RunUntilIdle();
  ui::Rect pending{};
  for (bool suspended : {true, false}) {
    SCOPED_TRACE(suspended);
    // Empties the glass's update area, so that whatever is pending afterwards comes from hiding
    // the field below.
    ui::ValidateRect(glass->hWnd(), nullptr);
    if (suspended) below->byPaintState |= CField::kPaintSuspended;
    below->ShowField(false);
    EXPECT_FALSE(ui::IsWindowVisible(below->hWnd()));
    // UpdateRect tells whether anything is pending: nothing in the suspended pass, something in
    // the other.
    EXPECT_EQ(ui::UpdateRect(glass->hWnd(), &pending, false), !suspended);
    // Lifted before the field is shown again, so that the second pass starts from a field that
    // paints normally.
    below->byPaintState &= uint8_t(~CField::kPaintSuspended);
    below->ShowField(true);
    EXPECT_TRUE(ui::IsWindowVisible(below->hWnd()));
    ui::RunUntilIdle();
  }
}

TEST_F(Painting, ATransparentFieldInAFieldGroupShowsTheGroupsBackground) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTestGroup>(&part), 0);
  auto* group = static_cast<CTestGroup*>(pFieldOfInterface(part));
  group->Appearance().background = kBlue;
  group->nDescX = group->nX = 10, group->nDescY = group->nY = 10, group->nDescWidth = 100, group->nDescHeight = 80;
  window_->AddField(group);
  made_.push_back(group);
  CPlainField* glass = Make();
  glass->Appearance().background = kNoColour;
  // The position counts from the group: (10, 10) here is (20, 20) of the window, and the glass
  // reaches to (70, 60).
  glass->nDescX = glass->nX = 10, glass->nDescY = glass->nY = 10, glass->nDescWidth = 50, glass->nDescHeight = 40;
  group->AddField(glass);
  made_.push_back(glass);
  // Opening the group's window also opens that of the field already added to it, which the next
  // check confirms.
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ASSERT_NE(glass->hWnd(), 0u);
  Repaint();
  EXPECT_EQ(Pixel(15, 15), kBluePixel) << "the group";
  EXPECT_EQ(Pixel(40, 35), kBluePixel) << "the group through the glass";
  EXPECT_EQ(Pixel(115, 95), kWhitePixel) << "the window";
  group->Appearance().background = kNoColour;
  Repaint();
  EXPECT_EQ(Pixel(40, 35), kWhitePixel) << "a transparent group lets the window show through both";
}

TEST_F(Painting, InvalidatingAFieldInAGroupReachesTheTransparentFieldOverTheGroup) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTestGroup>(&part), 0);
  auto* group = static_cast<CTestGroup*>(pFieldOfInterface(part));
  group->Appearance().background = kBlue;
  group->nDescX = group->nX = 10, group->nDescY = group->nY = 10, group->nDescWidth = 60, group->nDescHeight = 50;
  window_->AddField(group);
  made_.push_back(group);
  CPlainField* inner = Make();
  inner->Appearance().background = kRed;
  inner->nDescX = inner->nX = 0, inner->nDescY = inner->nY = 0, inner->nDescWidth = 40, inner->nDescHeight = 30;
  group->AddField(inner);
  made_.push_back(inner);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CPlainField* glass = Child(kNoColour, {30, 20, 90, 60});
  window_->Rebuild();
  ASSERT_EQ(group->FieldsAbove(), std::vector<CField*>{glass});
  ui::RunUntilIdle();
  ui::Rect update{};
  // Without an empty update area at the start, the rectangle read below could stem from the
  // earlier painting.
  ASSERT_FALSE(ui::UpdateRect(glass->hWnd(), &update, false));
  // The glass is linked to the group, not to the inner field, so the invalidation has to climb to
  // the container and cross over from there.
  inner->InvalidateField(nullptr, 0);
  ASSERT_TRUE(ui::UpdateRect(glass->hWnd(), &update, false));
  // The inner field covers (10, 10)-(50, 40) of the window; the glass
  // starts at (30, 20).
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.right, 20);
  EXPECT_EQ(update.bottom, 20);
  ui::RunUntilIdle();
  inner->InvalidateField(nullptr, CField::kInvalidateNoPropagation);
  EXPECT_FALSE(ui::UpdateRect(glass->hWnd(), &update, false));
}

TEST_F(Painting, AFieldInAGroupStaysOffTheFieldOverTheGroup) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTestGroup>(&part), 0);
  auto* group = static_cast<CTestGroup*>(pFieldOfInterface(part));
  group->Appearance().background = kBlue;
  group->nDescX = group->nX = 10, group->nDescY = group->nY = 10, group->nDescWidth = 60, group->nDescHeight = 50;
  window_->AddField(group);
  made_.push_back(group);
  CPlainField* inner = Make();
  inner->Appearance().background = kRed;
  inner->nDescX = inner->nX = 0, inner->nDescY = inner->nY = 0, inner->nDescWidth = 40, inner->nDescHeight = 30;
  group->AddField(inner);
  made_.push_back(inner);
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  CPlainField* cover = Child(kGreen, {30, 20, 90, 60});
  window_->Rebuild();
  ASSERT_EQ(group->FieldsAbove(), std::vector<CField*>{cover});
  // Overlaps link fields of the same container. The cover is therefore found through the group's
  // list, and the checks below show that hiding, painting and exclusion all take it into account
  // for the inner field.
  ASSERT_TRUE(inner->FieldsAbove().empty());
  Repaint();
  ASSERT_EQ(Pixel(40, 30), kGreenPixel);
  EXPECT_TRUE(inner->bIsPartlyHidden()) << "half of it lies under the field over its group";
  inner->InvalidateField(nullptr, 0);
  // Paints the inner field at once and by itself. If its painting ran over the cover, nothing
  // would paint the cover again before the pixel is read.
  ui::UpdateWindow(inner->hWnd());
  EXPECT_EQ(Pixel(40, 30), kGreenPixel) << "repainting the inner field leaves the cover alone";
  EXPECT_EQ(Pixel(15, 15), kRedPixel) << "and paints its own part";
  // Off the screen too: the cover lies at (20, 10) of the inner field.
  MemoryDc memory(40, 30);
  const int32_t saved = inner->ExcludeFieldsAbove(memory.dc, 1);
  // A result other than 0 is the saved state that RestoreDc needs; 0 means that nothing was
  // excluded and nothing is to be restored.
  ASSERT_NE(saved, 0);
  EXPECT_TRUE(gdi::RectVisible(memory.dc, ui::Rect{15, 5, 16, 6}));
  EXPECT_FALSE(gdi::RectVisible(memory.dc, ui::Rect{25, 15, 26, 16}));
  gdi::RestoreDc(memory.dc, saved);
}

TEST_F(Painting, FieldsOverATabAreExcludedByTheirClientAreasOnly) {
  auto* tab = Child<CTestField<16>>(kRed, {10, 10, 60, 50});
  CPlainField* above = Child(kBlue, {30, 20, 90, 60});
  window_->Rebuild();
  ASSERT_EQ(tab->FieldsAbove(), std::vector<CField*>{above});
  // A frame of 10 around its client area; the field still starts at (20, 10) of the tab.
  above->nFrameDX = above->nFrameDY = 10;
  // The position moves by the frame, from (30, 20) to (40, 30), as it now stands for the client
  // area, which begins at (30, 20) of the tab. So (25, 15) lies in the frame and (35, 25) in the
  // client area.
  above->nX += 10, above->nY += 10;
  above->nClientWidth = above->nWidth - 20, above->nClientHeight = above->nHeight - 20;
  MemoryDc memory(50, 40);
  const ui::Hdc dc = memory.dc;
  const int32_t saved = tab->ExcludeFieldsAbove(dc, 0);
  ASSERT_NE(saved, 0);
  EXPECT_TRUE(gdi::RectVisible(dc, ui::Rect{25, 15, 26, 16})) << "the frame of the field over the tab";
  EXPECT_FALSE(gdi::RectVisible(dc, ui::Rect{35, 25, 36, 26})) << "its client area";
  gdi::RestoreDc(dc, saved);
}

TEST_F(Painting, AFieldWhoseWindowLiesOutsideItsOwningWindowExcludesNothing) {
  CPlainField* below = Child(kRed, {10, 10, 60, 50});
  Child(kBlue, {30, 20, 90, 60});
  window_->Rebuild();
  MemoryDc memory(50, 40);
  int32_t saved = below->ExcludeFieldsAbove(memory.dc, 0);
  ASSERT_NE(saved, 0) << "inside its owning window";
  gdi::RestoreDc(memory.dc, saved);
  // Takes the window out of its owning window while the overlap lists stay as they are, so the
  // missing exclusion is due to the window's place alone.
  ui::SetParent(below->hWnd(), 0);
  saved = below->ExcludeFieldsAbove(memory.dc, 0);
  EXPECT_EQ(saved, 0);
  // A failed EXPECT does not end the test, so a state that was saved after all is still put back
  // before the clip is checked.
  if (saved) gdi::RestoreDc(memory.dc, saved);
  EXPECT_TRUE(gdi::RectVisible(memory.dc, ui::Rect{25, 15, 26, 16}));
  // Back under its owner, so that TearDown finds the windows nested as they were made.
  ui::SetParent(below->hWnd(), window_->hWnd());
}

TEST_F(Painting, AnOpaqueFieldAboveCoversAndIsExcludedFromTheOneBelow) {
  CContentField* below = Child<CContentField>(kRed, {10, 10, 60, 50});
  CPlainField* above = Child(kBlue, {30, 20, 90, 60});
  window_->Rebuild();
  Repaint();
  EXPECT_EQ(Pixel(40, 30), kBluePixel);
  EXPECT_EQ(Pixel(15, 15), kRedPixel);
  EXPECT_TRUE(below->bIsPartlyHidden());
  EXPECT_FALSE(above->bIsPartlyHidden());
}

TEST_F(Painting, OverlapsLinkByOrderNumberAndReleaseBothSides) {
  CPlainField* a = Child(kRed, {10, 10, 60, 50});
  CPlainField* b = Child(kBlue, {30, 20, 90, 60});
  CPlainField* c = Child(kGreen, {35, 25, 95, 65});
  window_->Rebuild();
  // Written straight into the fields, so nothing is linked anew until RecomputeOverlaps runs for a
  // and b.
  a->nOrder = 3, b->nOrder = 5, c->nOrder = 5;
  a->RecomputeOverlaps(0);
  b->RecomputeOverlaps(0);
  EXPECT_EQ(b->FieldsBelow(), std::vector<CField*>{a});
  EXPECT_TRUE(a->bIsInListAbove(b));
  EXPECT_FALSE(b->bIsInListAbove(c)) << "equal orders are not linked";
  // c was not recomputed itself, so having no link and having one to a are both accepted; b, with
  // the same order, must not be in its list.
  EXPECT_TRUE(c->FieldsBelow().empty() || c->FieldsBelow() == std::vector<CField*>{a});
  // A field leaving its overlaps is taken out of its neighbours' lists too,
  // and the references of both sides go.
  const int32_t before = int32_t(b->nReferenceCount());
  b->ForgetOverlaps();
  EXPECT_FALSE(a->bIsInListAbove(b));
  EXPECT_TRUE(b->FieldsBelow().empty());
  // Each link holds a reference on the field it points to, so b loses the one that a's list held.
  EXPECT_EQ(int32_t(b->nReferenceCount()), before - 1) << "a's reference on b went";
}

TEST_F(Painting, AFieldLeavingItsListLeavesEveryOverlap) {
  CPlainField* a = Child(kRed, {10, 10, 60, 50});
  CPlainField* b = Child(kBlue, {30, 20, 90, 60});
  // Setting the number links the fields by itself; no Rebuild is needed here.
  a->SetFieldOrderNumber(1);
  b->SetFieldOrderNumber(2);
  ASSERT_TRUE(a->bIsInListAbove(b));
  EXPECT_EQ(nCompareOrder(a, b), -1);
  EXPECT_EQ(nCompareOrder(b, a), 1);
  EXPECT_EQ(nCompareOrder(a, a), 0);
  const uint32_t aReferences = a->nReferenceCount(), bReferences = b->nReferenceCount();
  ASSERT_TRUE(window_->bRemoveField(b));
  EXPECT_FALSE(a->bIsInListAbove(b));
  EXPECT_TRUE(b->FieldsBelow().empty());
  EXPECT_EQ(b->pContainer, nullptr);
  EXPECT_EQ(a->nReferenceCount(), aReferences - 1) << "b's link to a went";
  // Two references go at once, and b lives on through the one in made_, which makes the checks
  // after the removal possible.
  EXPECT_EQ(b->nReferenceCount(), bReferences - 2) << "a's link to b and the list's reference went";
}

TEST_F(Painting, FieldsAboveAreExcludedFromAnotherFieldsDeviceContext) {
  CPlainField* below = Child(kRed, {10, 10, 60, 50});
  CPlainField* above = Child(kBlue, {40, 30, 90, 70});
  below->SetFieldOrderNumber(1);
  above->SetFieldOrderNumber(2);
  ASSERT_TRUE(below->bIsInListAbove(above));
  // An off-screen device context in the coordinates of the field below.
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc dc = gdi::CreateMemoryDc(screen);
  const ui::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, 100, 100);
  ui::ReleaseDc(0, screen);
  const ui::Hgdi old = gdi::SelectObject(dc, bitmap);
  const int32_t saved = below->ExcludeAboveFromDC(dc);
  EXPECT_NE(saved, 0) << "the state is saved before the exclusion";
  // The field above starts at (40, 30) of the window, which is (30, 20) of the field below, so
  // (35, 25) lies under it and (5, 5) does not.
  EXPECT_FALSE(gdi::RectVisible(dc, {35, 25, 36, 26})) << "under the field above";
  EXPECT_TRUE(gdi::RectVisible(dc, {5, 5, 6, 6})) << "outside it";
  gdi::RestoreDc(dc, saved);
  // A transparent field excludes nothing.
  above->Appearance().background = kNoColour;
  // The link between the two remains; it is the background at the time of the call that decides.
  // With 0 returned there is no state to restore.
  EXPECT_EQ(below->ExcludeAboveFromDC(dc), 0);
  EXPECT_TRUE(gdi::RectVisible(dc, {35, 25, 36, 26}));
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);
}

TEST_F(Painting, InvalidationPropagatesToFieldsAboveUnlessAsked) {
  CPlainField* below = Child(kRed, {10, 10, 60, 50});
  CPlainField* glass = Child(kNoColour, {30, 20, 90, 60});
  window_->Rebuild();
  ui::RunUntilIdle();
  ui::Rect update{};
  below->InvalidateField(nullptr, CField::kInvalidateNoPropagation);
  EXPECT_FALSE(ui::UpdateRect(glass->hWnd(), &update, false));
  ui::RunUntilIdle();
  below->InvalidateField(nullptr, 0);
  ASSERT_TRUE(ui::UpdateRect(glass->hWnd(), &update, false));
  EXPECT_EQ(update.left, 0);
  // The field below ends at 60 and the glass starts at 30, so 60 - 30 = 30 columns of the glass
  // are affected.
  EXPECT_EQ(update.right, 30) << "only the part over the field below";
  ui::RunUntilIdle();
  // A frozen field invalidates nothing and remembers no flags.
  below->byFlags |= CField::kFlagFrozen;
  // A marker: 0x40 in its place would show that the frozen field had stored the flags of a call.
  below->nLastInvalidateFlags = 7;
  below->Invalidate(nullptr, 0x40);
  below->InvalidateField(nullptr, 0x40);
  EXPECT_EQ(below->nLastInvalidateFlags, 7u);
  EXPECT_FALSE(ui::UpdateRect(below->hWnd(), &update, false));
  below->byFlags &= uint8_t(~CField::kFlagFrozen);
  // On a Pocket PC flag 4 asks the next paint to go through the buffer,
  // unless 0x4000 comes with it.
  below->Invalidate(nullptr, 0x4 | 0x4000);
  EXPECT_FALSE(below->byPaintState & CField::kPaintNextThroughBuffer);
  below->Invalidate(nullptr, 0x4);
  EXPECT_TRUE(below->byPaintState & CField::kPaintNextThroughBuffer);
  EXPECT_EQ(below->nLastInvalidateFlags, 0x4u);
  // The call passes a flag that keeps it from being remembered, so the 0x4 of the call before
  // remains.
  below->Invalidate(nullptr, CField::kInvalidateForget);
  EXPECT_EQ(below->nLastInvalidateFlags, 0x4u);
}

TEST_F(Painting, OnAScreenThatIsNotPixelDoubledFlag4AsksForTheBuffer) {
  CPlainField* field = Child(kRed, {10, 10, 60, 50});
  ui::RunUntilIdle();
  platform::display::DeviceProfile profile = platform::display::CurrentDeviceProfile();
  profile.platform = platform::display::PlatformType::kStandardShell;
  platform::display::SetDeviceProfile(profile);
  field->Invalidate(nullptr, 0x4);
  // The device profile is shared by the whole process. The result is kept in a variable so that
  // the default profile is back before the check.
  const bool buffered = field->byPaintState & CField::kPaintNextThroughBuffer;
  platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile());
  EXPECT_TRUE(buffered) << "the frame buffer is as wide as the screen";
}

}  // namespace
