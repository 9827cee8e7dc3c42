#include "controls/standard/shape/ShapeField.h"

#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/utilities/ListItems.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

void InstallShapeFieldKind() noexcept { SetKindCreator(CShapeField::kControlType, nCreateFieldOfKind<CShapeField>); }

CShapeField::CShapeField() noexcept {
  // A shape never takes the focus, by click or by tab.
  bTabStop = 0;
  bTabFlag2 = 0;
}

MadeAppearance CShapeField::CreateAppearance() noexcept { return pMakeDescAppearance(&style_); }

void* CShapeField::pGetFont() noexcept { return captionFont_.pDescribe(style_ ? &style_->Frame.CaptionStyle : nullptr); }

void CShapeField::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (CStyleFont::bWrite(style_ ? &style_->Frame.CaptionStyle : nullptr, logFont, colour)) InvalidateField(nullptr, 0);
}

void CShapeField::Repaint() noexcept {
  if (hWnd()) InvalidateField(nullptr, 1);
}

void CShapeField::SetBaseCaption(const std::u16string& text) noexcept {
  pszCaption = text;
  Repaint();
}

bool CShapeField::bFrameIsShaped() noexcept { return style_ && style_->Frame.bImageFillsInterior(); }

std::u16string CShapeField::VisitValueText() const noexcept {
  std::u16string text = u"";
  const auto append = [&text](int32_t n) {
    for (char c : std::to_string(n)) text.push_back(char16_t(c));
  };
  append(nKind);
  for (int32_t value : nValues) {
    text.push_back(u',');
    append(value);
  }
  return text;
}

void CShapeField::AssignValueText(const std::u16string& text) noexcept {
  nKind = nListItemAsInt(text, 0);
  for (int32_t i = 0; i < kValueCount; ++i) nValues[i] = nListItemAsInt(text, i + 1);
  Repaint();
}

void CShapeField::SetValueAt(int32_t index, int32_t n) noexcept {
  if (index < 0 || index >= kValueCount) return;
  nValues[index] = n;
  Repaint();
}

ILanguageObject* CShapeField::SetProperty1(CTypedValue* value) noexcept {
  AssignValueText(TextOf(value));
  return this;
}

ILanguageObject* CShapeField::GetProperty1(CTypedValue* out) noexcept {
  out->SetString(VisitValueText().c_str());
  return this;
}

void CShapeField::ResizeTo(int32_t width, int32_t height) noexcept {
  const int32_t oldWidth = nWidth, oldHeight = nHeight;
  CField::ResizeTo(width, height);
  if (nWidth != oldWidth || nHeight != oldHeight) OnResized(nWidth - oldWidth, nHeight - oldHeight);
}

void CShapeField::OnResized(int32_t dx, int32_t dy) noexcept {
  Repaint();
  if ((nKind != kLine && nKind != kArrowLine) || (byPaintState & kPaintSuspended)) return;
  int32_t& x1 = nValues[0];
  int32_t& y1 = nValues[1];
  int32_t& x2 = nValues[2];
  int32_t& y2 = nValues[3];
  const bool vertical = x1 == x2;
  if (y1 == y2) x2 = Saturated(int64_t(x2) + dx);
  if (vertical) y2 = Saturated(int64_t(y2) + dy);
}
