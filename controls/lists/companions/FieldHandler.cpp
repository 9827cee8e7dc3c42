#include "controls/lists/companions/FieldHandler.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "controls/lists/companions/CompanionField.h"
#include "controls/lists/companions/FieldPainter.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Messages the base map knows by number only.
constexpr uint32_t kMsgButtonAction = 244;
constexpr uint32_t kMsgContextMenu = 123;
constexpr uint32_t kMsgMiddleDown = 519, kMsgMiddleUp = 520, kMsgMiddleDoubleClick = 521;
constexpr uint32_t kQuietMessages[] = {ui::WM_ACTIVATE, ui::WM_SETTINGCHANGE, ui::WM_SYSCOMMAND, ui::WM_HSCROLL,
                                       ui::WM_VSCROLL,  ui::WM_HOTKEY,        1742, 1834, 1835, 1836, 1839,
                                       1842, 1844, 1847, 1868, 1883, 5558};
constexpr int32_t kAllKeys = 7;
constexpr uint32_t kAboveCallFloor = 0x10000;

std::mutex gRegisteredCallsLock;
std::vector<uintptr_t>& RegisteredCalls() {
  static std::vector<uintptr_t> calls;
  return calls;
}

CCompanionField& FieldOf(CWindowObject* object) { return *static_cast<CCompanionField*>(object->pOwningField()); }
CFieldHandler& HandlerOf(CWindowObject* object) { return *FieldOf(object).pHandler(); }

// The field base's own processing of a message, else the default one.
int32_t BaseProcessing(CCompanionField& field, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (WindowHandler base = field.pBaseHandlerFor(message)) return base(&field, wParam, lParam);
  return field.nDefaultProcessing(field.hWnd(), message, wParam, lParam);
}

template <uint32_t kMessage>
int32_t ToDefault(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return HandlerOf(object).nDefault(kMessage, wParam, lParam);
}

// Menus: the field base shows the context menu and runs its commands.
template <uint32_t kMessage>
int32_t ToBase(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return BaseProcessing(FieldOf(object), kMessage, wParam, lParam);
}

int32_t Zero(CWindowObject*, uint32_t, int32_t) { return 0; }
int32_t DialogCode(CWindowObject*, uint32_t, int32_t) { return kAllKeys; }

int32_t Moved(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CFieldEvent event = CFieldEvent::Plain(wParam, lParam);
  if (!HandlerOf(object).OnMove(event)) return 0;
  return BaseProcessing(FieldOf(object), ui::WM_MOVE, wParam, lParam);
}

int32_t Sized(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CFieldEvent event = CFieldEvent::Plain(wParam, lParam);
  const int32_t answer = HandlerOf(object).OnSize(event);
  FieldOf(object).LayOutChildren({0, 0, ui::LowWord(lParam), ui::HighWord(lParam)});
  if (!answer) return 0;
  return BaseProcessing(FieldOf(object), ui::WM_SIZE, wParam, lParam);
}

int32_t Redraw(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  if (wParam) field.byFlags &= uint8_t(~CField::kFlagFrozen);
  else field.byFlags |= CField::kFlagFrozen;
  return HandlerOf(object).nDefault(ui::WM_SETREDRAW, wParam, lParam);
}

int32_t Close(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CFieldEvent event = CFieldEvent::Plain(wParam, lParam);
  return HandlerOf(object).OnClose(event) ? HandlerOf(object).nDefault(ui::WM_CLOSE, wParam, lParam) : 0;
}

// The owner hears of the focus first, then the message goes on to default
// processing when the owner asks for it.
template <uint32_t kMessage>
int32_t FocusChanged(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  field.OnFocusNotification(kMessage == ui::WM_SETFOCUS ? CField::kFocusGained : 0, wParam, lParam);
  return field.bHandlesFocusMessages() ? HandlerOf(object).nDefault(kMessage, wParam, lParam) : 0;
}

// A field hosted by the owner shows the owner's enabled state: it is
// repainted whole.
int32_t Enabled(CWindowObject* object, uint32_t, int32_t) {
  constexpr uint32_t kRepaintWhole = 1;
  if (CField* hosted = FieldOf(object).pHostedField()) hosted->InvalidateField(nullptr, kRepaintWhole);
  return 0;
}

int32_t ShownOrHidden(CWindowObject* object, uint32_t shown, int32_t lParam) {
  if (shown) FieldOf(object).OnWindowShown();
  return HandlerOf(object).nDefault(ui::WM_SHOWWINDOW, shown, lParam);
}

int32_t PositionChanged(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  return BaseProcessing(FieldOf(object), ui::WM_WINDOWPOSCHANGED, wParam, lParam);
}

// Keys and the stylus may run events that close the window, which releases
// its fields: the field stays alive until its routine is over.
template <uint32_t kMessage>
int32_t KeyDown(CWindowObject* object, uint32_t key, int32_t flags) {
  CCompanionField& field = FieldOf(object);
  CFieldHandler& handler = *field.pHandler();
  CFieldEvent event = CFieldEvent::Key(kMessage, key, flags);
  if (handler.nFilter(event) == 1) return 0;
  field.nAddReference();
  const int32_t answer = handler.OnKeyDown(event) && field.hWnd() ? handler.nDefault(kMessage, key, flags) : 0;
  field.nReleaseReference();
  return answer;
}

int32_t KeyUp(CWindowObject* object, uint32_t key, int32_t flags) {
  CFieldEvent event = CFieldEvent::Key(ui::WM_KEYUP, key, flags);
  const bool shift = ui::KeyState(ui::VK_SHIFT) < 0;
  return HandlerOf(object).OnKeyUp(event, shift) == 1 ? HandlerOf(object).nDefault(ui::WM_KEYUP, key, flags) : 0;
}

int32_t Timer(CWindowObject* object, uint32_t id, int32_t lParam) {
  CFieldEvent event = CFieldEvent::Plain(id, lParam);
  event.x = int32_t(id);
  return HandlerOf(object).OnTimer(event) == 1 ? HandlerOf(object).nDefault(ui::WM_TIMER, id, lParam) : 0;
}

// Child controls of a field choose their own colours.
template <uint32_t kMessage>
int32_t ReflectColour(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  const ui::Hwnd asking = ui::Hwnd(lParam);
  if (!asking || asking == object->hWnd()) return 0;
  return ui::SendMessage(asking, kMessage, wParam, lParam);
}

template <int32_t (CFieldHandler::*kOperation)(CFieldEvent&) noexcept>
int32_t Pointer(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  field.nAddReference();
  CFieldEvent event = CFieldEvent::Pointer(wParam, lParam);
  (HandlerOf(object).*kOperation)(event);
  field.nReleaseReference();
  return 0;
}

int32_t HoverEnded(CWindowObject* object, uint32_t, int32_t) {
  HandlerOf(object).OnHoverEnd();
  return 0;
}

int32_t ButtonUp(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  field.nAddReference();
  CFieldEvent event = CFieldEvent::Pointer(wParam, lParam);
  HandlerOf(object).OnButtonUp(event);
  field.nReleaseReference();
  return 0;
}

int32_t DoubleClick(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CCompanionField& field = FieldOf(object);
  CFieldEvent event = CFieldEvent::Pointer(wParam, lParam);
  if (field.pHandler()->OnDoubleClick(event) && field.hWnd() && ui::IsWindow(field.hWnd()) &&
      field.bAcceptsDoubleClick())
    field.RunDoubleClickAction(event.x, event.y);
  return 0;
}

// The proposed rectangle is kept within the field's limits. It is taken
// only when a sender of the library registered it: the word could come
// from anywhere.
int32_t AdjustRect(CWindowObject* object, uint32_t, int32_t lParam) {
  const uintptr_t address = uintptr_t(uint32_t(lParam));
  if (!address || !LivePrivateRequests().bContains(address)) return 0;
  FieldOf(object).LimitRect(*reinterpret_cast<ui::Rect*>(address));
  return 0;
}

// The tab flags of the field (its property 65) from the message's word.
int32_t SetTabFlags(CWindowObject* object, uint32_t flags, int32_t) {
  CTypedValue value;
  value.SetInt32(int32_t(flags));
  FieldOf(object).SetProperty65(&value);
  return 0;
}

// The argument is a word: an address in the upper half is above the floor.
int32_t RunOnFieldThread(CWindowObject* object, uint32_t function, int32_t argument) {
  if (function <= kAboveCallFloor || uint32_t(argument) <= kAboveCallFloor) return 0;
  if (!bIsRegisteredFieldCall(uintptr_t(function))) return 0;
  return reinterpret_cast<FieldCall>(uintptr_t(function))(&FieldOf(object), argument);
}

constexpr std::pair<uint32_t, WindowHandler> kRoutines[] = {
    {ui::WM_MOVE, Moved},
    {ui::WM_SIZE, Sized},
    {ui::WM_SETFOCUS, FocusChanged<ui::WM_SETFOCUS>},
    {ui::WM_KILLFOCUS, FocusChanged<ui::WM_KILLFOCUS>},
    {ui::WM_ENABLE, Enabled},
    {ui::WM_SETREDRAW, Redraw},
    {ui::WM_SETTEXT, ToDefault<ui::WM_SETTEXT>},
    {ui::WM_CLOSE, Close},
    {ui::WM_SHOWWINDOW, ShownOrHidden},
    {ui::WM_WINDOWPOSCHANGED, PositionChanged},
    {kMsgContextMenu, ToBase<kMsgContextMenu>},
    {ui::WM_GETDLGCODE, DialogCode},
    {ui::WM_NCLBUTTONDOWN, ToDefault<ui::WM_NCLBUTTONDOWN>},
    {ui::WM_NCLBUTTONUP, ToDefault<ui::WM_NCLBUTTONUP>},
    {kMsgButtonAction, ToDefault<kMsgButtonAction>},
    {ui::WM_KEYDOWN, KeyDown<ui::WM_KEYDOWN>},
    {ui::WM_SYSKEYDOWN, KeyDown<ui::WM_SYSKEYDOWN>},
    {ui::WM_KEYUP, KeyUp},
    {ui::WM_CHAR, ToDefault<ui::WM_CHAR>},
    {ui::WM_COMMAND, ToBase<ui::WM_COMMAND>},
    {ui::WM_TIMER, Timer},
    {ui::WM_CTLCOLOREDIT, ReflectColour<ui::WM_CTLCOLOREDIT>},
    {ui::WM_CTLCOLORSTATIC, ReflectColour<ui::WM_CTLCOLORSTATIC>},
    {ui::WM_CTLCOLORBTN, ReflectColour<ui::WM_CTLCOLORBTN>},
    {ui::WM_MOUSEMOVE, Pointer<&CFieldHandler::OnPointerMove>},
    {ui::WM_MOUSELEAVE, HoverEnded},
    {ui::WM_LBUTTONDOWN, Pointer<&CFieldHandler::OnButtonDown>},
    {ui::WM_LBUTTONUP, ButtonUp},
    {ui::WM_LBUTTONDBLCLK, DoubleClick},
    {ui::WM_RBUTTONDBLCLK, Pointer<&CFieldHandler::OnRightDoubleClick>},
    {kMsgMiddleDown, Pointer<&CFieldHandler::OnMiddleButtonDown>},
    {kMsgMiddleUp, Pointer<&CFieldHandler::OnMiddleButtonUp>},
    {kMsgMiddleDoubleClick, Pointer<&CFieldHandler::OnMiddleDoubleClick>},
    {ui::WM_CAPTURECHANGED, ToDefault<ui::WM_CAPTURECHANGED>},
    {kMsgAdjustRect, AdjustRect},
    {kMsgSetProperty65, SetTabFlags},
    {kMsgRunOnFieldThread, RunOnFieldThread},
};

}  // namespace

void RegisterFieldCall(FieldCall call) noexcept {
  std::lock_guard lock(gRegisteredCallsLock);
  auto& calls = RegisteredCalls();
  const auto address = reinterpret_cast<uintptr_t>(call);
  if (std::find(calls.begin(), calls.end(), address) == calls.end()) calls.push_back(address);
}

bool bIsRegisteredFieldCall(uintptr_t address) noexcept {
  std::lock_guard lock(gRegisteredCallsLock);
  const auto& calls = RegisteredCalls();
  return std::find(calls.begin(), calls.end(), address) != calls.end();
}

int32_t CFieldHandler::nDefault(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  if (!owner_) return 0;
  return owner_->nDefaultProcessing(owner_->hWnd(), message, wParam, lParam);
}

int32_t CFieldHandler::OnButtonDown(CFieldEvent& event) noexcept {
  nDefault(ui::WM_LBUTTONDOWN, event.wParam, event.lParam);
  return 0;
}

int32_t CFieldHandler::OnButtonUp(CFieldEvent& event) noexcept {
  nDefault(ui::WM_LBUTTONUP, event.wParam, event.lParam);
  return 0;
}

int32_t CFieldHandler::OnSize(CFieldEvent& event) noexcept {
  auto* field = dynamic_cast<CCompanionField*>(owner_);
  if (!field) return 1;
  if (WindowHandler base = field->pBaseHandlerFor(ui::WM_SIZE)) base(field, event.wParam, event.lParam);
  return 0;
}

int32_t CFieldHandler::OnMove(CFieldEvent& event) noexcept {
  auto* field = dynamic_cast<CCompanionField*>(owner_);
  if (!field) return 1;
  if (WindowHandler base = field->pBaseHandlerFor(ui::WM_MOVE)) base(field, event.wParam, event.lParam);
  return 0;
}

bool CFieldHandler::bOfferKey(uint32_t key, int32_t flags, int32_t) noexcept {
  CFieldEvent event = CFieldEvent::Key(0, key, flags);
  return OnKeyDown(event) != 1;
}

bool CFieldHandler::bBeginInteraction(int32_t a, int32_t b) noexcept {
  OnBeginInteraction(a, b);
  auto* field = dynamic_cast<CCompanionField*>(owner_);
  CFieldPainter* painter = field ? field->pPainter() : nullptr;
  return !painter || painter->bAllowInteraction();
}

void CFieldHandler::EndInteraction() noexcept {
  auto* field = dynamic_cast<CCompanionField*>(owner_);
  if (CFieldPainter* painter = field ? field->pPainter() : nullptr) painter->InteractionEnded();
  OnEndInteraction(0, 0);
}

WindowHandler CFieldHandler::pRoutineFor(uint32_t message) noexcept {
  if (!owner_) return nullptr;
  for (uint32_t quiet : kQuietMessages)
    if (quiet == message) return Zero;
  for (const auto& [number, routine] : kRoutines)
    if (number == message) return routine;
  return nullptr;
}

void CFieldHandler::OnPlaneChange(int32_t previous, int32_t next, uint32_t flags) noexcept {
  constexpr uint32_t kEveryPlaneToo = 0x2;
  if (!owner_ || !owner_->hWnd()) return;
  if (owner_->nPlane == 0 && !(flags & kEveryPlaneToo)) return;
  auto onPlane = [&](int32_t plane) {
    return owner_->nPlane == 0 || owner_->nPlane == plane ||
           std::find(owner_->pExtraPlanes.begin(), owner_->pExtraPlanes.end(), plane) != owner_->pExtraPlanes.end();
  };
  if (onPlane(previous) && !onPlane(next)) {
    if (ui::GetCapture() == owner_->hWnd()) ui::ReleaseCapture();
    ui::ShowWindow(owner_->hWnd(), ui::SW_HIDE);
  }
  if (onPlane(next) && owner_->bVisible && !ui::IsWindowVisible(owner_->hWnd()))
    ui::ShowWindow(owner_->hWnd(), ui::SW_SHOWNA);
}
