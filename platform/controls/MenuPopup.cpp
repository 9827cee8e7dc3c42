// The popup of TrackPopupMenu (declared in platform/ui/Menu.h): a topmost
// window of class "#32768" that holds the capture while it is shown.
#include <algorithm>

#include "platform/controls/ControlBase.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr char16_t kPopupClass[] = u"#32768";
// Fixed height, in pixels, of a separator row. PaintPopup draws its one-pixel line at half of it,
// 3 below the row's top.
constexpr int32_t kSeparatorHeight = 6;
// Smallest column before the texts, and also the space kept after them, where the sub-menu arrow
// is drawn.
constexpr int32_t kCheckMargin = 14;
constexpr int32_t kImageGap = 2;

struct Tracking {
  // State of one TrackPopupMenu call. It lives in that call's frame and Stack() holds a bare
  // pointer to it, so it must be popped before the call returns.
  Hmenu menu = 0;
  Hwnd owner = 0;
  Hwnd popup = 0;
  // Measured once before the window exists; entry i belongs to item i of the menu.
  std::vector<Rect> rows;  // client coordinates
  // Row under the pointer or reached by keys, -1 for none. It may be a row that can't be chosen,
  // which PaintPopup then leaves unlit.
  int32_t hot = -1;
  // 0 means nothing was chosen, so an item with id 0 gives the same result as a dismissed menu.
  uint32_t chosen = 0;
  bool done = false;
  // A button release chooses only after a press inside the popup, so letting go of the click that
  // opened the menu picks nothing.
  bool pressedInside = false;
};

// The popups being tracked (a sub-menu's on top of its parent's).
std::vector<Tracking*>& Stack() {
  static thread_local std::vector<Tracking*> stack;
  return stack;
}

// Finds nothing while CreateWindow is still running, because the popup's handle is stored only
// after it returns; those messages get default handling.
Tracking* TrackingOf(Hwnd popup) {
  for (Tracking* t : Stack())
    if (t->popup == popup) return t;
  return nullptr;
}

// Hands out a copy, so an owner that edits the menu while handling a message can't disturb a loop
// over the items. A menu that is gone gives an empty list.
std::vector<MenuItem> ItemsOf(Hmenu menu) {
  std::shared_ptr<MenuObject> object = MenuSlots().Find(menu);
  return object ? object->items : std::vector<MenuItem>{};
}

// The column before the texts: the check mark's, widened to hold the
// widest item image.
int32_t LeftColumn(const std::vector<MenuItem>& items) {
  // An image 16 wide needs 16 + 2 * 2 = 20 and widens the column from 14 to 20 for all rows,
  // keeping the texts aligned.
  int32_t width = kCheckMargin;
  for (const MenuItem& item : items)
    if (item.image) width = std::max(width, item.image->size.cx + 2 * kImageGap);
  return width;
}

void DrawImage(Hdc dc, const MenuItemImage& image, const Rect& row, int32_t column) {
  Hdc memory = gdi::CreateMemoryDc(dc);
  Hgdi previous = gdi::SelectObject(memory, image.bitmap);
  gdi::Blit(dc, row.left + (column - image.size.cx) / 2, row.top + (row.Height() - image.size.cy) / 2,
            image.size.cx, image.size.cy, memory, 0, 0, gdi::SRCCOPY);
  // Takes the item's bitmap out of the memory context before that is deleted.
  gdi::SelectObject(memory, previous);
  gdi::DeleteDc(memory);
}

// Row sizes: separators thin, owner-drawn rows as the owner measures them.
std::vector<Size> Measure(Hmenu menu, Hwnd owner) {
  Hdc dc = ClientDc(0);
  // The same font as PaintPopup selects; with another one the rows would not fit their texts.
  Hgdi font = gdi::SelectObject(dc, DefaultControlFont());
  gdi::TextMetric m{};
  gdi::TextMetrics(dc, &m);
  std::vector<Size> sizes;
  const std::vector<MenuItem> items = ItemsOf(menu);
  const int32_t left = LeftColumn(items);
  for (const MenuItem& item : items) {
    if (item.flags & MF_SEPARATOR) {
      sizes.push_back({0, kSeparatorHeight});
    } else if (item.flags & MF_OWNERDRAW) {
      // The height is preset to that of a text row, so an owner that fills in only the width still
      // gets a usable row.
      MeasureItemStruct measure{ODT_MENU, 0, item.id, 0, static_cast<uint32_t>(m.height + 4), item.data};
      SendMessage(owner, WM_MEASUREITEM, 0, ToParam(&measure));
      sizes.push_back({static_cast<int32_t>(measure.itemWidth), static_cast<int32_t>(measure.itemHeight)});
    } else {
      gdi::Size text{};
      gdi::TextExtent(dc, item.text.c_str(), static_cast<int32_t>(item.text.size()), &text);
      const int32_t imageHeight = item.image ? item.image->size.cy + kImageGap : 0;
      // A text 60 wide without images gives 60 + 14 + 14 = 88.
      sizes.push_back({text.cx + left + kCheckMargin, std::max(m.height + 4, imageHeight)});
    }
  }
  gdi::SelectObject(dc, font);
  ReleaseDc(0, dc);
  return sizes;
}

bool Choosable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void PaintPopup(Hwnd popup, Hdc dc, const Tracking& t) {
  gdi::FillRect(dc, ClientAreaOf(popup), display::COLOR_MENU + 1);
  Hgdi font = gdi::SelectObject(dc, DefaultControlFont());
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  std::vector<MenuItem> items = ItemsOf(t.menu);
  const int32_t left = LeftColumn(items);
  // Bounded by both lists: the items are read afresh on each paint while the rows stay as first
  // measured.
  for (size_t i = 0; i < items.size() && i < t.rows.size(); ++i) {
    const MenuItem& item = items[i];
    Rect r = t.rows[i];
    bool hot = static_cast<int32_t>(i) == t.hot && Choosable(item);
    if (item.flags & MF_SEPARATOR) {
      gdi::FillRect(dc, {r.left + 2, r.top + r.Height() / 2, r.right - 2, r.top + r.Height() / 2 + 1},
                    display::COLOR_GRAYTEXT + 1);
      continue;
    }
    if (item.flags & MF_OWNERDRAW) {
      // The field for the control's window carries the menu handle here. The owner paints the
      // whole row, so no text, mark or arrow is added after it.
      DrawItemStruct draw{ODT_MENU, 0, item.id, ODA_DRAWENTIRE,
                          (hot ? ODS_SELECTED : 0u) | (Choosable(item) ? 0u : ODS_DISABLED),
                          static_cast<Hwnd>(t.menu), dc, r, item.data};
      SendMessage(t.owner, WM_DRAWITEM, 0, ToParam(&draw));
      continue;
    }
    if (hot) gdi::FillRect(dc, r, display::COLOR_HIGHLIGHT + 1);
    int32_t colour = !Choosable(item) ? display::COLOR_GRAYTEXT : hot ? display::COLOR_HIGHLIGHTTEXT : display::COLOR_MENUTEXT;
    gdi::SetTextColour(dc, display::SystemColour(colour));
    if (item.image) DrawImage(dc, *item.image, r, left);
    Rect text{r.left + left, r.top, r.right - kCheckMargin, r.bottom};
    gdi::DrawText(dc, item.text.c_str(), static_cast<int32_t>(item.text.size()), &text,
                  gdi::DT_SINGLELINE | gdi::DT_VCENTER);
    if (item.flags & MF_CHECKED) {
      Rect mark{r.left + 3, r.top + r.Height() / 2 - 3, r.left + 9, r.top + r.Height() / 2 + 3};
      gdi::FillRect(dc, mark, static_cast<Hgdi>(colour + 1));
    }
    if (item.flags & MF_POPUP) {
      Point arrow[] = {{r.right - 9, r.top + r.Height() / 2 - 3}, {r.right - 9, r.top + r.Height() / 2 + 3},
                       {r.right - 6, r.top + r.Height() / 2}};
      gdi::Polygon(dc, arrow, 3);
    }
  }
  gdi::SelectObject(dc, font);
}

int32_t RowAt(const Tracking& t, Point client) {
  for (size_t i = 0; i < t.rows.size(); ++i)
    if (t.rows[i].Contains(client)) return static_cast<int32_t>(i);
  return -1;
}

// Does nothing for a row that can't be chosen, so the popup stays open.
void Choose(Tracking& t, int32_t row) {
  std::vector<MenuItem> items = ItemsOf(t.menu);
  if (row < 0 || row >= static_cast<int32_t>(items.size()) || !Choosable(items[static_cast<size_t>(row)])) return;
  const MenuItem& item = items[static_cast<size_t>(row)];
  if (item.flags & MF_POPUP) {
    Point corner{t.rows[static_cast<size_t>(row)].right, t.rows[static_cast<size_t>(row)].top};
    ClientToScreen(t.popup, &corner);
    // Runs the sub-menu's own loop and blocks until it closes. TPM_RETURNCMD makes it return the
    // id instead of posting it, leaving the outermost call to post WM_COMMAND once. A dismissed
    // sub-menu returns 0 and closes this popup too.
    t.chosen = static_cast<uint32_t>(TrackPopupMenu(item.popup, TPM_RETURNCMD, corner.x, corner.y, t.owner));
  } else {
    t.chosen = item.id;
  }
  t.done = true;
}

int32_t PopupProcedure(Hwnd popup, uint32_t message, uint32_t wParam, int32_t lParam) {
  Tracking* t = TrackingOf(popup);
  if (!t) return DefaultWindowProc(popup, message, wParam, lParam);
  Point at{LowWord(lParam), HighWord(lParam)};
  switch (message) {
    case WM_PAINT: {
      PaintStruct paint;
      Hdc dc = BeginPaint(popup, &paint);
      PaintPopup(popup, dc, *t);
      EndPaint(popup, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      t->pressedInside = ClientAreaOf(popup).Contains(at);
      // The capture also delivers presses made outside the popup, and such a press dismisses it.
      if (!t->pressedInside) t->done = true;
      t->hot = RowAt(*t, at);
      InvalidateRect(popup, nullptr, false);
      return 0;
    case WM_MOUSEMOVE:
      if (RowAt(*t, at) != t->hot) {
        t->hot = RowAt(*t, at);
        InvalidateRect(popup, nullptr, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (t->pressedInside) Choose(*t, RowAt(*t, at));
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture ends the menu, except when a sub-menu took it: that one is already on
      // top of the stack by then, so its parent isn't the last entry and stays open.
      if (static_cast<Hwnd>(lParam) != popup && Stack().back() == t) t->done = true;
      return 0;
    default: return DefaultWindowProc(popup, message, wParam, lParam);
  }
}

void Key(Tracking& t, uint32_t key) {
  int32_t count = static_cast<int32_t>(t.rows.size());
  std::vector<MenuItem> items = ItemsOf(t.menu);
  if (key == VK_ESCAPE) t.done = true;
  if (key == VK_RETURN) Choose(t, t.hot);
  if ((key == VK_DOWN || key == VK_UP) && count > 0) {
    int32_t step = key == VK_DOWN ? 1 : -1;
    for (int32_t n = 0, row = t.hot; n < count; ++n) {
      // Adding count before the second remainder keeps the row from going negative: Up from row 0
      // of 5 gives (-1 + 5) % 5 = 4. The loop makes at most one round, so a menu with nothing to
      // choose leaves the hot row alone.
      row = ((row + step) % count + count) % count;
      if (Choosable(items[static_cast<size_t>(row)])) {
        t.hot = row;
        break;
      }
    }
    InvalidateRect(t.popup, nullptr, false);
  }
}

// Modal loop, left when the popup is done, the owner is destroyed or the program quits.
void RunPopup(Tracking& t) {
  bool idle = false;
  while (!t.done && IsWindow(t.owner)) {
    Message m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (!idle) {
        idle = true;
        // Sent once each time the queue runs empty. The queue is then looked at again before
        // waiting, as the owner's handler may have posted something.
        SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, static_cast<int32_t>(t.popup));
        continue;
      }
      WaitMessage();
      continue;
    }
    idle = false;
    if (m.message == WM_QUIT) {
      // Puts the quit message back for the loop that called into this one, which would otherwise
      // never see it.
      PostQuitMessage(static_cast<int32_t>(m.wParam));
      break;
    }
    if (m.message == WM_KEYDOWN) {
      // Keys are taken here and not dispatched, so the window with the focus doesn't react to them
      // while the menu is open.
      Key(t, m.wParam);
      continue;
    }
    if (m.message == WM_KEYUP || m.message == WM_CHAR) continue;
    DispatchMessage(m);
  }
}

Point Placed(uint32_t flags, int32_t x, int32_t y, Size size) {
  if ((flags & TPM_RIGHTALIGN) == TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  int32_t screenWidth = SystemMetric(SM_CXSCREEN), screenHeight = SystemMetric(SM_CYSCREEN);
  // On a screen 800 wide, a popup 120 wide asked for at 750 moves to 680. The inner max keeps the
  // upper bound from falling below 0 for a popup larger than the screen, which then starts at 0.
  x = std::clamp(x, 0, std::max(0, screenWidth - size.cx));
  y = std::clamp(y, 0, std::max(0, screenHeight - size.cy));
  return {x, y};
}

}  // namespace

int32_t TrackPopupMenu(Hmenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner, const Rect*) noexcept {
  if (!IsMenu(menu) || !IsWindow(owner)) {
    SetLastError(IsMenu(menu) ? kErrorInvalidWindowHandle : kErrorInvalidMenuHandle);
    return 0;
  }
  // Sent before the rows are measured, so that the owner can still fill or change the menu.
  if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_INITMENUPOPUP, menu, 0);
  Tracking t;
  t.menu = menu;
  t.owner = owner;
  int32_t width = 0, height = 0;
  for (const Size& size : Measure(menu, owner)) {
    t.rows.push_back({0, height, 0, height + size.cy});
    width = std::max(width, size.cx);
    height += size.cy;
  }
  // The common width is known only after all rows are measured.
  for (Rect& row : t.rows) row.right = width;
  Point at = Placed(flags, x, y, {width + 2, height + 2});
  // Pushed before the window takes the capture; the WM_CAPTURECHANGED test of a parent popup
  // relies on this order.
  Stack().push_back(&t);
  t.popup = CreateWindow(WS_EX_TOPMOST, kPopupClass, u"", WS_POPUP | WS_BORDER, at.x, at.y, width + 2, height + 2,
                         owner, 0, nullptr, nullptr);
  if (!t.popup) {
    Stack().pop_back();
    return 0;
  }
  ShowWindow(t.popup, SW_SHOWNA);
  UpdateWindow(t.popup);
  Hwnd previousCapture = SetCapture(t.popup);
  RunPopup(t);
  Stack().pop_back();
  // Gives the capture back only if the popup still holds it: to the parent popup for a sub-menu,
  // else to the window that had it before. A window that took it meanwhile keeps it.
  if (GetCapture() == t.popup) SetCapture(Stack().empty() ? previousCapture : Stack().back()->popup);
  DestroyWindow(t.popup);
  // Posted, not sent, so the owner handles the command from its queue after the popup is
  // destroyed.
  if (t.chosen && !(flags & TPM_RETURNCMD)) PostMessage(owner, WM_COMMAND, t.chosen, 0);
  return (flags & TPM_RETURNCMD) ? static_cast<int32_t>(t.chosen) : (t.chosen != 0 ? 1 : 0);
}

// Answers only for menus being tracked on the calling thread, in screen coordinates; otherwise
// returns false and leaves the rectangle untouched.
bool MenuItemRect(Hwnd, Hmenu menu, uint32_t position, Rect* rect) noexcept {
  for (Tracking* t : Stack()) {
    if (t->menu != menu || position >= t->rows.size() || !rect) continue;
    Rect r = t->rows[position];
    Point corner{r.left, r.top};
    ClientToScreen(t->popup, &corner);
    *rect = r.Offset(corner.x - r.left, corner.y - r.top);
    return true;
  }
  return false;
}

bool DrawMenuBar(Hwnd window) noexcept { return InvalidateRect(window, nullptr, false); }

void RegisterMenuClasses() { RegisterSystemClass(kPopupClass, 0, PopupProcedure, 0, 0); }

}  // namespace platform::ui
