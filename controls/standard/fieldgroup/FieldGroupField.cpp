/*
 * Joins a field with a list of child fields: it creates and places their windows, and passes
 * focus, resets, plane changes and entry on to them. AfterCreate is where the parts meet, as the
 * children get their windows there before scrolling starts. A child's window sits at its described
 * place less scrollX and scrollY, which both ScrollTo and the Scrolling member change. Focus that
 * runs off either end of the list climbs through pContainer to the list holding this group.
 */
#include "controls/standard/fieldgroup/FieldGroupField.h"

#include <algorithm>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/fieldgroup/FieldGroup43.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

const int32_t CFieldGroupField::kEvents[] = {0, 14, 15, 16, 17, 42, 43, -1};
const int32_t CFieldGroupField::kExtraEvents[] = {238, -1};

namespace {

CFieldGroupField* pGroupOf(CWindowObject* object) { return dynamic_cast<CFieldGroupField*>(object->pOwningField()); }

int32_t OnVerticalScroll(CWindowObject* object, uint32_t wParam, int32_t lParam) noexcept {
  CFieldGroupField* group = pGroupOf(object);
  return group ? group->Scrolling.OnVerticalScroll(wParam, lParam) : 0;
}

int32_t OnHorizontalScroll(CWindowObject* object, uint32_t wParam, int32_t lParam) noexcept {
  CFieldGroupField* group = pGroupOf(object);
  return group ? group->Scrolling.OnHorizontalScroll(wParam, lParam) : 0;
}

}  // namespace

WindowHandler CFieldGroupField::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == ui::WM_VSCROLL) return OnVerticalScroll;
  if (message == ui::WM_HSCROLL) return OnHorizontalScroll;
  return CInteractiveField::pGetWindowHandlerFor(message);
}

void InstallFieldGroupFieldKind() noexcept {
  SetKindCreator(CFieldGroupField::kControlType, nCreateFieldOfKind<CFieldGroupField>);
}

// Done in this destructor because virtual calls still reach this class's overrides here; in a base
// destructor they no longer would.
CFieldGroupField::~CFieldGroupField() { ClearFields(); }

MadeAppearance CFieldGroupField::CreateAppearance() noexcept { return pMakeDescAppearance(); }

ILanguageObject* CFieldGroupField::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyKind = 0, kUpwards = 2, kElementKind = 4;
  if (kind == kAnyKind || kind == kElementKind) return pFindElement(name, kind);
  if (kind == kUpwards) {
    // Named elements come first, so an element hides a match of the same name from the field's own
    // search.
    if (CField* element = pFindElement(name, kElementKind)) return element;
    return CInteractiveField::pFindByName(name, kind);
  }
  if (ILanguageObject* self = CInteractiveField::pFindByName(name, kind)) return self;
  return pFindElement(name, kind);
}

// A child belongs to the window of the group, inside the group.
void CFieldGroupField::OwnerLearns(CField* field) noexcept {
  field->pContainerField = this;
  field->pWindow = pWindow;
}

void CFieldGroupField::OwnerForgets(CField* field) noexcept {
  // The check leaves the link alone when the field already belongs to another container.
  if (field->pContainerField == this) field->pContainerField = nullptr;
}

void CFieldGroupField::OnClientSize(int32_t, int32_t) noexcept {
  // The scroll position is brought back into range and the bars are settled before the anchored
  // children are placed.
  Scrolling.OnScrollBarsResize();
  AnchorChildren();
}

void CFieldGroupField::AnchorChildren() noexcept {
  if (!hWnd()) return;
  int32_t dx = 0, dy = 0;
  GetGrowth(&dx, &dy);
  ResizeFields(hWnd(), dx, dy, true);
}

void CFieldGroupField::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CInteractiveField::AdjustStyles(style, exStyle);
  *style |= ui::WS_CLIPCHILDREN;
}

void CFieldGroupField::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  CInteractiveField::AfterCreate(flags, wParam, lParam);
  auto* window = pFieldList(pWindow);
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* child = pFieldAt(i);
    if (!child) continue;
    // A child added before the group had its window may hold an outdated pWindow from OwnerLearns,
    // so it is set again before the child is registered and its own window created.
    child->pWindow = pWindow;
    if (window) window->bRegisterField(child);
    if (!child->hWnd()) child->bCreateFieldWindow(hWnd(), true, nullptr, nullptr);
  }
  PlaceChildren();
  // bEnabled must be set before InitScrollBars, which sets up no bars without it.
  Scrolling.bEnabled = scrollable != 0;
  Scrolling.InitScrollBars();
}

// The window's names of the children go with the group.
void CFieldGroupField::Detach() noexcept {
  // Names are removed before the base Detach, while pWindow still has the value this group used.
  if (auto* window = pFieldList(pWindow))
    for (uint32_t i = 0; i < nCount(); ++i)
      if (CField* child = pFieldAt(i)) window->UnregisterField(child);
  CInteractiveField::Detach();
}

bool CFieldGroupField::bCanTakeFocus() noexcept {
  return CInteractiveField::bCanTakeFocus() && pFirstInTabOrder() != nullptr;
}

bool CFieldGroupField::bSetFocus(int32_t reason, CField** previous) noexcept {
  if (previous) *previous = nullptr;
  // A negative key state means the key is down. Both keys must be down and the reason must be the
  // user's; otherwise the first child is chosen. With no child in the tab order the result is
  // false and previous stays null.
  const bool backTab = reason == kReasonUser && ui::KeyState(ui::VK_SHIFT) < 0 && ui::KeyState(ui::VK_TAB) < 0;
  CField* target = backTab ? pLastInTabOrder() : pFirstInTabOrder();
  return target && target->bSetFocus(reason, previous);
}

void CFieldGroupField::ShowStateChange(int32_t state) noexcept {
  CInteractiveField::ShowStateChange(state);
  std::vector<CField*> children;
  CollectFields(children);
  for (CField* child : children)
    if (child->hWnd()) child->InvalidateField(nullptr, 1);
}

void CFieldGroupField::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                                    int32_t* handled) noexcept {
  // Applies only while the group's own window has the focus and Shift is up. With the focus on a
  // child, the message goes to the base.
  if (message == ui::WM_KEYDOWN && wParam == ui::VK_TAB && ui::KeyState(ui::VK_SHIFT) >= 0 && hWnd() &&
      ui::GetFocus() == hWnd())
    if (CField* first = pFirstInTabOrder()) {
      first->bTakeFocus(kReasonUser, nullptr);
      *result = 0;
      *handled = 1;
      return;
    }
  CInteractiveField::PreTranslate(message, wParam, lParam, result, handled);
}

void CFieldGroupField::PlaceChildren() noexcept {
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i); child && child->hWnd())
      ui::SetWindowPosition(child->hWnd(), 0, child->nDescX - scrollX, child->nDescY - scrollY, 0, 0,
                            ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

void CFieldGroupField::OnWindowShown() noexcept {
  // When neither the group nor the child has extra planes, the child is left as it is.
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i); child && (!pExtraPlanes.empty() || !child->pExtraPlanes.empty()))
      child->ShowIfVisible(child->nState != kHidden);
}

void CFieldGroupField::OnPlaneChange(int32_t oldPlane, int32_t newPlane, uint32_t flags) noexcept {
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i)) child->ApplyWindowStyle();
  OnPlaneChanged(oldPlane, newPlane, flags);
  const uint32_t type = nGetControlType();
  // The type is asked through the virtual call, and a type-43 group may answer 42, so both numbers
  // are accepted. Other derived types stop here, after their children's styles and their own plane
  // have been updated.
  if (type != kControlType && type != CFieldGroup43::kControlType && type != CFieldGroup43::kPresentedType) return;
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i)) {
      child->OnPlaneChange(oldPlane, newPlane, flags);
      child->ShowForPlane(newPlane);
    }
}

void CFieldGroupField::ScrollTo(int32_t x, int32_t y) noexcept {
  const int32_t width = nContentWidth(), height = nContentHeight();
  // An area 500 high in a field 200 high can scroll by 300, so a y of 350 becomes 300. Only -1
  // keeps a coordinate; other negative values become 0.
  const int32_t rangeX = std::max(0, width - nWidth), rangeY = std::max(0, height - nHeight);
  const int32_t newX = x == -1 ? scrollX : std::clamp(x, 0, rangeX);
  const int32_t newY = y == -1 ? scrollY : std::clamp(y, 0, rangeY);
  if (newX == scrollX && newY == scrollY) return;
  scrollX = newX, scrollY = newY;
  PlaceChildren();
  InvalidateField(nullptr, 0);
}

void CFieldGroupField::ResetChildren(int32_t how) noexcept {
  // Resetting a child may run code that lets go of the group; the reference keeps it alive until
  // the loop ends. nCount is read on each round, so the list may change length meanwhile.
  nAddReference();
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i)) child->ResetValue(how);
  nReleaseReference();
}

// The group's own value goes back quietly: its code computes it from the
// children, which are reset next.
void CFieldGroupField::ResetValue(int32_t how) noexcept {
  // Value and value are separate members: value is overwritten from Value, and an empty Value
  // leaves an empty string in it.
  if (Value.bIsEmpty()) value.SetString(u"");
  else value = Value;
  ResetChildren(how);
}

// The window runs the initialisation of the fields it holds itself; those
// of a group's children (and of a group inside another) run at the first
// entry. A child group runs its own.
void CFieldGroupField::OnEnter() noexcept {
  nAddReference();
  // Read before entered is set, and entered is set before any event, so an entry made from inside
  // event 0 does not count as the first again.
  const bool first = !entered;
  entered = 1;
  if (first && pContainerField) bRunEvent(0);
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* child = pFieldAt(i);
    if (!child) continue;
    // On a first entry each plain child runs its event 0 directly before its own event 14: with
    // children a and b the order is a0, a14, b0, b14. The group's closing event follows them. For
    // a child group, RunEvent14 is its OnEnter, so entry goes down the nesting.
    if (first && !dynamic_cast<CFieldGroupField*>(child)) child->bRunEvent(0);
    child->RunEvent14();
  }
  bRunEvent(kEventRegistered);
  nReleaseReference();
}

// Past the last child the focus leaves for the field after the group in
// the list that holds it; before the first, for the one before it.
CField* CFieldGroupField::FocusNextChild(CField* current) noexcept {
  if (current && bContains(current))
    if (CField* next = pNextInTabOrder(current->nTabIndex)) return next;
  // Reached with a contained current only when it was the last child; the test then skips the
  // first child, so focus leaves instead of wrapping round. A null or foreign current enters at
  // the first child.
  if (!current || !bContains(current))
    if (CField* first = pFirstInTabOrder()) return first;
  return pContainer ? pContainer->pFocusAfter(this) : nullptr;
}

CField* CFieldGroupField::FocusPreviousChild(CField* current) noexcept {
  if (current && bContains(current))
    if (CField* previous = pPrevInTabOrder(current->nTabIndex)) return previous;
  // Unlike the forward direction, a null or foreign current does not enter the group here but goes
  // straight to the field before it. Without a container the result is null.
  return pContainer ? pContainer->pFocusBefore(this) : nullptr;
}
