#pragma once
// CShapeField: the field of control type 20 that draws one shape in its
// rectangle: a line, an arrow line with a label along it, a 2-pixel bar, a
// plain or rounded rectangle or an ellipse. It paints on the device context
// the field base hands it, never takes the focus, and shows its whole shape
// to the language as one text of nine numbers.
#include <cstdint>
#include <string>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/text/StyleFont.h"
#include "platform/ui/Types.h"

class CStyleDesc;

class CShapeField : public CField {
 public:
  static constexpr uint32_t kControlType = 20;
  enum ShapeKind : int32_t { kLine = 0, kArrowLine = 1, kBar = 2, kRectangle = 3, kEllipse = 4 };
  static constexpr int32_t kValueCount = 8;
  static constexpr int32_t kWrittenVersion = 1200, kOldestVersion = 1199, kNewestVersion = 1300;
  // Arrow heads by value 6.
  static constexpr int32_t kHeadAtFirst = 0, kHeadAtSecond = 1, kHeadsAtBoth = 2;
  static constexpr int32_t kBarbLength = 10, kRoundCorner = 12;
  // Line widths are drawn at most this wide.
  static constexpr int32_t kWidestPen = 100;

  CShapeField() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameShape; }
  // The field's own font is its caption style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  MadeAppearance CreateAppearance() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  bool bCanTakeFocus() noexcept override { return false; }
  // The shape covers only what it draws: what lies behind shows around it.
  bool bIsTransparent() noexcept override { return true; }
  void PaintAppearance(platform::ui::Hdc) noexcept override {}
  void PaintCaption(platform::ui::Hdc) noexcept override {}
  void PaintContent(platform::ui::Hdc dc) noexcept override { Paint(dc); }
  void ResizeTo(int32_t width, int32_t height) noexcept override;
  std::u16string KindText() noexcept override { return GetBaseCaption(); }
  void SetKindText(const std::u16string& text) noexcept override { SetBaseCaption(text); }
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;

  void SetBaseCaption(const std::u16string& text) noexcept;
  std::u16string GetBaseCaption() noexcept { return pszCaption; }
  // The appearance's frame is drawn as a shape of its own (a wide rounded
  // frame, or an image frame filling the interior).
  bool bFrameIsShaped() noexcept;

  // The kind followed by the eight values, all "%d" and comma-separated.
  std::u16string VisitValueText() const noexcept;
  // Kind and values from such a text; a missing number gives 0.
  void AssignValueText(const std::u16string& text) noexcept;
  // Value index + 1 (index 0..7) takes n.
  void SetValueAt(int32_t index, int32_t n) noexcept;
  // Lines keep following the edge the field's size moved.
  void OnResized(int32_t dx, int32_t dy) noexcept;

  void Paint(platform::ui::Hdc dc) noexcept;
  // The shape drawn with its points moved by (dx, dy).
  void PaintAtOffset(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept;
  // The angle of a label along the line from (a, b) to (c, d), in tenths
  // of a degree counter-clockwise, 0 to 3599.
  static int32_t nLabelEscapement(int32_t a, int32_t b, int32_t c, int32_t d) noexcept;

  int32_t nKind = kBar;
  int32_t nValues[kValueCount] = {};
  int32_t nOption = 1;

 private:
  void Repaint() noexcept;
  int32_t nPenWidth() const noexcept;
  uint32_t nLineColour() noexcept;
  void DrawSegment(platform::ui::Hdc dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) noexcept;
  uint32_t nFillColour() noexcept;
  void DrawLine(platform::ui::Hdc dc) noexcept;
  void DrawArrowLine(platform::ui::Hdc dc) noexcept;
  void DrawArrowHead(platform::ui::Hdc dc, int32_t a, int32_t b, int32_t c, int32_t d) noexcept;
  void DrawLineLabel(platform::ui::Hdc dc, const std::u16string& text, int32_t a, int32_t b, int32_t c,
                     int32_t d) noexcept;
  void DrawBar(platform::ui::Hdc dc, bool vertical) noexcept;
  void DrawRectangleOrEllipse(platform::ui::Hdc dc) noexcept;

  CStyleDesc* style_ = nullptr;  // the appearance's description
  CStyleFont captionFont_;
};

// Installs the creator of type 20 in the control factory.
void InstallShapeFieldKind() noexcept;
