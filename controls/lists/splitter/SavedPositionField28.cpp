/*
 * Creates and sets up the splitter field, turns pointer messages into a drag, and gives the
 * program its position, limits and direction as properties. A press records the pointer, the bar's
 * position and the limits; each move computes the new position from that record, and a release or
 * a lost button ends the drag. Limits, attachment and the move itself are worked out by the layout
 * methods called from here.
 */
#include "controls/lists/splitter/SavedPositionField28.h"

#include <utility>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_LBUTTONDOWN, Route<&CSavedPositionField28::OnButtonDown>},
    {ui::WM_MOUSEMOVE, Route<&CSavedPositionField28::OnMouseMove>},
    {ui::WM_LBUTTONUP, Route<&CSavedPositionField28::OnButtonUp>},
};
constexpr int32_t kFailed = int32_t(0x80004005);
// A raised bar until the description gives its frame.
constexpr int32_t kBarShape = CFrameStyle::kRaised;
// The first mode word of the image settings.
constexpr uint32_t kImageDisplayMode = 2;
// The left button in the key state of a pointer message.
constexpr uint32_t kLeftButton = 0x0001;

// A pointer message's point on the screen.
ui::Point ScreenPoint(ui::Hwnd window, int32_t lParam) {
  // The bar's window moves during the drag and its client coordinates move with it, so points are
  // compared on the screen.
  ui::Point point{ui::LowWord(lParam), ui::HighWord(lParam)};
  ui::ClientToScreen(window, &point);
  return point;
}

}  // namespace

void InstallSplitterKind() noexcept {
  SetKindCreator(CSavedPositionField28::kControlType, nCreateFieldOfKind<CSavedPositionField28>);
}

// A splitter takes no focus.
CSavedPositionField28::CSavedPositionField28() noexcept {
  bTabStop = 0;
  bTabFlag2 = 0;
}

CSavedPositionField28::~CSavedPositionField28() {
  // Attached fields link back to this splitter and are held by reference; both must be undone
  // before it is gone.
  DetachAll();
  ReleaseBarImage();
}

MadeAppearance CSavedPositionField28::CreateAppearance() noexcept { return pMakeDescAppearance(&style_); }

int32_t CSavedPositionField28::nInitialise() noexcept {
  // The base runs first, and a style still null after it fails the field, because the frame is
  // written through it next.
  if (CField::nInitialise() < 0 || !style_) return kFailed;
  style_->Frame.SetShape(kBarShape);
  imageSettings.nDisplayMode = kImageDisplayMode;
  return 0;
}

WindowHandler CSavedPositionField28::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CField::pGetWindowHandlerFor(message);
}

// The drag: the splitter follows the pointer's travel from the press,
// within the limits taken at the press, and runs event 17 after each move.
int32_t CSavedPositionField28::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  if (nState != kActive || bIsDisabled() || !hWnd()) return 0;
  pressPoint_ = ScreenPoint(hWnd(), lParam);
  startPosition_ = nPosition();
  // MoveClamped uses the stored limits without computing them, so they must be fresh before the
  // first move.
  RecomputeLimits();
  dragging_ = true;
  // Capture keeps the moves coming when the pointer leaves the narrow bar.
  ui::SetCapture(hWnd());
  return 0;
}

int32_t CSavedPositionField28::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  if (!hWnd() || !dragging_) return 0;
  // A move without the left button means the release was not seen here, so the drag ends now.
  if (!(wParam & kLeftButton)) return OnButtonUp(wParam, lParam);
  const ui::Point point = ScreenPoint(hWnd(), lParam);
  const int32_t travel = vertical ? point.x - pressPoint_.x : point.y - pressPoint_.y;
  // Measuring from the start keeps bar and pointer together after a clamp. Pressed at x 500 with
  // the bar at 200 and a largest position of 220, a pointer at 530 asks for 230 and gets 220; back
  // at 510 it gives 210.
  MoveClamped(Saturated(int64_t(startPosition_) + travel));
  // The event runs even when the clamp left the bar where it was.
  RunEvent(kMovedEvent);
  return 0;
}

int32_t CSavedPositionField28::OnButtonUp(uint32_t, int32_t) noexcept {
  dragging_ = false;
  if (hWnd() && ui::GetCapture() == hWnd()) ui::ReleaseCapture();
  return 0;
}

// Properties: the position (1), the image (52), the limit settings (56,
// 57) and the direction (60).
ILanguageObject* CSavedPositionField28::SetProperty1(CTypedValue* value) noexcept {
  // Limits are computed again first, so the position read back can differ from the one set.
  MoveWithinLimits(IntOf(value));
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(nPosition());
  return this;
}

ILanguageObject* CSavedPositionField28::SetProperty56(CTypedValue* value) noexcept {
  // Only the setting is stored; the bar stays put until limits are next applied. kComputed (-1)
  // returns to a computed limit.
  smallestSetting = IntOf(value);
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty56(CTypedValue* out) noexcept {
  // With a live layout this is the limit in force, otherwise the raw setting, which may be -1.
  out->SetInt32(bHasLiveLayout() ? nSmallestPosition() : smallestSetting);
  return this;
}

ILanguageObject* CSavedPositionField28::SetProperty57(CTypedValue* value) noexcept {
  largestSetting = IntOf(value);
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty57(CTypedValue* out) noexcept {
  // A computed largest position never reads below a given smallest setting: 250 computed with a
  // smallest setting of 300 reads as 300.
  out->SetInt32(bHasLiveLayout() ? nLargestPosition() : largestSetting);
  return this;
}

ILanguageObject* CSavedPositionField28::SetProperty60(CTypedValue* value) noexcept {
  vertical = BoolOf(value) ? 1 : 0;
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
  return this;
}

ILanguageObject* CSavedPositionField28::GetProperty60(CTypedValue* out) noexcept {
  out->SetBoolean(vertical != 0);
  return this;
}
