// The stacked-header container's header image: its name and number of
// states as the language writes them, its loading, the header height it
// gives, and the state each header shows from it.
#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/tabs/ContainerPane63.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CPaneContainer29::~CPaneContainer29() {
  if (pHeaderImage) pHeaderImage->Release();
}

void CPaneContainer29::LoadHeaderImage(int32_t states) noexcept {
  nImageStates = std::clamp(states, 1, kMostImageStates);
  if (pHeaderImage) pHeaderImage->Release();
  pHeaderImage = nullptr;
  if (!ImageName.empty() && bImageNamed) LoadImageFile(ImageName.c_str(), &pHeaderImage, nullptr, nullptr);
}

// A loaded header image gives the headers its cell height.
void CPaneContainer29::UpdateLayout() noexcept {
  if (bImageNamed && pHeaderImage) {
    int32_t size[2] = {0, 0};
    pHeaderImage->GetSize(size);
    if (size[1] / nImageStates > 0) nDescHeaderHeight = size[1] / nImageStates;
  }
  nHeaderHeight = nDescHeaderHeight;
  LayoutHeaders();
  PlaceCurrentPane();
  MeasureWidestPaneImage();
  RepaintWithCurrentPane();
}

void CPaneContainer29::MeasureWidestPaneImage() noexcept {
  nWidestPaneImage = -1;
  for (int32_t i = 0; i < nPaneCount; ++i) {
    const CPane* pane = pPaneAt(i);
    if (!pane || !pane->pLoadedImage) continue;
    int32_t size[2] = {0, 0};
    pane->pLoadedImage->GetSize(size);
    nWidestPaneImage = std::max(nWidestPaneImage, size[0]);
  }
}

int32_t CPaneContainer29::HeaderState(int32_t index) noexcept {
  enum : int32_t { kNormal = 1, kCurrent = 2, kGrayedHeader = 3, kFocused = 4, kHot = 5 };
  const int32_t states = nImageStates;
  if (states <= 1) return kNormal;
  int32_t state = kNormal;
  const CPane* pane = pPaneAt(index);
  const bool current = index == nCurrentPane;
  if (current) state = hWnd() && ui::GetFocus() == hWnd() && states > 3 ? kFocused : kCurrent;
  const bool grayed = (pane && pane->nState == kGreyed) || bIsGrayed();
  if (grayed && states >= 3) state = kGrayedHeader;
  if (!current && !grayed && pane && pane->nState == kActive && bIsEnabled() && index == nHotHeader &&
      states == kMostImageStates)
    state = kHot;
  return state;
}

// The states are stacked from the top of the image.
bool CPaneContainer29::bDrawHeaderImage(ui::Hdc dc, const ui::Rect& target, int32_t index) noexcept {
  if (!pHeaderImage) return false;
  int32_t size[2] = {0, 0};
  pHeaderImage->GetSize(size);
  const int32_t cell = size[1] / nImageStates;
  if (size[0] <= 0 || cell <= 0) return false;
  const int32_t state = HeaderState(index);
  const ui::Rect source{0, (state - 1) * cell, size[0], state * cell};
  pHeaderImage->SetSourceRect(&source);
  pHeaderImage->SetDestRect(&target);
  return pHeaderImage->bDraw(dc);
}

ILanguageObject* CPaneContainer29::SetProperty52(CTypedValue* value) noexcept {
  ImageName = TextOf(value);
  bImageNamed = ImageName.empty() ? 0 : 1;
  LoadHeaderImage(nImageStates);
  if (hWnd()) UpdateLayout();
  return this;
}

ILanguageObject* CPaneContainer29::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(ImageName.c_str());
  return this;
}

// The image is not loaded again.
ILanguageObject* CPaneContainer29::SetProperty53(CTypedValue* value) noexcept {
  nImageStates = std::clamp(IntOf(value), 1, kMostImageStates);
  return this;
}

ILanguageObject* CPaneContainer29::GetProperty53(CTypedValue* out) noexcept {
  out->SetInt32(nImageStates);
  return this;
}
