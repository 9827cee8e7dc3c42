/*
 * Shows the launcher's splash: an image read from the program file, drawn in a popup window with
 * optional texts. ShowSplash decides whether there is one, bPrepareSplash reads the bytes and
 * makes the window object, and bShow decodes the image, sizes the window to it and pumps messages
 * until the first paint is done. Painting itself happens in Draw, on WM_PAINT. The launcher object
 * holds the image bytes and the window object until CloseSplash gives both up.
 */
#include "launcher/splash/Splash.h"

#include <new>

#include "common/charsets/NumberText.h"
#include "launcher/program/Launcher.h"
#include "launcher/resources/ProgramFile.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace launcher {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

// The reduced splash: a window of one cell of a grid of 10 by 8 cells;
// the settings get the cell counts and the plain display mode, the image
// the strip setting (25, 0, 0, 0) and its off-screen composition off.
constexpr int32_t kCellColumns = 10;
constexpr int32_t kCellRows = 8;
constexpr int32_t kReducedStrip[4] = {25, 0, 0, 0};
constexpr uint32_t kReducedDisplayMode = 1;
constexpr int32_t kReducedOffscreen = 0;

constexpr int32_t kTextRightMargin = 10;
constexpr int32_t kTextBottomMargin = 8;
constexpr int32_t kDefaultPointSize = 8;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kWeightBold = 700;
constexpr int32_t kWeightNormal = 400;
constexpr char16_t kDefaultFace[] = u"Arial";
constexpr char16_t kVersionPrefix[] = u"Version ";

// The top-left corner that centres a width on a screen width.
int32_t Centred(int32_t screen, int32_t size) { return int32_t(screen / 2.0 - size / 2.0); }

// An image larger than the screen gets a negative corner and overhangs equally on both sides:
// width 1280 on a screen of 1024 starts at 512 - 640 = -128.
gdi::Rect CentredRect(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight) {
  const int32_t x = Centred(screenWidth, width);
  const int32_t y = Centred(screenHeight, height);
  return {x, y, x + width, y + height};
}

// Handles what is waiting and returns once the queue is empty, without blocking for further
// messages. It relies on Draw validating the window, since an unanswered WM_PAINT would be
// delivered again and again.
void DrainQueue() noexcept {
  ui::Message message{};
  while (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) {
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
}

}  // namespace

// Texts win over full screen when both are set. Otherwise the window takes one cell of the image:
// 4000 by 2400 gives 400 by 300, which on a 1920 by 1080 screen is the rectangle (760, 390, 1160,
// 690).
gdi::Rect SplashRect(int32_t imageWidth, int32_t imageHeight, int32_t screenWidth, int32_t screenHeight,
                     bool withTexts, bool fullScreen) noexcept {
  if (withTexts) return CentredRect(imageWidth, imageHeight, screenWidth, screenHeight);
  if (fullScreen) return {0, 0, screenWidth, screenHeight};
  return CentredRect(nMulDiv(imageWidth, 1, kCellColumns), nMulDiv(imageHeight, 1, kCellRows), screenWidth,
                     screenHeight);
}

gdi::LogFont SplashFont(const TextStyle& style, int32_t pixelsPerInch) noexcept {
  gdi::LogFont font{};
  const int32_t points = style.pointSize ? int32_t(style.pointSize) : kDefaultPointSize;
  // As in GDI, a negative height asks for the character height rather than the cell height. 9
  // points at 96 pixels per inch give -(9 * 96 / 72) = -12.
  font.height = -nMulDiv(points, pixelsPerInch, kPointsPerInch);
  font.weight = style.bold ? kWeightBold : kWeightNormal;
  const std::u16string_view face = style.face.empty() ? std::u16string_view(kDefaultFace) : style.face;
  // The face keeps its terminator inside the 32 characters of the record.
  face.copy(font.faceName, std::size(font.faceName) - 1);
  return font;
}

CSplashWindow::CSplashWindow(ui::Hinstance module, IComponentManager* manager, const CByteBuffer& image,
                             const InfoExeRecord& record)
    : module_(module),
      imageBytes_(image),
      imageName_(record.splashImageName),
      manager_(manager),
      splashStyle_(record.splashStyle),
      splashText_(record.splashText),
      versionStyle_(record.versionStyle),
      versionText_(record.versionText),
      withTexts_(record.splashWithTexts != 0),
      fullScreen_(record.fullScreenSplash != 0) {}

// Covers the case where no WM_DESTROY has released the image; after one, ReleaseImage finds null
// pointers and does nothing. The factory goes last, after the image and settings it made.
CSplashWindow::~CSplashWindow() {
  ReleaseImage();
  if (factory_) factory_->Release();
}

// On failure the factory may already be held; the destructor releases it. The size read here must
// be known before SplashRect is called.
bool CSplashWindow::bLoadImage() noexcept {
  factory_ = pTakeImageFactory(manager_);
  if (!factory_) return false;
  image_ = factory_->LoadFromMemoryI(imageName_.c_str(), imageBytes_.pData(), imageBytes_.nSize(), nullptr);
  if (!image_) return false;
  int32_t size[2] = {};
  image_->GetSize(size);
  imageWidth_ = size[0];
  imageHeight_ = size[1];
  return true;
}

// The image is loaded before any window exists, so an unreadable image never leaves an empty
// window on the screen.
bool CSplashWindow::bShow() noexcept {
  if (!bLoadImage()) return false;
  const gdi::Rect rect = SplashRect(imageWidth_, imageHeight_, ui::SystemMetric(ui::SM_CXSCREEN),
                                    ui::SystemMetric(ui::SM_CYSCREEN), withTexts_, fullScreen_);
  const ui::Hwnd window = CreateObjectWindow(kSplashExStyle, u"", ui::WS_POPUP, rect, module_);
  if (!window) return false;
  if (hWindow() != window) {  // made, but its object could not be bound to it: nothing would close it
    ui::DestroyWindow(window);
    return false;
  }
  ui::SetWindowText(window, kSplashTitle);
  ui::ShowWindow(window, ui::SW_SHOW);
  // There is no message loop here, so the pending WM_PAINT is handled now; without this the window
  // could stay blank while the launcher goes on working.
  DrainQueue();
  return true;
}

// Returning false leaves the message unhandled and `result` unset. Key, timer and mouse button
// releases are answered with 0 and have no effect, so a click does not close the splash.
bool CSplashWindow::bHandleMessage(uint32_t message, uint32_t, int32_t, int32_t* result) noexcept {
  switch (message) {
    case ui::WM_PAINT:
      Draw();
      break;
    case ui::WM_DESTROY:
      ReleaseImage();
      break;
    case ui::WM_KEYUP:
    case ui::WM_TIMER:
    case ui::WM_LBUTTONUP:
      break;
    default:
      return false;
  }
  *result = 0;
  return true;
}

// May be called repeatedly, since both pointers are cleared. A later Draw sees the null image and
// skips it.
void CSplashWindow::ReleaseImage() noexcept {
  if (surface_) surface_->Release();
  if (image_) image_->Release();
  surface_ = nullptr;
  image_ = nullptr;
}

// The surface is made at the first paint; the reduced splash gives the
// image component its cell settings before the first draw.
void CSplashWindow::PrepareSurface() noexcept {
  surface_ = factory_->CreateSettings();
  // `surface_` stays null in this case, so the next paint tries again.
  if (!surface_) return;
  image_->ShareSettings(surface_);
  // With texts the image is drawn whole, so the cell settings below are left out.
  if (withTexts_) return;
  // The same 10 by 8 grid gives SplashRect its reduced window size, so one cell fills that window;
  // change both uses together. A full-screen splash without texts takes these settings too.
  surface_->SetCellCounts(kCellColumns, kCellRows);
  image_->ConfigureStrip(kReducedStrip[0], kReducedStrip[1], kReducedStrip[2], kReducedStrip[3]);
  surface_->SetDisplayMode(kReducedDisplayMode);
  image_->SetOffscreenComposition(kReducedOffscreen);
}

// BeginPaint and EndPaint run even when there is no image, because they mark the window as
// painted; otherwise WM_PAINT would keep coming back and DrainQueue would not end.
void CSplashWindow::Draw() noexcept {
  ui::PaintStruct paint{};
  const ui::Hdc dc = ui::BeginPaint(hWindow(), &paint);
  if (image_) {
    if (!surface_) PrepareSurface();
    // The whole client area, clipped to the paint rectangle by the paint
    // context: a partial repaint puts each pixel back where it was.
    ui::Rect client{};
    ui::ClientRect(hWindow(), &client);
    image_->SetDestRect(&client);
    image_->bDraw(dc);
  }
  // Drawn after the image, which would otherwise cover the texts.
  if (withTexts_) {
    DrawText(dc, splashStyle_, splashText_);
    // An empty version text also drops the "Version " prefix.
    if (!versionText_.empty()) DrawText(dc, versionStyle_, kVersionPrefix + versionText_);
  }
  ui::EndPaint(hWindow(), &paint);
}

// Wraps the text in a box from the style's corner to fixed margins at the right and bottom. In a
// client area of 400 by 300, a style at (20, 30) gets the rectangle (20, 30, 390, 292). The
// style's left edge still bounds right-aligned text.
void CSplashWindow::DrawText(ui::Hdc dc, const TextStyle& style, const std::u16string& text) const noexcept {
  if (text.empty()) return;
  const ui::Hgdi font = gdi::CreateFont(SplashFont(style, gdi::DeviceCaps(dc, gdi::LOGPIXELSY)));
  const ui::Hgdi previous = gdi::SelectObject(dc, font);
  gdi::SetTextColour(dc, style.colour);
  // Keeps the image visible between the letters instead of filling a box behind them.
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  ui::Rect client{};
  ui::ClientRect(hWindow(), &client);
  gdi::Rect rect{style.left, style.top, client.Width() - kTextRightMargin, client.Height() - kTextBottomMargin};
  const uint32_t align = style.rightAligned ? gdi::DT_RIGHT : gdi::DT_LEFT;
  gdi::DrawText(dc, text.c_str(), int32_t(text.size()), &rect, gdi::DT_WORDBREAK | align);
  // The previous font goes back first, because a font still selected into a device context must
  // not be deleted.
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(font);
}

// Sizes the buffer before reading into it and empties it again if the block cannot be read in
// full. On success the window class is registered too, which has to happen before bShow creates
// the window.
bool bPrepareSplash(LauncherObject& launcher) {
  const InfoExeRecord& record = launcher.record;
  if (!launcher.splashImage.bSetSize(record.splashSize) ||
      !bReadProgramBlock(launcher.modulePath, record.splashOffset, record.splashSize, launcher.splashImage.pData())) {
    launcher.splashImage.bSetSize(0);
    return false;
  }
  launcher.splash =
      new (std::nothrow) CSplashWindow(launcher.module, launcher.componentManager, launcher.splashImage, record);
  if (!launcher.splash) return false;
  RegisterObjectClass(launcher.module);
  return true;
}

// A record without a splash returns before the settings file is read. The result of bShow is
// ignored, so a splash that cannot be shown does not stop the launcher; its object stays in
// `launcher.splash` until CloseSplash.
void ShowSplash(LauncherObject& launcher) {
  if (launcher.record.splashSize == 0 || bNoUserInterfaceSetting(launcher.modulePath)) return;
  if (bPrepareSplash(launcher)) launcher.splash->bShow();
}

// The window is destroyed before the reference to the object handling its messages is given up,
// and the image bytes are emptied last. Calling it without a splash, or twice, only empties the
// buffer.
void CloseSplash(LauncherObject& launcher) noexcept {
  if (launcher.splash) {
    launcher.splash->DestroyObjectWindow();
    launcher.splash->Release();
    launcher.splash = nullptr;
  }
  launcher.splashImage.bSetSize(0);
}

}  // namespace launcher
