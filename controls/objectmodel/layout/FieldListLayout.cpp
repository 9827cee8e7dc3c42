// Anchoring of a window's fields after its owner changed size.
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/layout/DeferredLayout.h"

namespace ui = platform::ui;

void CWindowFieldList::GetGrowth(int32_t* dx, int32_t* dy) noexcept {
  CField* owner = pOwnerField();
  *dx = owner ? Saturated(int64_t(owner->nWidth) - owner->nBaseWidth) : 0;
  *dy = owner ? Saturated(int64_t(owner->nHeight) - owner->nBaseHeight) : 0;
}

void CWindowFieldList::ApplyAnchors(ui::DeferredPositions* batch, ui::Hwnd parent, int32_t dx, int32_t dy,
                                    CDeferredLayout* areas) noexcept {
  std::vector<CField*> fields;
  for (uint32_t i = 0; i < nCount(); ++i) fields.push_back(pFieldAt(i));
  for (CField* field : fields) field->nAddReference();
  // A scrolling pane places its fields' windows by its scroll origin (or
  // parks them): their logical places are not their windows'.
  if (!bIsScrollingPane())
    for (CField* field : fields) field->RecordPosition();
  for (CField* field : fields)
    if (field->nAnchorFlags() && field->hWnd()) field->AnchorToParent(batch, parent, dx, dy, areas);
  for (CField* field : fields) field->nReleaseReference();
}

void CWindowFieldList::ResizeFields(ui::Hwnd parent, int32_t dx, int32_t dy, bool deferred) noexcept {
  CDeferredLayout areas;
  ui::DeferredPositions batch = deferred ? ui::BeginDeferredPositions(int32_t(nCount())) : 0;
  ApplyAnchors(deferred ? &batch : nullptr, parent, dx, dy, &areas);
  if (batch) ui::EndDeferredPositions(batch);
  RefreshOrderAndOverlaps(false);
  areas.Apply();
  FollowNewLayout();
}

// Each field with a window follows its new place and size.
void CWindowFieldList::FollowNewLayout() noexcept {
  std::vector<CField*> fields;
  for (uint32_t i = 0; i < nCount(); ++i)
    if (pFieldAt(i)->hWnd()) fields.push_back(pFieldAt(i));
  for (CField* field : fields) field->nAddReference();
  for (CField* field : fields)
    if (field->hWnd()) field->UpdateLayoutFromParent();
  for (CField* field : fields) field->nReleaseReference();
}
