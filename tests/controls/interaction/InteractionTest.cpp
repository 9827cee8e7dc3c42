/*
 * Drives the click handler of image fields with injected pointer input on a headless display. The
 * fixture opens a 200 by 150 window, and Child puts fields with real windows into it. Input is
 * queued, so RunUntilIdle has to run before the results are read. Fields write their events as
 * text into one shared list, while a field placed below an image keeps the presses that reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "platform/Clock.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// Shared by all fields of a test and cleared in SetUp, so its order is the order of events across
// fields.
std::vector<std::string> gEvents;

// An image field (kind 8) with the click handler.
class CImageTestField : public CTestField<8> {
 public:
  // A handler is made for mode 1 alone; other modes get none. The tests rely on that when they
  // cast pHandler to CClickHandler.
  CInteractionHandler* pCreateHandler(int32_t mode) noexcept override {
    return mode == 1 ? new CClickHandler(this) : nullptr;
  }
  bool bHasClickBehaviour() noexcept override { return clicks; }
  bool bRunEvent(uint32_t event) noexcept override {
    // Written as a letter and a number, such as "A:18". A name not starting with B is written as
    // A, and a field needs a name before its first event.
    gEvents.push_back(std::string(pszGetName()[0] == u'B' ? "B" : "A") + ":" + std::to_string(event));
    return true;
  }
  bool clicks = true;
};

// A plain field under the image that records its presses.
class CPressedField final : public CTestField<kPlainKind> {
 public:
  // Only the press message is taken over; the rest go to the base field. The lambda captures
  // nothing, which lets it convert to a plain handler, so it finds its field through the window
  // object.
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override {
    if (message == 0x0201) return [](CWindowObject* object, uint32_t, int32_t lParam) {
      static_cast<CPressedField*>(object->pOwningField())->presses.push_back(lParam);
      return 0;
    };
    return CTestField<kPlainKind>::pGetWindowHandlerFor(message);
  }
  std::vector<int32_t> presses;
};

class Interaction : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    gEvents.clear();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
  }
  // The fields are released before the window that lists them, and both before the library ends.
  void TearDown() override {
    for (CField* field : made_) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Creates a field, places it and opens its window. The rectangle gives edges, not sizes: {20,
  // 20, 80, 60} becomes a field 60 wide and 40 high. The field is listed in the window before its
  // own window is created, and made_ keeps the reference that TearDown gives back.
  template <class Kind>
  Kind* Child(ui::Rect rect, const char16_t* name) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateFieldOfKind<Kind>(&part), 0);
    Kind* field = static_cast<Kind*>(pFieldOfInterface(part));
    field->SetName(name);
    field->nDescX = rect.left, field->nDescY = rect.top, field->nDescWidth = rect.Width(), field->nDescHeight = rect.Height();
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    made_.push_back(field);
    return field;
  }
  CTestWindow* window_ = nullptr;
  std::vector<CField*> made_;
};

TEST_F(Interaction, APressAndReleaseOnAnImageIsAClick) {
  Child<CImageTestField>({20, 20, 80, 60}, u"A");
  ui::Tap({40, 40});
  ui::RunUntilIdle();
  EXPECT_EQ(gEvents, std::vector<std::string>{"A:18"});
  // A release outside the field runs no click.
  gEvents.clear();
  // (70, 50) is still inside the image, which ends at 80 and 60; the moves that follow leave it
  // while the capture keeps the pointer with the field.
  ui::InjectPointer(ui::PointerAction::kDown, {70, 50});
  ui::RunUntilIdle();
  EXPECT_TRUE(static_cast<CClickHandler*>(made_[0]->pHandler)->bPressed());
  EXPECT_EQ(ui::GetCapture(), made_[0]->hWnd());
  ui::InjectPointer(ui::PointerAction::kMove, {100, 80});
  ui::InjectPointer(ui::PointerAction::kMove, {150, 120});
  ui::InjectPointer(ui::PointerAction::kUp, {150, 120});
  ui::RunUntilIdle();
  ASSERT_FALSE(gEvents.empty());
  for (const std::string& event : gEvents) EXPECT_EQ(event, "A:179") << "only its drag event while pressed";
  // A greyed field takes no click.
  gEvents.clear();
  made_[0]->nState = CField::kGreyed;
  ui::Tap({40, 40});
  ui::RunUntilIdle();
  EXPECT_TRUE(gEvents.empty());
}

// A press held still until the field's context menu comes is no click.
TEST_F(Interaction, APressHeldForTheContextMenuIsNoClick) {
  // A clock the test moves itself makes the hold exact and free of real waiting. The scoped object
  // puts it in use for this test only.
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CImageTestField* image = Child<CImageTestField>({20, 20, 80, 60}, u"A");
  // The field needs a context menu name, since it is the menu that ends the press.
  image->pszBaseText9 = u"MENU_Image";
  ui::AdvanceClock(clock, 1000);
  ui::Hold({40, 40}, clock);
  ui::RunUntilIdle();
  EXPECT_TRUE(gEvents.empty());
  EXPECT_FALSE(static_cast<CClickHandler*>(image->pHandler)->bPressed());
  ui::AdvanceClock(clock, 1000);
  ui::Tap({40, 40});
  ui::RunUntilIdle();
  EXPECT_EQ(gEvents, std::vector<std::string>{"A:18"}) << "a short press still clicks";
}

// A click on a field without the focus moves the focus to it from the
// window's field that has it, wherever that field is listed (a pane's or a
// group's field belongs to another list), and gives it back after.
TEST_F(Interaction, AClickTakesTheFocusFromTheWindowsFocusedFieldAndGivesItBack) {
  class CGivesFocusBack final : public CImageTestField {
   public:
    bool bKeepsFocusAfterClick() noexcept override { return false; }
  };
  Child<CGivesFocusBack>({20, 20, 80, 60}, u"A");
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CImageTestField>(&part), 0);
  CField* elsewhere = pFieldOfInterface(part);
  elsewhere->SetName(u"B");
  // Linked to the window by hand and left out of its list, so the focus has to be found without
  // searching that list.
  elsewhere->pWindow = window_;
  elsewhere->nDescX = 100, elsewhere->nDescY = 20, elsewhere->nDescWidth = 40, elsewhere->nDescHeight = 20;
  ASSERT_TRUE(elsewhere->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::SetFocus(elsewhere->hWnd());
  ui::Tap({40, 40});
  ui::RunUntilIdle();
  // B loses the focus (16), A gains it (15), A is clicked (18), A loses it (16) and B has it again
  // (15).
  EXPECT_EQ(gEvents, (std::vector<std::string>{"B:16", "A:15", "A:18", "A:16", "B:15"}));
  EXPECT_EQ(ui::GetFocus(), elsewhere->hWnd());
  // The hand-made link is undone by hand, and the field is released here because made_ does not
  // know it.
  elsewhere->pWindow = nullptr;
  elsewhere->nReleaseReference();
}

TEST_F(Interaction, PressesAnImageDoesNotWantFallThroughToTheWindowBelow) {
  CPressedField* below = Child<CPressedField>({10, 10, 100, 100}, u"Under");
  CImageTestField* image = Child<CImageTestField>({20, 20, 80, 60}, u"A");
  // An image without click behaviour must not swallow the press.
  image->clicks = false;
  // Puts the image above the larger field; the assertion after it confirms that the field is the
  // next window below.
  window_->SetOrderNumber(image, 2);
  ASSERT_EQ(ui::RelatedWindow(image->hWnd(), 2 /* next */), below->hWnd());
  ui::InjectPointer(ui::PointerAction::kDown, {30, 25});
  ui::RunUntilIdle();
  ASSERT_EQ(below->presses.size(), 1u);
  // The press at (30, 25) lies in a field that starts at (10, 10), which gives (20, 15): x in the
  // low 16 bits, y in the high ones.
  EXPECT_EQ(below->presses[0] & 0xFFFF, 20) << "in the window below's coordinates";
  EXPECT_EQ(below->presses[0] >> 16, 15);
  ui::InjectPointer(ui::PointerAction::kUp, {30, 25});
  ui::RunUntilIdle();
  EXPECT_TRUE(gEvents.empty());
}

}  // namespace
