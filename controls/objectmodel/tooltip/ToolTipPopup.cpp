#include "controls/objectmodel/tooltip/ToolTipPopup.h"

#include <algorithm>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

uint32_t gDelay = 1000;
constexpr uint32_t kPopupStyle = 0x88000000;  // WS_POPUP | WS_DISABLED
constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202;

CToolTipPopup& PopupOf(CWindowObject* object) { return *static_cast<CToolTipPopup*>(object->pOwningField()); }

bool bHasMarkup(const std::u16string& text) { return text.find(kMarkupEscape) != std::u16string::npos; }

// A text with markup draws its images from the owner window's image list.
void DrawFrom(CCaptionRenderer& renderer, CField* window) {
  if (window) renderer.pImages = window->pMarkupImages(), renderer.pImageLoader = window;
  renderer.Style.nFontColour = kColourInfoText;
}

int32_t OnFieldMouse(CWindowObject* object, uint32_t, int32_t lParam) {
  PopupOf(object).OnFieldMouseMessage(reinterpret_cast<const RelayedMessage*>(uintptr_t(uint32_t(lParam))));
  return 0;
}

int32_t OnTimer(CWindowObject* object, uint32_t id, int32_t) {
  PopupOf(object).OnTimer(id);
  return 0;
}

}  // namespace

uint32_t nToolTipDelay() noexcept { return gDelay; }
void SetToolTipDelay(uint32_t milliseconds) noexcept { gDelay = milliseconds; }

CToolTipPopup* CToolTipPopup::pCreate(CField* window) noexcept {
  auto* popup = new CToolTipPopup;
  if (!popup) return nullptr;
  popup->pWindow = window;
  popup->nCreateWindow(u"", kPopupStyle, 0, 0, 0, 0, window ? window->hWnd() : 0, 0, ControlsModuleHandle());
  return popup;
}

CToolTipPopup::~CToolTipPopup() {
  Stop();
  DestroyOwnWindow();
}

void CToolTipPopup::AdjustStyles(uint32_t*, uint32_t* exStyle) noexcept {
  *exStyle |= ui::WS_EX_TOPMOST | ui::WS_EX_TOOLWINDOW;
}

uint32_t CToolTipPopup::nBackgroundColour() noexcept { return kColourInfoBackground; }

WindowHandler CToolTipPopup::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == kMsgFieldMouse) return OnFieldMouse;
  if (message == ui::WM_TIMER) return ::OnTimer;
  return CField::pGetWindowHandlerFor(message);
}

void CToolTipPopup::Stop() noexcept {
  if (timer_ && hWnd()) ui::KillTimer(hWnd(), kTimerId);
  timer_ = 0;
  armed_ = false;
  if (CField* target = target_) {
    target_ = nullptr;
    target->nReleaseReference();
  }
}

void CToolTipPopup::Hide() noexcept {
  if (hWnd()) ui::ShowWindow(hWnd(), ui::SW_HIDE);
}

void CToolTipPopup::OnFieldMouseMessage(const RelayedMessage* record) noexcept {
  if (!record) return;
  CField* field = pFieldFromHwnd(record->window);
  if (!field || record->message == kLeftButtonUp) {
    Stop();
    Hide();
    return;
  }
  if (record->message != kLeftButtonDown) return;
  Stop();
  Hide();
  press_ = {int16_t(record->lParam & 0xFFFF), int16_t(uint32_t(record->lParam) >> 16)};
  ui::ClientToScreen(record->window, &press_);
  field->nAddReference();
  target_ = field;
  if (hWnd()) timer_ = ui::SetTimer(hWnd(), kTimerId, gDelay, nullptr);
  armed_ = true;
}

void CToolTipPopup::OnTimer(uint32_t id) noexcept {
  if (id != kTimerId) return;
  CField* target = target_;
  if (target) target->nAddReference();
  Stop();
  if (target) {
    ShowFor(target);
    target->nReleaseReference();
  }
}

void CToolTipPopup::ShowFor(CField* field) noexcept {
  text_ = field->pszToolTip;
  if (text_.empty() || !hWnd()) return;
  const int32_t screenWidth = ui::SystemMetric(ui::SM_CXSCREEN);
  gdi::Size size{};
  if (bHasMarkup(text_)) {
    CCaptionRenderer renderer(nullptr, text_);
    DrawFrom(renderer, pWindow);
    MeasureCaption(renderer, hWnd(), &size.cx, &size.cy);
  } else {
    const ui::Hdc dc = ui::ClientDc(hWnd());
    gdi::TextExtent(dc, text_.c_str(), int32_t(text_.size()), &size);
    ui::ReleaseDc(hWnd(), dc);
  }
  const int32_t w = size.cx + 4, h = size.cy;
  const int32_t x = press_.x, y = press_.y;
  int32_t top = 0, bottom = h + 2;
  if (h + 2 <= y - 3) top = y - h - 5, bottom = y - 3;
  int32_t f = x - std::min(screenWidth, w) - 4;
  if (x > screenWidth) f -= x - screenWidth;
  const int32_t left = f >= 0 ? f : 0;
  const int32_t right = std::min(x, screenWidth) + (f < 0 ? -f : 0);
  nWidth = right - left;
  nHeight = bottom - top;
  nClientWidth = nWidth;
  nClientHeight = nHeight;
  ui::SetWindowPosition(hWnd(), ui::HWND_TOPMOST, left, top, nWidth, nHeight, ui::SWP_SHOWWINDOW | ui::SWP_NOACTIVATE);
  ui::UpdateWindow(hWnd());
}

void CToolTipPopup::PaintContent(ui::Hdc dc) noexcept {
  const ui::Hgdi frame = hCreateColourPen(kColourBlack, 0, 1);
  const ui::Hgdi old = gdi::SelectObject(dc, frame);
  const ui::Hgdi oldBrush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  gdi::DrawRectangle(dc, 0, 0, nClientWidth, nClientHeight);
  gdi::SelectObject(dc, oldBrush);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(frame);
  const int32_t mode = gdi::SetBackMode(dc, 1);
  if (bHasMarkup(text_)) {
    constexpr uint32_t kBlockClipped = CCaptionRenderer::kAlignBlock | CCaptionRenderer::kClipToArea;
    CCaptionRenderer renderer(nullptr, text_);
    DrawFrom(renderer, pWindow);
    renderer.Style.rcArea = {2, 1, nClientWidth - 2, nClientHeight - 1};
    renderer.DrawOnDC(dc, 0, kBlockClipped);
  } else {
    gdi::SetTextColour(dc, nColourToRgb(kColourInfoText));
    gdi::TextOut(dc, 2, 1, text_.c_str(), int32_t(text_.size()));
  }
  gdi::SetBackMode(dc, mode);
}
