#include "controls/windows/functions/FieldClones.h"

#include <algorithm>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Where a clone goes: its window, the field list it joins there, and the
// window its own window goes under (0: the window's).
struct CloneTarget {
  CWindow* window = nullptr;
  CWindowFieldList* list = nullptr;
  ui::Hwnd under = 0;
};

// Without a window named, the clone joins the source's own list: on a page
// of the window, the page, under the page's window.
CloneTarget OwnTarget(CField& source, CWindow& window) noexcept {
  CWindowFieldList* own = source.pContainer;
  if (!own || own == static_cast<CWindowFieldList*>(&window)) return {&window, &window, 0};
  return {&window, own, source.hWnd() ? ui::ParentOf(source.hWnd()) : 0};
}

// The target and the clone's own name in it: the part of the new name
// before its point names a window.
CloneTarget Target(CField& source, const std::u16string& newName, std::u16string* name, CXError* error) {
  const size_t point = newName.find(u'.');
  if (point == std::u16string::npos) {
    *name = newName;
    auto* window = dynamic_cast<CWindow*>(source.pWindow);
    if (!window) RaiseControlsError(error, kErrCloneSourceMissing, source.pszGetName());
    return window ? OwnTarget(source, *window) : CloneTarget{};
  }
  const std::u16string prefix = newName.substr(0, point);
  *name = newName.substr(point + 1);
  CWindow* window = pFindWindow(prefix.c_str());
  if (!window) RaiseControlsError(error, kErrCloneBadWindow, prefix.c_str(), source.pszGetName());
  return {window, window, 0};
}

int32_t nNextTabIndex(const CWindowFieldList& list) noexcept {
  int32_t largest = 0;
  for (uint32_t i = 0; i < list.nCount(); ++i)
    if (list.pFieldAt(i)->nTabIndex != CField::kNoTabIndex) largest = std::max(largest, list.pFieldAt(i)->nTabIndex);
  return largest + 1;
}

// The clone moved to a place in its window; its layout reference follows,
// except a splitter's, whose attached fields keep theirs.
void PlaceClone(CField& clone, int32_t x, int32_t y) noexcept {
  const int64_t dx = int64_t(x) - clone.nX, dy = int64_t(y) - clone.nY;
  clone.MoveTo(x, y);
  if (clone.nGetControlType() == CSavedPositionField28::kControlType) return;
  clone.nBaseX = Saturated(clone.nBaseX + dx);
  clone.nBaseY = Saturated(clone.nBaseY + dy);
}

// A place in the content of the list's owner (the window, a page): where
// it is shown while that content is scrolled.
void PlaceClone(CField& clone, CWindowFieldList& list, int32_t x, int32_t y) noexcept {
  int32_t scrollX = 0, scrollY = 0;
  list.GetScrollOrigin(&scrollX, &scrollY);
  PlaceClone(clone, Saturated(int64_t(x) - scrollX), Saturated(int64_t(y) - scrollY));
}

// The source's description read into a new field of the list, unnamed.
CField* pCopyOf(CField& source, CWindowFieldList& list) noexcept {
  CBinaryStream description;
  if (!source.bWriteDescription(description) || !description.bSetPosition(0)) return nullptr;
  return list.pReadFieldEntry(description, CWindowFieldList::kEntryStopOnError | CWindowFieldList::kEntryNoRegister,
                              list.nCount());
}

}  // namespace

CField* pCloneField(const char16_t* sourceName, const char16_t* newName, int32_t x, int32_t y,
                    CXError* error) noexcept {
  CField* source = pFindFieldInCurrentWindow(sourceName);
  if (!source) {
    RaiseControlsError(error, kErrCloneSourceMissing, sourceName ? sourceName : u"");
    return nullptr;
  }
  if (!newName || !*newName) {
    RaiseControlsError(error, kErrCloneWithoutName, u"");
    return nullptr;
  }
  try {
    std::u16string name;
    const CloneTarget target = Target(*source, newName, &name, error);
    CWindow* window = target.window;
    if (!window) return nullptr;
    if (window->pFindField(name.c_str())) {
      RaiseControlsError(error, kErrCloneNameUsed, name.c_str());
      return nullptr;
    }
    CField* clone = pCopyOf(*source, *target.list);
    if (!clone) {
      bTakePendingErrorInto(error);
      return nullptr;
    }
    clone->SetName(name.c_str());
    clone->nTabIndex = clone->bTabStop ? nNextTabIndex(*target.list) : CField::kNoTabIndex;
    target.list->bRegisterField(clone);
    target.list->Rebuild();
    // Made on the window's own thread when the code runs on another one.
    if (window->hWnd()) bCreateChildFieldWindow(window, clone, false, target.under);
    if (x != kSourcePlace && y != kSourcePlace) PlaceClone(*clone, *target.list, x, y);
    else PlaceClone(*clone, source->nX, source->nY);
    clone->ResizeTo(source->nWidth, source->nHeight);
    clone->ShowField(source->bVisible != 0);
    bTakePendingErrorInto(error);
    return clone;
  } catch (...) {
    return nullptr;
  }
}

namespace {

CTableColumn* pCloneColumnHere(CTable& table, int32_t number, const std::u16string& newName, CXError* error) noexcept {
  CTableColumn* source = table.pGetColumn(number);
  if (!source) return nullptr;
  try {
    const size_t point = newName.find(u'.');
    if (point != std::u16string::npos) {
      RaiseControlsError(error, kErrCloneBadWindow, newName.substr(0, point).c_str(), source->Name().c_str());
      return nullptr;
    }
    if (table.nFindColumnIndex(newName) >= 0) {
      RaiseControlsError(error, kErrCloneNameUsed, newName.c_str());
      return nullptr;
    }
    CBinaryStream description;
    if (!source->bWriteDescription(description) || !description.bSetPosition(0)) return nullptr;
    CTableColumn* clone = table.pCreateColumn(newName, source->nStoredType());
    if (!clone) return nullptr;
    table.AppendColumn(clone);
    clone->nReleaseReference();
    // The description carries the source's name.
    clone->ReadDescription(description);
    clone->SetName(newName.c_str());
    bTakePendingErrorInto(error);
    // The copy is edited through an editor of its own kind.
    table.CreateEditors();
    table.RelayoutIfShown();
    return clone;
  } catch (...) {
    return nullptr;
  }
}

// A clone asked for on another thread is made on the table's own thread.
struct SColumnClone {
  CTable* table;
  int32_t number;
  const std::u16string* newName;
  CXError* error;
  CTableColumn* clone;
};

int32_t nCloneColumnOnTableThread(CField* field, int32_t word) noexcept {
  const uintptr_t address = uintptr_t(uint32_t(word));
  if (!LivePrivateRequests().bContains(address)) return 0;
  auto* request = reinterpret_cast<SColumnClone*>(address);
  if (field != request->table) return 0;
  request->clone = pCloneColumnHere(*request->table, request->number, *request->newName, request->error);
  return 1;
}

}  // namespace

CTableColumn* pCloneColumn(CTable& table, int32_t number, const std::u16string& newName, CXError* error) noexcept {
  if (!table.bWindowOfOtherThread()) return pCloneColumnHere(table, number, newName, error);
  static const bool registered = (RegisterFieldCall(&nCloneColumnOnTableThread), true);
  (void)registered;
  SColumnClone request{&table, number, &newName, error, nullptr};
  LivePrivateRequests().Add(&request);
  platform::ui::SendMessage(table.hWnd(), kMsgRunOnFieldThread, uint32_t(reinterpret_cast<uintptr_t>(&nCloneColumnOnTableThread)),
                            int32_t(reinterpret_cast<uintptr_t>(&request)));
  LivePrivateRequests().Remove(&request);
  return request.clone;
}
