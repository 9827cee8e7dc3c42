// Opening a loaded window: its loop owner and contexts, the rectangle it
// opens in, its system window and its fields' windows, the initialisation
// code, the opening events, showing and activation. Every step that runs
// code is followed by a check that the window still exists.
#include <string>

#include "common/errors/CXError.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/opening/InitialFocus.h"
#include "controls/windows/window/CommandBarHook.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/LastError.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kCascadeStep = 26;

ui::Rect Screen() noexcept { return {0, 0, ui::SystemMetric(ui::SM_CXSCREEN), ui::SystemMetric(ui::SM_CYSCREEN)}; }

bool bOnScreen(int32_t x, int32_t y) noexcept {
  const ui::Rect screen = Screen();
  return x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom;
}

// Centres a width and height on an area; divisions round toward zero.
ui::Point CentreOn(const ui::Rect& area, int32_t width, int32_t height) noexcept {
  return {area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2};
}

// The system's text of an error code: its number.
std::u16string SystemText(uint32_t code) noexcept {
  const std::string number = std::to_string(code);
  return std::u16string(number.begin(), number.end());
}

}  // namespace

CWindow* pWindowFromHwnd(ui::Hwnd window) noexcept {
  CField* field = pFieldFromHwnd(window);
  return field && field->nGetControlType() == CWindow::kControlType ? static_cast<CWindow*>(field) : nullptr;
}

bool CWindow::CreateSystemWindow(bool modal) noexcept {
  bInitStarted = bInitDone = bOpened = bOpeningAnnounced = bClosingAnnounced = bShown = 0;
  bRunsModally = modal;
  CApplication* application = pTheApplication();
  const ui::Hwnd owner = hGetOwnerWindow();
  if (modal) {
    pLoopOwner = this;
  } else if (owner && !pWindowFromHwnd(owner)) {
    pLoopOwner = nullptr;
  } else if (pParentWindow) {
    pLoopOwner = pParentWindow->pLoopOwner;
  } else {
    auto* current = application ? dynamic_cast<CWindow*>(application->pCurrentWindow()) : nullptr;
    CWindow* ownerWindow = owner ? pWindowFromHwnd(owner) : nullptr;
    pLoopOwner = ownerWindow && ownerWindow != current ? ownerWindow : current;
  }
  SetupDatabaseContext();
  rcCreate = ComputeCreateRect();
  bVisible = nDescWord;
  nState = nBaseInt1;
  std::u16string caption = pszTitle;
  if (caption.empty() && application && application->Host().projectName) caption = application->Host().projectName;
  // Devices of the standard shell take the main menu with the window.
  const ui::Hmenu menu = bIsStandardShellDevice() ? hGetMenu() : 0;
  const uint32_t error = nCreateWindow(caption.c_str(), owner ? ui::WS_POPUP : 0, rcCreate.left, rcCreate.top,
                                       rcCreate.right, rcCreate.bottom, owner, menu, ControlsModuleHandle());
  SetForcedOwnerWindow(0);
  if (!hWnd()) {
    if (error) SetPendingError(kErrWindowNotCreated, pszGetName(), SystemText(error).c_str());
    else SetPendingError(kErrNoSystemWindow, pszGetName());
    return false;
  }
  if (application && !bNotRegistered) application->AddWindow(this);
  bFirstLayoutPending = 1;
  // The colour that the background colour -3 brings back.
  nCreationColour = nCreationColour2 = nGetAppearanceColour(kAppearanceBack);
  if (bOpenedAsChild && nHandheldMode == 0) {
    DisabledWindows.clear();
    if (const ui::Hwnd parent = pParentWindow ? pParentWindow->hWnd() : ui::ParentOf(hWnd())) DisableOthers(parent);
  }
  // Another window's loop runs while this one lives; its destruction leaves.
  if (pLoopOwner != this) EnterWait();
  CountOpenDescendant(1);
  for (CField* field : Fields) {
    if (field->pContainer != this || field->hWnd()) continue;
    if (!field->bCreateFieldWindow(hWnd(), true, nullptr, nullptr)) {
      SetPendingError(kErrNoSystemWindow, field->pszGetName());
      DestroyOwnWindow();
      return false;
    }
  }
  CreateMenuBar();
  SyncStatusBar();
  // The fields' windows must not cover the status bar.
  if (hStatusWindow)
    ui::SetWindowPosition(hStatusWindow, ui::HWND_BOTTOM, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
  InitScrollArea();
  LoadBackgroundImage();
  // The fields' windows exist now: their first layout when no resize ran it.
  FinishFirstLayout();
  pCurrentField = nullptr;
  // A modal window starts without the busy cursor of the code that opened it.
  if (modal && application) application->ClearBusyFlag();
  // A popup runs modally too: its own code finds it as the current window.
  if (modal || bPopup) pMakeApplicationCurrent();
  return true;
}

ui::Rect CWindow::ComputeCreateRect() noexcept {
  AdjustSizeFromClient();
  const ui::Hwnd owner = hGetOwnerWindow();
  int32_t mode = nOpenPosition;
  if (mode == kOwnerCentre && !owner) mode = kScreenCentre;
  if (mode == kOffsetFromParent && !pParentWindow) mode = kAtStoredPosition;
  ui::Point at{nDescX, nDescY};
  if (bPopup) mode = kAtStoredPosition;
  switch (mode) {
    case kAtStoredPosition:
    case kAtStoredPosition2: break;
    case kOffsetFromParent: {
      ui::Rect parent{};
      if (pParentWindow->hWnd()) ui::WindowRect(pParentWindow->hWnd(), &parent);
      at = {at.x + parent.left, at.y + parent.top};
      break;
    }
    case kScreenCentre: at = CentreOn(Screen(), nWidth, nHeight); break;
    case kOwnerCentre: {
      ui::Rect area{};
      ui::WindowRect(owner, &area);
      at = CentreOn(area, nWidth, nHeight);
      break;
    }
    case kParkedOffScreen: return {kParkedAt, kParkedAt, nWidth + kParkedAt, nHeight + kParkedAt};
    default: return {};
  }
  if (mode == kScreenCentre || mode == kOwnerCentre) nDescX = at.x, nDescY = at.y;
  ui::Rect rect{at.x, at.y, at.x + nWidth, at.y + nHeight};
  if (bPopup && pPopupAnchor()) {
    PlacePopup(&rect);
    return rect;
  }
  const int32_t screenBottom = ui::SystemMetric(ui::SM_CYSCREEN);
  if (rect.bottom > screenBottom) rect = {rect.left, rect.top - (rect.bottom - screenBottom), rect.right, screenBottom};
  if (rect.top < 0) rect = {rect.left, 0, rect.right, rect.bottom - rect.top};
  if (!bRunsModally && !bPopup) Cascade(rect);
  return rect;
}

// A window opened over a visible one of the same name and loop owner moves
// down and right while its corner stays on the screen.
void CWindow::Cascade(ui::Rect& rect) noexcept {
  CApplication* application = pTheApplication();
  if (!application) return;
  std::vector<ILanguageObject*> listed;
  application->CollectWindows(listed);
  std::vector<CWindow*> same;
  for (ILanguageObject* object : listed) {
    auto* window = dynamic_cast<CWindow*>(object);
    if (window && window != this && window->pLoopOwner == pLoopOwner && window->bHasLiveWindow() &&
        ui::IsWindowVisible(window->hWnd()) && std::u16string_view(window->pszGetName()) == pszGetName())
      same.push_back(window);
  }
  if (same.empty() || !bOnScreen(rect.left, rect.top)) return;
  auto covered = [&] {
    for (CWindow* window : same) {
      ui::Rect other{};
      ui::WindowRect(window->hWnd(), &other);
      if (other.left == rect.left && other.top == rect.top) return true;
    }
    return false;
  };
  while (bOnScreen(rect.right, rect.bottom) && covered())
    rect = {rect.left + kCascadeStep, rect.top + kCascadeStep, rect.right + kCascadeStep, rect.bottom + kCascadeStep};
}

bool CWindow::RunInitCode(CXError* error) noexcept {
  CXError own;
  CXError* holder = error ? error : &own;
  for (size_t i = 0; i < Fields.size() && bHasLiveWindow(); ++i) {
    CField* field = Fields[i];
    RunEventCode(kEventInitialisation, field, pCodeContextOf(field), 0, holder);
    if (holder->bIsError()) return false;
    // The fields on a container's pages follow their container.
    std::vector<CField*> held;
    field->CollectSubFields(held);
    for (CField* child : held) {
      if (!bHasLiveWindow()) break;
      if (!child->pContainerField || !child->pContainerField->bInitialisesChildrenWithWindow()) continue;
      RunEventCode(kEventInitialisation, child, pCodeContextOf(child), 0, holder);
      if (holder->bIsError()) return false;
    }
  }
  if (!bHasLiveWindow()) return !holder->bIsError();
  bInitStarted = 1;
  const std::vector<CTypedValue> arguments = std::move(OpenArguments);
  OpenArguments.clear();
  RunEventCodeWith(kEventInitialisation, this, pCodeContext, arguments, holder);
  if (holder->bIsError()) return false;
  if (bHasLiveWindow()) bInitDone = 1;
  return true;
}

void CWindow::InitFields() noexcept {
  for (size_t i = 0; i < Fields.size() && bHasLiveWindow(); ++i)
    if (Fields[i]->pContainer == this) Fields[i]->RunEvent14();
}

void CWindow::RunOpening() noexcept {
  nAddReference();
  CApplication* application = pTheApplication();
  CWindow* active = application ? dynamic_cast<CWindow*>(pWindowFromHwnd(ui::GetActiveWindow())) : nullptr;
  if (active) active->nAddReference();
  auto finish = [&] {
    if (active) active->nReleaseReference();
    nReleaseReference();
  };
  InitFields();
  if (!bHasLiveWindow()) return finish();
  RefreshAll();
  OnOpenedRestore();
  bOpeningAnnounced = 1;
  if (!bRunOpenedEvent()) return finish();
  if (bVisible) {
    Show();
    bShowing = 0;
  }
  if (!bHasLiveWindow()) return finish();
  ui::UpdateWindow(hWnd());
  RunEventCode(kEventAfterOpening, this, pCodeContext, 0, nullptr);
  if (!bHasLiveWindow()) return finish();
  bOpened = 1;
  if (pWindowFromHwnd(ui::GetActiveWindow()) == this) {
    if (active && active != this) {
      bOpened = 0;
      RunEventCode(kEventFocusLost, active, pCodeContextOf(active), 0, nullptr);
      if (!bHasLiveWindow()) return finish();
      bOpened = 1;
    }
    RunEventCode(kEventFocusGained, this, pCodeContext, 0, nullptr);
  }
  if (!bNoActivate && pWindowFromHwnd(ui::GetActiveWindow()) == active && bHasLiveWindow())
    ui::SetActiveWindow(hWnd());
  if (!bHasLiveWindow()) return finish();
  GiveOpeningFocus(*this);
  if (!bHasLiveWindow()) return finish();
  bShowing = 0;
  if (nCountdownDelay > 0) StartCountdown();
  GlideCursorToDefault();
  finish();
}

void CWindow::Show() noexcept {
  nShowTick = platform::TickCount();
  bShown = 1;
  CApplication* application = pTheApplication();
  if (application && application->Host().noticePending && !bIsMessageWindow()) TellFirstWindowShown();
  if (ui::IsWindowVisible(hWnd())) {
    bShowing = 0;
    return;
  }
  bShowing = 1;
  ui::ShowWindow(hWnd(), bSystemMenu ? ui::SW_SHOWNOACTIVATE : ui::SW_SHOW);
  ApplyHandheldMode(true);
  if (!bTitleBar) {
    if (!(byFlags & kFlagFrozen)) ui::UpdateWindow(hWnd());
    ui::SendMessage(hWnd(), ui::WM_SIZE, ui::SIZE_RESTORED,
                    int32_t(uint32_t(nClientWidth & 0xFFFF) | uint32_t(nClientHeight) << 16));
  }
  if (nZOrder == 1 || nZOrder == 2)
    ui::SetWindowPosition(hWnd(), nZOrder == 1 ? ui::HWND_TOP : ui::HWND_TOPMOST, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
  ui::BringWindowToTop(hWnd());
  ui::SetForegroundWindow(hWnd());
  bShowing = 0;
  // Mnemonics typed in the command bar reach the window.
  if (hMenuBar && bIsStandardShellDevice()) CCommandBarHook::HookCommandBar(this, hMenuBar);
}

void CWindow::SetVisible(bool visible) noexcept {
  const bool was = bVisible != 0;
  bVisible = visible;
  if (!hWnd()) return;
  if (visible) {
    // Fields may have been shown or hidden while the window was hidden.
    if (!was && nShownPlane) ApplyPlane(nShownPlane, nShownPlane);
    if (bShown) ui::ShowWindow(hWnd(), ui::SW_SHOW);
    else Show();
    if (!was) PickDefaultButton();
  } else {
    ui::ShowWindow(hWnd(), ui::SW_HIDE);
    // The tooltip exists from the first hide on, shown or not.
    pGetToolTip();
  }
  if (!(byFlags & kFlagFrozen)) ui::UpdateWindow(hWnd());
}

ILanguageObject* CWindow::SetProperty73(CTypedValue* value) noexcept {
  SetVisible(BoolOf(value));
  return this;
}

ILanguageObject* CWindow::SetProperty5(CTypedValue* value) noexcept {
  SetTitle(TextOf(value));
  return this;
}
ILanguageObject* CWindow::GetProperty5(CTypedValue* out) noexcept {
  *out = GetTitleValue();
  return this;
}

void CWindow::ShowPlaneFields(int32_t plane) noexcept {
  if (nShownPlane != plane) ApplyPlane(nShownPlane, plane);
}

void CWindow::ApplyPlane(int32_t previous, int32_t plane) noexcept {
  SetFreeze(true);
  nShownPlane = plane;
  for (CField* field : Fields) {
    field->OnPlaneChange(previous, plane, 0);
    field->ShowForPlane(plane);
  }
  SetFreeze(false);
  ui::InvalidateRect(hWnd(), nullptr, true);
}

void CWindow::SetTitle(const std::u16string& text) noexcept {
  std::u16string title = text;
  CApplication* application = pTheApplication();
  const std::u16string project =
      application && application->Host().projectName ? application->Host().projectName : u"";
  for (const std::u16string marker : {u"[%Nom du Projet%]", u"[%Project Name%]"})
    for (size_t at = title.find(marker); at != std::u16string::npos; at = title.find(marker, at + project.size()))
      title.replace(at, marker.size(), project);
  pszTitle = title;
  if (!hWnd()) return;
  ui::SetWindowText(hWnd(), pszTitle.c_str());
  if (bVisible && pParentWindow && nHandheldMode != 0 && !bIsGenericCE() && bIsSmartphone()) ShowTitleAgain();
}

// A Smartphone's shell shows a child window's new title only when the
// window is shown again; its parent does not repaint meanwhile.
void CWindow::ShowTitleAgain() noexcept {
  CWindow* parent = pParentWindow;
  parent->nAddReference();
  parent->SetFreeze(true);
  SetVisible(false);
  SetVisible(true);
  ApplyHandheldMode(false);
  parent->SetFreeze(false);
  parent->nReleaseReference();
}
