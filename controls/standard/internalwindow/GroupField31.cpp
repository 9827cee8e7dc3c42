/*
 * Runs the life of an internal window field apart from loading and replacing its content.
 * AfterCreate loads the source window's children before the group creates its windows, then sets
 * up scrolling, plane visibility and anchoring. Name and identifier lookups also accept what the
 * adopted content is known by. The loaded window supplies the design size for growth, and
 * nShownPlane decides which plane-bound children are visible.
 */
#include "controls/standard/internalwindow/GroupField31.h"

#include <algorithm>
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/FieldNameMap.h"
#include "controls/standard/internalwindow/GroupFieldInterface.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

// Both lists end with -1, since pGetEventList returns a bare pointer without a count. The inline
// list lacks 173 and 174 because an inline field refuses a change of source.
const int32_t CGroupField31::kEvents[] = {173, 174, 33, 234, -1};
const int32_t CGroupField31::kInlineEvents[] = {0, 14, 17, 42, 43, 2, 234, -1};

void InstallGroupField31Kind() noexcept {
  SetKindCreator(CGroupField31::kControlType, nCreateFieldOfKind<CGroupField31>);
  SetKindCreator(CGroupField31::kInlineType, nCreateFieldOfKind<CGroupField31>);
}

CGroupField31::~CGroupField31() {
  // ForgetField comes before Release because another holder may keep the interface alive after
  // this field has gone.
  if (externalInterface) {
    externalInterface->ForgetField();
    externalInterface->Release();
  }
  if (loadedWindow) loadedWindow->nReleaseReference();
}

CGroupFieldInterface* CGroupField31::pGetExternalInterface() noexcept {
  // A failed allocation leaves the pointer null, so the next call tries again.
  if (!externalInterface) externalInterface = new (std::nothrow) CGroupFieldInterface(this);
  return externalInterface;
}

void* CGroupField31::CreateCompanion() noexcept {
  void* companion = CFieldGroupField::CreateCompanion();
  pGetExternalInterface();
  return companion;
}

MadeAppearance CGroupField31::CreateAppearance() noexcept { return pMakeDescAppearance<CTaggedInsetStyleDesc>(); }

void CGroupField31::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  // The loadedWindow test keeps content that is already there from being loaded again. A
  // successful load can still leave a message in loadError, from moving popup menus; only a failed
  // load turns it into the caption.
  if (!inlineFlag && !loadedWindow && !sourceName.empty()) {
    loadError.Reset();
    if (!bLoadContent(loadError) && loadError.pszMessage) pszCaption = loadError.pszMessage;
    RegisterAdoptedName();
  }
  CFieldGroupField::AfterCreate(flags, wParam, lParam);
  // The scroll flag, not the group's own setting, makes the content scroll.
  Scrolling.bEnabled = scrollFlag != 0;
  Scrolling.InitScrollBars();
  ShowPlaneChildren();
  AnchorChildren();
}

// The derived identifier adds the character codes of the name's last part
// (from its last full stop) to the field's own identifier.
bool CGroupField31::bHasIdentity(uint64_t identity) noexcept {
  const std::u16string name = pszGetName() ? pszGetName() : u"";
  const size_t stop = name.rfind(u'.');
  uint64_t derived = qwUniqueId();
  // The full stop itself is counted: for identifier 1000 and the name "W.ab" the sum is 1000 + 46
  // + 97 + 98 = 1241. A name without a full stop adds all its characters.
  for (size_t i = stop == std::u16string::npos ? 0 : stop; i < name.size(); ++i) derived += name[i];
  return identity == qwUniqueId() || identity == derived || (homeIdentity && identity == homeIdentity);
}

bool CGroupField31::bIsNamed(const char16_t* name) noexcept {
  if (CFieldGroupField::bIsNamed(name)) return true;
  return !inlineFlag && !adoptedName.empty() && name && NameEqualsIgnoringCase(name, adoptedName.c_str()) == 0;
}

ILanguageObject* CGroupField31::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyKind = 0, kSelfOrChild = 3;
  if (ILanguageObject* found = CFieldGroupField::pFindByName(name, kind)) return found;
  if (kind != kAnyKind) return nullptr;
  if (ILanguageObject* found = CFieldGroupField::pFindByName(name, kSelfOrChild)) return found;
  auto* window = pFieldList(pWindow);
  CField* named = window && name ? window->pFindField(name) : nullptr;
  // The window's list covers fields outside this one, so a hit counts only if it is this field or
  // answers to its name.
  return named && (named == this || named->bIsNamed(pszGetName())) ? named : nullptr;
}

void CGroupField31::GetGrowth(int32_t* dx, int32_t* dy) noexcept {
  if (!loadedWindow) return CFieldGroupField::GetGrowth(dx, dy);
  // With a base width of 400 and a field 300 wide, dx is -100 without scrolling and 0 with it. The
  // subtraction is done in 64 bits so that it cannot overflow.
  const int32_t floor = scrollFlag ? 0 : INT32_MIN;
  *dx = std::max(floor, Saturated(int64_t(nWidth) - loadedWindow->nBaseWidth));
  *dy = std::max(floor, Saturated(int64_t(nHeight) - loadedWindow->nBaseHeight));
}

void CGroupField31::SetContentSize(int32_t width, int32_t height) noexcept {
  // The automatic size is captured while autoContentSize is still set, so -1 has a value to keep:
  // 500 by 300 with (-1, 800) becomes 500 by 800.
  if (autoContentSize) contentWidth = nContentWidth(), contentHeight = nContentHeight();
  if (width != -1) contentWidth = width;
  if (height != -1) contentHeight = height;
  autoContentSize = 0;
}

int32_t CGroupField31::nContentWidth() noexcept {
  return autoContentSize ? CFieldGroupField::nContentWidth() : contentWidth;
}

int32_t CGroupField31::nContentHeight() noexcept {
  return autoContentSize ? CFieldGroupField::nContentHeight() : contentHeight;
}

ILanguageObject* CGroupField31::SetProperty36(CTypedValue* value) noexcept {
  // A type-31 field outside a window still means its own plane here; GetProperty36 makes the same
  // test, so reading returns what was set.
  if (!inlineFlag && !pWindow) return CFieldGroupField::SetProperty36(value);
  ChangeCurrentPlane(IntOf(value));
  return this;
}

ILanguageObject* CGroupField31::GetProperty36(CTypedValue* out) noexcept {
  if (!inlineFlag && !pWindow) return CFieldGroupField::GetProperty36(out);
  out->SetInt32(nShownPlane);
  return this;
}

void CGroupField31::ChangeCurrentPlane(int32_t plane) noexcept {
  if (plane == nShownPlane) return;
  // Stored before ShowPlaneChildren, which reads nShownPlane to choose the children.
  nShownPlane = plane;
  ShowPlaneChildren();
  if (hWnd()) InvalidateField(nullptr, 1);
}

void CGroupField31::ShowPlaneChildren() noexcept {
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* child = pFieldAt(i);
    // Children on plane 0 belong to no single plane, so their windows are left as they are.
    if (!child || child->nPlane == 0 || !child->hWnd()) continue;
    const bool shown = child->bVisible && child->nState != kHidden && child->bExistsInPlane(nShownPlane, 0);
    ui::ShowWindow(child->hWnd(), shown ? ui::SW_SHOW : ui::SW_HIDE);
  }
}
