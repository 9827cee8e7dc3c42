/*
 * Creates the window, asks the yes/no question and pumps messages until the window is destroyed.
 * The answer is posted as a button command, so it takes the same path through the window procedure
 * as a click. While the worker transfers, a timer polls the counts it stores in the shared object.
 * The worker's end arrives as WM_CLOSE, whose default handling destroys the window and so ends the
 * loop. RunDownloadWindow then waits for the worker before it returns.
 */
#include "launcher/download/DownloadWindow.h"

#include "launcher/download/DownloadWorker.h"
#include "platform/LastError.h"
#include "platform/MessageBox.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/Controls.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace launcher {

namespace ui = platform::ui;

namespace {

constexpr int32_t kBarMargin = 5;
constexpr int32_t kBarHeight = 20;
// With a range of 100, a percentage is the bar's position without further scaling.
constexpr int32_t kBarRange = 100;
constexpr int32_t kButtonTop = 180;
constexpr int32_t kOkLeft = 300;
constexpr int32_t kCancelLeft = 390;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 20;
constexpr uint32_t kBnClicked = 0;

// The window procedure reaches the download through this.
DownloadWindowObject* gDownload = nullptr;

ui::Hwnd MakeButton(const DownloadWindowObject& object, const char16_t* text, int32_t left, uint32_t id) {
  return ui::CreateWindow(0, u"BUTTON", text, ui::WS_CHILD, left, kButtonTop, kButtonWidth, kButtonHeight,
                          object.window, id, object.module, nullptr);
}

// Runs during WM_CREATE, before the creating call has returned, so object.window must already hold
// the handle the procedure received.
void MakeControls(DownloadWindowObject& object) {
  ui::Rect client{};
  ui::ClientRect(object.window, &client);
  object.progressBar = ui::CreateWindow(0, ui::PROGRESS_CLASS, u"", ui::WS_CHILD | ui::WS_VISIBLE | ui::PBS_SMOOTH,
                                        kBarMargin, (client.Height() - kBarHeight) / 2,
                                        client.Width() - 2 * kBarMargin, kBarHeight, object.window, 0,
                                        object.module, nullptr);
  ui::SendMessage(object.progressBar, ui::PBM_SETRANGE, 0, ui::MakeLParam(0, kBarRange));
  object.okButton = MakeButton(object, u"OK", kOkLeft, kDownloadOkId);
  object.cancelButton = MakeButton(object, u"Annuler", kCancelLeft, kDownloadCancelId);
  // Centred on the screen, its size kept.
  ui::SetWindowPosition(object.window, ui::HWND_TOP, (ui::SystemMetric(ui::SM_CXSCREEN) - client.Width()) / 2,
                        (ui::SystemMetric(ui::SM_CYSCREEN) - client.Height()) / 2, 0, 0,
                        ui::SWP_NOSIZE | ui::SWP_NOZORDER);
}

void Paint(ui::Hwnd window) {
  ui::PaintStruct paint{};
  const ui::Hdc dc = ui::BeginPaint(window, &paint);
  ui::Rect client{};
  ui::ClientRect(window, &client);
  platform::gdi::FillRect(dc, client, platform::gdi::StockObject(platform::gdi::LTGRAY_BRUSH));
  ui::EndPaint(window, &paint);
}

// Position 1 shows that something has begun before any count arrives. The flag `started` is
// touched here only on the window's thread, which is why it is a plain bool, unlike the counts
// shared with the worker.
void Start(DownloadWindowObject& object) {
  ui::ShowWindow(object.okButton, ui::SW_HIDE);
  ui::SendMessage(object.progressBar, ui::PBM_SETPOS, 1, 0);
  object.timer = ui::SetTimer(object.window, kDownloadTimerId, kDownloadTimerMs, nullptr);
  StartDownloadWorker(object);
  object.started = true;
}

// Once started, this blocks the window's thread until the worker has ended, which comes after its
// next progress report. Before a start there is nothing to stop here: the waiting worker is
// dismissed later, by RunDownloadWindow.
void Cancel(DownloadWindowObject& object) {
  if (object.started) {
    ui::KillTimer(object.window, object.timer);
    EndDownloadWorker(object);
  }
  ui::SendMessage(object.window, ui::WM_CLOSE, 0, 0);
}

// The bar follows the transfer from 2%: "OK" set it to 1 already.
void ShowProgress(const DownloadWindowObject& object) {
  // Read once into a local, because the worker may store a new total between the test and the
  // division. Zero means no size has been reported yet, and the bar keeps its position.
  const uint32_t total = object.total;
  if (total != 0) {
    // The product needs 64 bits: 50,000,000 bytes done times 100 is 5,000,000,000, more than 32
    // bits hold. Half of the total done gives 50.
    const uint64_t percent = uint64_t(object.done) * kBarRange / total;
    if (percent > 1) ui::SendMessage(object.progressBar, ui::PBM_SETPOS, uint32_t(percent), 0);
  }
  ui::UpdateWindow(object.progressBar);
}

int32_t DownloadWindowProcedure(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  DownloadWindowObject* object = gDownload;
  // Without a download, as after Abandon has cleared the pointer, messages get only the default
  // handling.
  if (!object) return ui::DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case ui::WM_CREATE:
      // The handle is taken from the message, since the creating call has not returned it yet; the
      // rest of the code relies on this assignment.
      object->window = window;
      MakeControls(*object);
      return 0;
    case ui::WM_PAINT:
      Paint(window);
      return 0;
    case ui::WM_COMMAND:
      if (ui::LowWord(int32_t(wParam)) == kDownloadOkId) Start(*object);
      if (ui::LowWord(int32_t(wParam)) == kDownloadCancelId) Cancel(*object);
      return 0;
    case ui::WM_TIMER:
      ShowProgress(*object);
      return 0;
    case ui::WM_DESTROY:
      ui::PostQuitMessage(0);
      return 0;
    default:
      return ui::DefaultWindowProc(window, message, wParam, lParam);
  }
}

// The high bit makes the result non-zero even when the last error is 0; an error of 5 gives
// 0x80000005. Call it before anything that may change the last error.
uint32_t Failure() { return kDownloadWindowError | platform::GetLastError(); }

bool bRegisterClass(const DownloadWindowObject& object) {
  ui::WindowClassSpec spec{};
  spec.style = ui::CS_HREDRAW | ui::CS_VREDRAW;
  spec.procedure = DownloadWindowProcedure;
  spec.instance = object.module;
  // System colours are given as index plus one, because a background of 0 means none.
  spec.background = ui::Hgdi(platform::display::COLOR_WINDOW + 1);
  spec.className = kDownloadWindowClass;
  return ui::RegisterWindowClass(spec) != 0;
}

// As wide as the screen and a quarter as high: 1920 by 270 on a 1920 by 1080 screen. The result
// only tells whether creation worked; WM_CREATE has stored the handle by then.
ui::Hwnd MakeWindow(const DownloadWindowObject& object) {
  return ui::CreateWindow(0, kDownloadWindowClass, object.title.c_str(), ui::WS_VISIBLE | ui::WS_CAPTION,
                          ui::CW_USEDEFAULT, ui::CW_USEDEFAULT, ui::SystemMetric(ui::SM_CXSCREEN),
                          ui::SystemMetric(ui::SM_CYSCREEN) / 4, object.owner, 0, object.module, nullptr);
}

void Show(DownloadWindowObject& object) {
  ui::ShowWindow(object.window, ui::SW_SHOWNORMAL);
  ui::UpdateWindow(object.window);
  ui::BringWindowToTop(object.window);
  ui::SetForegroundWindow(object.window);
  // Ticks that come before the transfer find a total of 0 and merely refresh the bar.
  object.timer = ui::SetTimer(object.window, kDownloadTimerId, kDownloadTimerMs, nullptr);
}

// The message box returns before the message loop runs, so the answer is posted and waits in the
// queue for RunMessages. The id goes into the low word, where the procedure looks for it: 1 for
// yes, 2 for no.
void AskAndPost(const DownloadWindowObject& object) {
  const bool yes = platform::ShowMessageBox(object.window, object.question, object.title,
                                            platform::kMessageBoxYesNo | platform::kMessageBoxIconQuestion) ==
                   platform::kMessageBoxResultYes;
  const ui::Hwnd button = yes ? object.okButton : object.cancelButton;
  ui::PostMessage(object.window, ui::WM_COMMAND, ui::MakeLParam(yes ? kDownloadOkId : kDownloadCancelId, kBnClicked),
                  int32_t(button));
}

void RunMessages() {
  ui::Message message{};
  while (ui::GetMessage(&message, 0, 0, 0)) {
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
}

// Undoes what a failed run made and answers its error.
uint32_t Abandon(DownloadWindowObject& object) {
  // Taken first, since destroying the window and unregistering the class may change the last
  // error.
  const uint32_t error = Failure();
  gDownload = nullptr;  // so that its destruction posts no quit: no message loop runs for it
  if (object.window) ui::DestroyWindow(object.window);
  ui::UnregisterWindowClass(kDownloadWindowClass, object.module);
  return error;
}

uint32_t RunWindow(DownloadWindowObject& object) {
  ui::RegisterSystemClasses();
  if (!bRegisterClass(object)) return Failure();
  // Must be set before the window is made: WM_CREATE arrives during that call and would otherwise
  // get the default handling, leaving no controls and no stored handle.
  gDownload = &object;
  if (!MakeWindow(object)) return Abandon(object);
  Show(object);
  // The worker is made before the question is asked, so a failure here is answered without the
  // user having agreed to anything.
  if (!bMakeDownloadWorker(object)) return Abandon(object);
  AskAndPost(object);
  RunMessages();
  ui::UnregisterWindowClass(kDownloadWindowClass, object.module);
  gDownload = nullptr;
  return 0;
}

}  // namespace

// The worker uses the object by address, so the caller may let go of it only after this returns.
uint32_t RunDownloadWindow(DownloadWindowObject& object) noexcept {
  const uint32_t result = RunWindow(object);
  EndDownloadWorker(object);  // on every path: no worker left, the password wiped
  return result;
}

}  // namespace launcher
