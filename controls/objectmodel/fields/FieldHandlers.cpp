// The message handlers of field windows: the table the common window
// procedure consults for every message of a field's window.
#include <array>
#include <utility>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/contextmenu/MenuCommands.h"
#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kAllKeys = 7;  // arrows, tab and every key
constexpr int32_t kCustomDrawSkipDefault = 4;
constexpr int32_t kNotifyCustomDraw = -12;
constexpr int32_t kNotifyIgnoredA = 1000, kNotifyIgnoredB = -723;
constexpr int32_t kNotifyFirstReflected = -452, kNotifyLastReflected = -451, kNotifyLowest = -452;

CField& FieldOf(CWindowObject* object) { return *object->pOwningField(); }

int32_t Default(CWindowObject* object, uint32_t message, uint32_t wParam, int32_t lParam) {
  return object->nDefaultProcessing(object->hWnd(), message, wParam, lParam);
}

// The end of the window's life releases the kind's helper.
int32_t OnDestroy(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  FieldOf(object).ReleaseExtraHelper();
  return Default(object, ui::WM_DESTROY, wParam, lParam);
}

int32_t OnCreate(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  uint32_t flag = 0;
  object->AfterCreate(&flag, wParam, lParam);
  if (bHasPendingError()) return -1;
  return flag ? 0 : Default(object, ui::WM_CREATE, wParam, lParam);
}

// The stored position, in the parent's client coordinates.
int32_t OnMove(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  FieldOf(object).RecordPosition();
  return Default(object, ui::WM_MOVE, wParam, lParam);
}

int32_t OnSize(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  const int32_t width = ui::LowWord(lParam), height = ui::HighWord(lParam);
  if (width != field.nClientWidth || height != field.nClientHeight) {
    const int32_t oldWidth = field.nClientWidth, oldHeight = field.nClientHeight;
    field.nClientWidth = width;
    field.nClientHeight = height;
    field.OnClientSize(width, height);
    if (field.pAppearance) field.pAppearance->Resized(field, oldWidth, oldHeight, width, height);
  }
  return Default(object, ui::WM_SIZE, wParam, lParam);
}

// A field whose painting is suspended paints nothing, but its window is
// validated, so the queue does not make the same WM_PAINT again at once.
int32_t OnPaint(CWindowObject* object, uint32_t wParam, int32_t) {
  CField& field = FieldOf(object);
  const bool suspended = (field.byPaintState & CField::kPaintSuspended) ||
                         (field.pWindow && (field.pWindow->byPaintState & CField::kPaintSuspended));
  if (suspended) {
    ui::ValidateRect(field.hWnd(), nullptr);
    return 0;
  }
  ui::PaintStruct paint{};
  const ui::Hdc painted = ui::BeginPaint(field.hWnd(), &paint);
  field.PaintField(wParam ? ui::Hdc(wParam) : painted, false, false);
  ui::EndPaint(field.hWnd(), &paint);
  field.byPaintState &= uint8_t(~CField::kPaintNextThroughBuffer);
  field.nLastInvalidateFlags = CField::kFirstInvalidateFlags;
  return 0;
}

int32_t OnEraseBackground(CWindowObject*, uint32_t, int32_t) { return 1; }
int32_t OnGetDialogCode(CWindowObject*, uint32_t, int32_t) { return kAllKeys; }

// A menu item is drawn only when its item data names a live item.
int32_t OnDrawItem(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* item = reinterpret_cast<ui::DrawItemStruct*>(uintptr_t(uint32_t(lParam)));
  if (!item) return 0;
  if (item->controlType != ui::ODT_MENU) {
    ui::SendMessage(item->item, kMsgRelayDrawItem, wParam, lParam);
    return 1;
  }
  IOwnerDrawnItem* live = pLiveOwnerDrawnItem(item->itemData);
  if (!object->hWnd() || wParam != 0 || !live) return 0;
  const int32_t rect[4] = {item->rect.left, item->rect.top, item->rect.right, item->rect.bottom};
  live->Draw(item->dc, rect, (item->itemState & ui::ODS_SELECTED) != 0);
  return 1;
}

int32_t OnMeasureItem(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* item = reinterpret_cast<ui::MeasureItemStruct*>(uintptr_t(uint32_t(lParam)));
  if (!item) return 0;
  if (item->controlType != ui::ODT_MENU) {
    if (ui::Hwnd target = ui::RelatedWindow(object->hWnd(), ui::GW_CHILD); target)
      for (; target; target = ui::RelatedWindow(target, ui::GW_HWNDNEXT))
        if (ui::WindowWord(target, ui::GWL_ID) == item->controlId) {
          ui::SendMessage(target, kMsgRelayMeasureItem, wParam, lParam);
          break;
        }
    return 1;
  }
  IOwnerDrawnItem* live = pLiveOwnerDrawnItem(item->itemData);
  if (!object->hWnd() || !live) return 0;
  live->Measure(&item->itemWidth, &item->itemHeight);
  return 1;
}

int32_t OnWindowPosChanged(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  const auto* position = reinterpret_cast<const ui::WindowPos*>(uintptr_t(uint32_t(lParam)));
  if (position && !(position->flags & ui::SWP_NOMOVE)) field.RecordPosition();
  return Default(object, ui::WM_WINDOWPOSCHANGED, wParam, lParam);
}

int32_t OnNotify(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  const auto* header = reinterpret_cast<const ui::NotifyHeader*>(uintptr_t(uint32_t(lParam)));
  if (!header) return Default(object, ui::WM_NOTIFY, wParam, lParam);
  if (header->code == kNotifyIgnoredA || header->code == kNotifyIgnoredB) return 0;
  if (!header->from || header->code < kNotifyLowest || header->code > -1)
    return Default(object, ui::WM_NOTIFY, wParam, lParam);
  const bool own = header->from == object->hWnd();
  if (header->code == kNotifyFirstReflected || header->code == kNotifyLastReflected)
    return own ? Default(object, ui::WM_NOTIFY, wParam, lParam)
               : ui::SendMessage(header->from, ui::WM_NOTIFY, wParam, lParam);
  if (header->code == kNotifyCustomDraw)
    return own ? kCustomDrawSkipDefault : ui::SendMessage(header->from, ui::WM_NOTIFY, wParam, lParam);
  return Default(object, ui::WM_NOTIFY, wParam, lParam);
}

// A native child control colours itself.
template <uint32_t kMessage>
int32_t OnControlColour(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  const ui::Hwnd child = ui::Hwnd(lParam);
  if (child && child != object->hWnd() && ui::IsWindow(child) && ui::ParentOf(child) == object->hWnd())
    return ui::SendMessage(child, kMessage, wParam, lParam);
  return 0;
}

// The field stays alive while it handles the key (its window saw it first).
template <uint32_t kMessage>
int32_t OnKeyDown(CWindowObject* object, uint32_t key, int32_t lParam) {
  CField& field = FieldOf(object);
  field.nAddReference();
  const int32_t result = field.nOnKey(key, lParam, kMessage);
  field.nReleaseReference();
  return result;
}

// A lone Alt released goes to the default processing as it came.
int32_t OnSysKeyUp(CWindowObject* object, uint32_t key, int32_t lParam) {
  constexpr uint32_t kAltKey = 18;
  constexpr uint32_t kExtendedKeyBit = 1u << 24;
  if (object->hWnd() && key == kAltKey && !(uint32_t(lParam) & kExtendedKeyBit)) {
    Default(object, ui::WM_SYSKEYUP, key, lParam);
    return 0;
  }
  return Default(object, ui::WM_SYSKEYUP, key, lParam);
}

int32_t OnLayoutChange(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  FieldOf(object).OnClientSize(int32_t(wParam), lParam);
  return 0;
}

int32_t OnWriteProperty(CWindowObject* object, uint32_t id, int32_t request) {
  return nServeWriteProperty(&FieldOf(object), id, request);
}

int32_t OnReadProperty(CWindowObject* object, uint32_t id, int32_t request) {
  return nServeReadProperty(&FieldOf(object), id, request);
}

int32_t OnCreateChildWindow(CWindowObject* object, uint32_t request, int32_t shown) {
  return nServeCreateChildWindow(&FieldOf(object), request, shown);
}

int32_t OnObjectOfWindow(CWindowObject* object, uint32_t, int32_t) {
  return int32_t(reinterpret_cast<uintptr_t>(object));
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_CREATE, OnCreate},
    {ui::WM_DESTROY, OnDestroy},
    {ui::WM_MOVE, OnMove},
    {ui::WM_SIZE, OnSize},
    {ui::WM_PAINT, OnPaint},
    {ui::WM_ERASEBKGND, OnEraseBackground},
    {ui::WM_DRAWITEM, OnDrawItem},
    {ui::WM_MEASUREITEM, OnMeasureItem},
    {ui::WM_WINDOWPOSCHANGED, OnWindowPosChanged},
    {ui::WM_NOTIFY, OnNotify},
    {ui::WM_GETDLGCODE, OnGetDialogCode},
    {ui::WM_KEYDOWN, OnKeyDown<ui::WM_KEYDOWN>},
    {ui::WM_SYSKEYDOWN, OnKeyDown<ui::WM_SYSKEYDOWN>},
    {ui::WM_SYSKEYUP, OnSysKeyUp},
    {ui::WM_COMMAND, OnMenuCommand},
    {ui::WM_MENUCHAR, OnMenuChar},
    {ui::WM_CTLCOLOREDIT, OnControlColour<ui::WM_CTLCOLOREDIT>},
    {ui::WM_CTLCOLORLISTBOX, OnControlColour<ui::WM_CTLCOLORLISTBOX>},
    {ui::WM_CTLCOLORSCROLLBAR, OnControlColour<ui::WM_CTLCOLORSCROLLBAR>},
    {ui::WM_CTLCOLORSTATIC, OnControlColour<ui::WM_CTLCOLORSTATIC>},
    {kMsgLayoutChange, OnLayoutChange},
    {kMsgWriteProperty, OnWriteProperty},
    {kMsgCreateChildWindow, OnCreateChildWindow},
    {kMsgReadProperty, OnReadProperty},
    {kMsgObjectOfWindow2, OnObjectOfWindow},
};

// A tick of a named picture's animation moves that picture on; other
// ticks go to the interaction handler, else to the default processing.
int32_t OnTimer(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField& field = FieldOf(object);
  if (field.bTickImageAnimation(wParam)) return 0;
  if (WindowHandler handler = pInteractionHandlerFor(&field, ui::WM_TIMER)) return handler(object, wParam, lParam);
  return Default(object, ui::WM_TIMER, wParam, lParam);
}

}  // namespace

WindowHandler CField::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == ui::WM_TIMER) return ::OnTimer;
  if (WindowHandler handler = pInteractionHandlerFor(this, message)) return handler;
  constexpr uint32_t kContextMenuMessage = 0x007B;
  if (message == kContextMenuMessage) return ::OnContextMenu;
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}

int32_t CField::nOnKey(uint32_t key, int32_t lParam, uint32_t message) noexcept {
  return nDefaultProcessing(hWnd(), message, key, lParam);
}
