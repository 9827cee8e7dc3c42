#include "controls/lists/combo/ComboBox.h"

#include <algorithm>
#include <new>
#include <utility>

#include "common/errors/CXError.h"
#include "controls/lists/combo/FullScreenDropDown.h"
#include "controls/lists/combo/handler/ComboHandler.h"
#include "controls/lists/companions/PaintContext.h"
#include "controls/lists/combo/painter/ComboPainter.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListRowObject.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/edit/Edit.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// WS_CLIPCHILDREN, WS_BORDER and CBS_AUTOHSCROLL.
constexpr uint32_t kComboStyle = 0x02800040;
constexpr int32_t kBaseDpi = 96;
// The button of a Smartphone's combo that opens its full-screen list.
constexpr int32_t kFullScreenButtonWidth = 26;
constexpr int32_t kAlignCentre = 1, kAlignBottom = 2;

// The height of a line in the font given to the native edit; 0 while it
// keeps the control's default font, whose height it does not tell.
int32_t nEditLineHeight(ui::Hwnd edit) {
  const auto font = gdi::Hgdi(ui::SendMessage(edit, ui::WM_GETFONT, 0, 0));
  const ui::Hdc dc = font ? ui::ClientDc(edit) : 0;
  if (!dc) return 0;
  const gdi::Hgdi previous = gdi::SelectObject(dc, font);
  gdi::TextMetric metrics{};
  const bool measured = gdi::TextMetrics(dc, &metrics);
  gdi::SelectObject(dc, previous);
  ui::ReleaseDc(edit, dc);
  return measured ? metrics.height : 0;
}

// The native edit's messages reach the combo first; the edit's own
// procedure is kept in its user word. The focus in the edit is the
// combo's: the window-handle map answers the combo for it until it goes.
int32_t ComboEditProc(ui::Hwnd edit, uint32_t message, uint32_t wParam, int32_t lParam) {
  auto previous = reinterpret_cast<ui::WindowProc>(uintptr_t(ui::WindowWord(edit, ui::GWL_USERDATA)));
  if (message == ui::WM_NCDESTROY)
    if (CHwndMap* map = pHwndMap()) map->Set(nullptr, edit);
  auto* combo = dynamic_cast<CComboBox*>(pObjectFromHwnd(ui::ParentOf(edit)));
  if (combo && combo->hNativeEdit() != edit) combo = nullptr;
  int32_t result = 0, handled = 0;
  if (combo) {
    // An event run by the key may close the window and release the combo.
    combo->nAddReference();
    combo->PreTranslateMessage(edit, message, wParam, lParam, &result, &handled);
    combo->nReleaseReference();
  }
  if (handled) return result;
  if (!previous) return ui::DefaultWindowProc(edit, message, wParam, lParam);
  return ui::CallWindowProcedure(previous, edit, message, wParam, lParam);
}

}  // namespace

int32_t CComboBox::CreateComboBox(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CComboBox>(out); }

void InstallComboBoxKind() noexcept { SetKindCreator(CComboBox::kControlType, CComboBox::CreateComboBox); }

CComboBox::CComboBox() noexcept = default;

CComboBox::~CComboBox() {
  DropFullScreenWindow();
  ReleaseListPart();
  if (pEdit) {
    pEdit->pContainerField = nullptr;
    pEdit->nReleaseReference();
  }
  DropCompanions();
}

CFieldPainter* CComboBox::pMakeOwnPainter() noexcept { return new (std::nothrow) CComboPainter(this); }
CFieldHandler* CComboBox::pMakeOwnHandler() noexcept { return new (std::nothrow) CComboHandler(this); }

int32_t CComboBox::nInitialise() noexcept {
  const int32_t result = CCompanionField::nInitialise();
  if (result < 0) return result;
  pList = CreateListPart();
  if (pList) InitListPart();
  return 0;
}

void CComboBox::InitListPart() noexcept {
  pList->owningCombo = this;
  pList->pContainerField = this;
}

CEdit* CComboBox::pGetEditPart() noexcept {
  if (pEdit) return pEdit;
  IFieldWindowPart* part = nullptr;
  if (nCreateFieldOfKind<CEdit>(&part) < 0 || !part) return nullptr;
  pEdit = static_cast<CEdit*>(part);
  pEdit->pContainerField = this;
  pEdit->pszCaption = pszCaption;
  return pEdit;
}

void CComboBox::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CCompanionField::AdjustStyles(style, exStyle);
  *style = (*style & ~3u) | (bEditable ? ui::CBS_DROPDOWN : ui::CBS_DROPDOWNLIST) | kComboStyle;
  nButtonWidth = bUseFullScreenDrop() ? kFullScreenButtonWidth : (15 * nGetWindowDpi() + kBaseDpi / 2) / kBaseDpi;
}

ui::Hwnd CComboBox::hNativeList() noexcept {
  ui::ComboBoxInfoRecord info{};
  info.size = sizeof info;
  return hWnd() && ui::ComboBoxInfo(hWnd(), &info) ? info.list : 0;
}

ui::Hwnd CComboBox::hNativeEdit() noexcept {
  ui::ComboBoxInfoRecord info{};
  info.size = sizeof info;
  return hWnd() && ui::ComboBoxInfo(hWnd(), &info) ? info.item_ : 0;
}

bool CComboBox::bOwnsWindow(ui::Hwnd window) noexcept {
  return window && (window == hWnd() || window == hNativeList() || window == hNativeEdit() ||
                    (pFullScreenWindow && pFullScreenWindow->bIsOwnWindow(window)));
}

void CComboBox::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CCompanionField::AfterCreate(flags, wParam, lParam);
  // The native control makes its list and edit first.
  if (!*flags) {
    *flags = 1;
    if (nDefaultProcessing(hWnd(), ui::WM_CREATE, wParam, lParam) < 0) return;
  }
  ui::SetWindowWord(hWnd(), ui::GWL_ID, hWnd());
  if (bUseFullScreenDrop()) MakeFullScreenWindow();
  else BindListWindow();
  if (bEditable) {
    pGetEditPart();
    BindEditWindow();
  }
  ApplyTextFont();
  ApplyDescribedValue();
  LayOutEdit();
}

// The native drop-down list is taken by the list part unless another
// field holds it already.
void CComboBox::BindListWindow() noexcept {
  const ui::Hwnd list = hNativeList();
  if (!pList || !list || pObjectFromHwnd(list)) return;
  pList->pWindow = pWindow;
  pList->nWidth = pList->nClientWidth = nWidth;
  pList->Attach(list);
  pList->AfterAttach();
  uint32_t flag = 1;
  pList->AfterCreate(&flag, 0, 0);
  pList->InitialFill(nullptr, this);
}

// On a Smartphone the list part lives in the full-screen window.
void CComboBox::MakeFullScreenWindow() noexcept {
  if (pFullScreenWindow || !pList) return;
  pFullScreenWindow = new CFullScreenDropDown(*this);
  if (pFullScreenWindow && !pFullScreenWindow->bCreate()) DropFullScreenWindow();
}

void CComboBox::DropFullScreenWindow() noexcept {
  CFullScreenDropDown* window = std::exchange(pFullScreenWindow, nullptr);
  if (!window) return;
  window->DestroyOwnWindow();
  window->nReleaseReference();
}

void CComboBox::BindEditWindow() noexcept {
  const ui::Hwnd edit = hNativeEdit();
  if (!edit || ui::WindowWord(edit, ui::GWL_USERDATA)) return;
  ui::SetWindowWord(edit, ui::GWL_USERDATA, ui::WindowWord(edit, ui::GWL_WNDPROC));
  ui::SetWindowWord(edit, ui::GWL_WNDPROC, uint32_t(reinterpret_cast<uintptr_t>(&ComboEditProc)));
  if (CHwndMap* map = pHwndMap()) map->Set(this, edit);
  const uint32_t style = ui::WindowWord(edit, ui::GWL_STYLE);
  if (style & ui::ES_NOHIDESEL) ui::SetWindowWord(edit, ui::GWL_STYLE, style & ~ui::ES_NOHIDESEL);
}

// The typed text shows in the edit part's described font; the list part
// draws its rows with its own.
void CComboBox::ApplyTextFont() noexcept {
  const platform::gdi::Hgdi font = bEditable && pEdit ? pEdit->hTextFont() : 0;
  if (font && hNativeEdit()) ui::SendMessage(hNativeEdit(), ui::WM_SETFONT, uint32_t(font), 0);
}

void CComboBox::OnClientSize(int32_t, int32_t) noexcept { LayOutEdit(); }

void CComboBox::LayOutEdit() noexcept {
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  LayOutChildren(client);
}

// The edit covers the area less the button: its full height at the top
// (alignment 0), or one line of its text high, centred (1) or at the
// bottom (2), as the list part aligns its rows and when the area is higher
// than a line.
void CComboBox::LayOutChildren(const ui::Rect& area) noexcept {
  const ui::Hwnd edit = hNativeEdit();
  if (!bEditable || !edit) return;
  ui::Rect rect{area.left, area.top, std::max(area.right - nButtonWidth, area.left), area.bottom};
  const int32_t line = nEditLineHeight(edit);
  const int32_t alignment = pList ? pList->rowVerticalAlignment : 0;
  if (line > 0 && line < rect.Height()) {
    if (alignment == kAlignCentre) rect.top += (rect.Height() - line) / 2;
    if (alignment == kAlignBottom) rect.top = rect.bottom - line;
    if (alignment == kAlignCentre || alignment == kAlignBottom) rect.bottom = rect.top + line;
  }
  ui::SetWindowPosition(edit, 0, rect.left, rect.top, rect.Width(), rect.Height(),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// A fixed combo of own rows without described value starts on its first
// row; otherwise on the described value, the edit's text, or no row.
void CComboBox::ApplyDescribedValue() noexcept {
  if (!pList || !pList->hWnd()) return;
  CTypedValue value;
  const bool described = !Value.bIsEmpty();
  if (!bEditable && pList->bValueIsRowNumber() && !described) value.SetInt32(1);
  else if (described) value = Value;
  else if (bEditable) value.SetString(EditText().c_str());
  else value.SetInt32(-1);
  // Only this value's error is dropped: one pending before stays.
  const bool pendingBefore = bHasPendingError();
  SetValue(value);
  if (!pendingBefore)
    if (CXError* pending = pTakePendingError()) pending->Release();
}

void CComboBox::Repaint() noexcept {
  if (hWnd()) Invalidate(nullptr, 1);
}

void CComboBox::PaintContent(ui::Hdc dc) noexcept {
  CPaintContext context;
  context.dc = dc;
  if (CFieldPainter* painter = pPainter()) painter->Paint(context);
}

ILanguageObject* CComboBox::pGetElement(int32_t number, CXError* error) noexcept {
  if (pGetHoldingContainer() || !pList) return CField::pGetElement(number, error);
  return CListRowObject::pMake(this, pList, number, error);
}
