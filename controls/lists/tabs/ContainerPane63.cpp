// The page of the stacked-header container: its description part, read
// to the end its size gives, and its pane window made at its content
// rectangle with the windows of its fields.
#include "controls/lists/tabs/ContainerPane63.h"

#include <algorithm>
#include <new>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/tabs/PaneContainer.h"
#include "controls/lists/tabs/PaneWindow.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CContainerPane63::CContainerPane63(CPaneContainer* owner, int32_t index) noexcept : CPane(owner, index) {
  pPaneWindow = new (std::nothrow) CPaneWindow(owner, this);
}

bool CContainerPane63::bWriteDescription(CBinaryStream& stream, bool withFields) noexcept {
  bool ok = stream.WriteInt32(kWrittenVersion);
  const uint32_t sizeAt = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  ok = bWriteDescText(stream, Caption) && bWriteDescText(stream, ImageName) && ok;
  ok = stream.WriteInt32(uint32_t(nInitialState)) && bWriteDescText(stream, Text) && ok;
  ok = stream.WriteInt32(uint32_t(bInitialVisibility)) && ok;
  ok = (withFields ? WriteFieldList(stream) : stream.WriteInt32(0)) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(sizeAt) && stream.WriteInt32(end - sizeAt) && stream.bSetPosition(end);
}

// The version word is read and ignored; the size protects the next page.
void CContainerPane63::ReadDescription(CBinaryStream& stream) noexcept {
  stream.ReadInt32();
  const uint32_t sizeAt = stream.nPosition();
  const uint32_t size = stream.ReadInt32();
  bReadDescText(stream, Caption);
  bReadDescText(stream, ImageName);
  nInitialState = ReadInt(stream);
  bReadDescText(stream, Text);
  bInitialVisibility = ReadInt(stream) != 0 ? 1 : 0;
  if (stream.bReadPastEnd()) return;
  if (!ReadFieldList(stream)) return;
  if (size) EndRecord(stream, sizeAt, size);
}

// The room the page's fields take, with a margin of 4; fields of type 22
// do not count.
ui::Point CContainerPane63::ContentSize() noexcept {
  constexpr int32_t kMargin = 4;
  int64_t right = 0, bottom = 0;
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* field = pFieldAt(i);
    if (!field || field->nGetControlType() == kFixedFieldType) continue;
    const ui::Rect described = field->DescribedRect();
    right = std::max<int64_t>(right, described.right);
    bottom = std::max<int64_t>(bottom, described.bottom);
  }
  return {Saturated(right + kMargin), Saturated(bottom + kMargin)};
}

bool CContainerPane63::bCreatePaneWindow(ui::Hwnd parent, const ui::Rect& rect) noexcept {
  nState = nInitialState;
  bShown = bInitialVisibility;
  if (!pLoadedImage) LoadImage();
  if (!pPaneWindow) return false;
  pPaneWindow->nCreateWindow(u"", ui::WS_CHILD | ui::WS_CLIPSIBLINGS | ui::WS_CLIPCHILDREN, rect.left, rect.top,
                             rect.right, rect.bottom, parent, 0, ControlsModuleHandle());
  if (!pPaneWindow->hWnd()) return false;
  const ui::Point content = ContentSize();
  pPaneWindow->SetContentSize(content.x, content.y);
  rcPane = rect;
  for (uint32_t i = 0; i < nCount(); ++i) {
    CField* field = pFieldAt(i);
    if (field && !field->hWnd() && !field->bCreateFieldWindow(pPaneWindow->hWnd(), field->bIsShown(), nullptr, nullptr))
      return false;
  }
  StackFieldWindows();
  return true;
}

// The last field in tab order goes first, each next one just below the one
// before, so the first in tab order ends at the bottom; then the fields
// that stay in front are brought to the top, in tab order.
void CContainerPane63::StackFieldWindows() noexcept {
  constexpr uint32_t kZOrderOnly = ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE;
  std::vector<CField*> order;
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* field = pFieldAt(i); field && field->hWnd()) order.push_back(field);
  std::stable_sort(order.begin(), order.end(),
                   [](const CField* a, const CField* b) { return uint32_t(a->nTabIndex) < uint32_t(b->nTabIndex); });
  ui::Hwnd below = ui::Hwnd(ui::HWND_BOTTOM);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ui::SetWindowPosition((*it)->hWnd(), below, 0, 0, 0, 0, kZOrderOnly);
    below = (*it)->hWnd();
  }
  for (CField* field : order)
    if (field->bIsAlwaysInFront()) ui::SetWindowPosition(field->hWnd(), ui::Hwnd(ui::HWND_TOP), 0, 0, 0, 0, kZOrderOnly);
}

void CContainerPane63::SetPaneRect(const ui::Rect& rect) noexcept {
  PlacePaneWindow(rect);
  if (pPaneWindow) pPaneWindow->UpdateScrollBars();
}

ILanguageObject* CContainerPane63::SetProperty5(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  if (bTakeCaptionMarkup(text)) return this;
  Caption = text;
  if (pOwner && pOwner->hWnd()) pOwner->LayoutPaneStrip();
  return this;
}

ILanguageObject* CContainerPane63::GetProperty5(CTypedValue* out) noexcept {
  out->SetString(Caption.c_str());
  return this;
}
