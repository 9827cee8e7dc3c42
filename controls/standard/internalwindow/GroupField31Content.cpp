// The content of a type-31 field: the source window's description asked of
// the machine by its name, read into a window object, and the children of
// its single type-32 field copied into the field; closing it again, and
// replacing it by the content of another source window.
#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/internalwindow/GroupField31.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"

namespace {

CWindow* pNewWindowObject() noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CWindow::kControlType, &made) != 0 || !made) return nullptr;
  auto* window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
  if (!window) made->Release();
  return window;
}

// The content field of a source window: its only field, of type 32.
CGroupField31* pContentFieldOf(CWindow& window) noexcept {
  CField* only = nullptr;
  return window.bSingleGroupChild(&only) ? dynamic_cast<CGroupField31*>(only) : nullptr;
}

// Whether any field of the window is a type-31 field naming the source.
bool bNamesSource(CWindow& window, const std::u16string& name) noexcept {
  std::vector<CField*> fields;
  window.CollectFields(fields);
  for (CField* field : fields)
    if (auto* inner = dynamic_cast<CGroupField31*>(field); inner && !inner->inlineFlag && inner->sourceName == name)
      return true;
  return false;
}

}  // namespace

bool CGroupField31::bIsOwnSourceChain(const std::u16string& name) noexcept {
  if (auto* window = dynamic_cast<CWindow*>(pWindow); window && window->pszOpenName == name) return true;
  for (CField* up = pContainerField; up; up = up->pContainerField)
    if (auto* outer = dynamic_cast<CGroupField31*>(up); outer && !outer->inlineFlag && outer->SourceWindowName() == name)
      return true;
  return false;
}

CWindow* CGroupField31::pOpenSourceWindow(CXError& error) noexcept {
  if (sourceName.empty()) return nullptr;
  void* context = pCodeContextOf(this);
  if (!context) return nullptr;
  if (bIsOwnSourceChain(sourceName)) {
    RaiseControlsError(&error, kErrWindowIncludesItself, sourceName.c_str());
    return nullptr;
  }
  CBinaryStream description;
  if (CXError* failure = exec_context::pRequestElement(context, sourceName.c_str(), kWindowElementKind, &description)) {
    error.CopyFrom(*failure);
    return nullptr;
  }
  CWindow* window = pNewWindowObject();
  if (!window) return nullptr;
  window->pszOpenName = sourceName;
  description.bSetPosition(0);
  window->Load(description);
  if (bTakePendingErrorInto(&error) || bNamesSource(*window, sourceName)) {
    if (!error.bIsError()) RaiseControlsError(&error, kErrWindowIncludesItself, sourceName.c_str());
    window->nReleaseReference();
    return nullptr;
  }
  if (auto* owner = dynamic_cast<CWindow*>(pWindow)) window->SetDatabaseContext(owner->pDatabaseContext);
  return window;
}

// The content field's children are written as a field list and read back
// into this field, which keeps its own name, place and size.
void CGroupField31::AdoptSourceDescription(CGroupField31& content) noexcept {
  CBinaryStream copy;
  if (content.WriteFieldList(copy)) {
    copy.bSetPosition(0);
    ReadFieldList(copy);
  }
  if (CXError* pending = pTakePendingError()) pending->Release();
  independentContext = content.independentContext;
  optionWordA = content.optionWordA;
  adoptedName = content.pszGetName() ? content.pszGetName() : u"";
  if (!pAppearance || !content.pAppearance) return;
  const uint32_t background = content.pAppearance->nBackColour();
  if (background != kTransparent && background != kWhite) pAppearance->SetBackColour(background);
}

bool CGroupField31::bLoadContent(CXError& error) noexcept {
  ClearFields();
  CWindow* window = pOpenSourceWindow(error);
  if (!window) return false;
  CGroupField31* content = pContentFieldOf(*window);
  if (!content) {
    RaiseControlsError(&error, kErrFieldRefused, pszGetName(), sourceName.c_str(), u"");
    window->nReleaseReference();
    return false;
  }
  AdoptSourceDescription(*content);
  // The content's fields show the popup menus of their own window; a name
  // the host window has already is kept as the load error, not shown.
  if (auto* host = dynamic_cast<CWindow*>(pWindow)) {
    window->MovePopupMenusTo(host, this);
    bTakePendingErrorInto(&error);
  }
  loadedWindow = window;
  return true;
}

void CGroupField31::CreateChildWindows() noexcept {
  auto* window = pFieldList(pWindow);
  RegisterAdoptedName();
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* child = pFieldAt(i);
    if (!child) continue;
    if (window) window->bRegisterField(child);
    if (hWnd() && !child->hWnd()) child->bCreateFieldWindow(hWnd(), true, nullptr, nullptr);
  }
  ShowPlaneChildren();
  InvalidateField(nullptr, 1);
}

// The window's current field, when it lies inside, gives way to its
// previous one; neither may name a child that goes.
void CGroupField31::ForgetInnerCurrentField() noexcept {
  auto* window = dynamic_cast<CWindow*>(pWindow);
  if (!window) return;
  if (window->pCurrentField && bContainsDeep(window->pCurrentField)) window->pCurrentField = window->pPreviousField;
  if (window->pPreviousField && bContainsDeep(window->pPreviousField)) window->pPreviousField = nullptr;
  if (window->pCurrentField && bContainsDeep(window->pCurrentField)) window->pCurrentField = nullptr;
}

void CGroupField31::RegisterAdoptedName() noexcept {
  if (auto* window = pFieldList(pWindow); window && !adoptedName.empty())
    window->bRegisterFieldAs(this, adoptedName.c_str());
}

bool CGroupField31::bCloseContent() noexcept {
  if (inlineFlag) return false;
  nAddReference();
  ForgetInnerCurrentField();
  auto* window = pFieldList(pWindow);
  const char16_t* own = pszGetName();
  if (window && !adoptedName.empty() && (!own || adoptedName != own)) window->UnregisterFieldAs(this, adoptedName.c_str());
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i)) {
      if (window) window->UnregisterField(child);
      child->DestroyOwnWindow();
    }
  ClearFields();
  if (auto* host = dynamic_cast<CWindow*>(pWindow)) host->RemovePopupMenusOf(this);
  if (loadedWindow) loadedWindow->nReleaseReference();
  loadedWindow = nullptr;
  adoptedName.clear();
  nReleaseReference();
  return true;
}

// The new content initialises: each child runs event 0 and then its
// initialisation events, and the field runs event 14.
void CGroupField31::FinishLoading() noexcept {
  nAddReference();
  for (uint32_t i = 0; i < nCount() && hWnd(); ++i)
    if (CField* child = pFieldAt(i)) {
      child->bRunEvent(0);
      child->RunEvent14();
    }
  if (hWnd()) bRunEvent(kEventRegistered);
  nReleaseReference();
}

std::u16string CGroupField31::SourceWindowName() noexcept {
  return loadedWindow ? loadedWindow->pszOpenName : sourceName;
}

// Code that asks the focus elsewhere while the event runs stops the action.
bool CGroupField31::bRunCheckedEvent(uint32_t event) noexcept {
  if (homeIdentity == 0) return true;
  FocusRequest saved;
  TakePendingFocusRequest(&saved);
  nAddReference();
  bRunEvent(event);
  const bool alive = hWnd() != 0;
  nReleaseReference();
  if (bHasPendingFocusRequest()) return false;
  PutPendingFocusRequest(saved);
  return alive;
}

bool CGroupField31::bSetSourceWindow(const CTypedValue& value) noexcept {
  CTypedValue text = value;
  CXError error;
  const bool changed = bChangeSourceWindow(TextOf(&text), error);
  if (error.bIsError()) ReportError(&error);
  return changed;
}

bool CGroupField31::bChangeSourceWindow(const std::u16string& name, CXError& error) noexcept {
  if (inlineFlag) return false;
  if (changing) {
    RaiseControlsError(&error, kErrChangeUnderWay, pszGetName());
    return false;
  }
  changing = 1;
  const bool refused = loadedWindow && !bRunCheckedEvent(kEventChanging);
  changing = 0;
  auto* host = dynamic_cast<CWindow*>(pWindow);
  const bool focusInside = host && host->pCurrentField && bContainsDeep(host->pCurrentField);
  if (refused || !bCloseContent()) return false;
  sourceName = name;
  loadError.Reset();
  const bool loaded = !name.empty() && bLoadContent(loadError);
  if (!loaded) {
    if (name.empty()) RaiseControlsError(&error, kErrEmptySourceName, pszGetName());
    else
      RaiseControlsError(&error, kErrFieldRefused, pszGetName(), sourceName.c_str(),
                         loadError.pszMessage ? loadError.pszMessage : u"");
    if (loadError.pszMessage) pszCaption = loadError.pszMessage;
    InvalidateField(nullptr, 1);
    return false;
  }
  CreateChildWindows();
  AnchorChildren();
  FinishLoading();
  // The focus that was in the old content goes into the new one.
  if (focusInside && hWnd()) bSetFocus(kReasonMovedOn, nullptr);
  changing = 1;
  const bool accepted = bRunCheckedEvent(kEventChanged);
  changing = 0;
  return accepted;
}
