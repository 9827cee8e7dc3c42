#pragma once
// The measuring and drawing of texts in a text style: its font made through
// the font cache, its format flags, the placement of a text in the style's
// area, its colours, the effect copies drawn around the text, the embossed
// look of disabled texts and the texts of rotated fonts.
#include <cstdint>
#include <string>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/fonts/FieldFont.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "platform/gdi/Geometry.h"

class CField;

class CTextPainter {
 public:
  static constexpr uint32_t kUtf8CodePage = 65001;
  // Flag bit 0 of the measuring operations: wrap to the width.
  static constexpr uint32_t kWrap = 1;

  explicit CTextPainter(CTextStyle& style) noexcept;

  uint32_t nDrawTextFormat() const noexcept;
  bool bNeedsDrawText(const std::u16string& text) const noexcept;
  // The style's code page; else 65001 when the application's texts are
  // UTF-8; else 0.
  uint32_t nGetCodePage() const noexcept;

  // Measuring; a null device context measures on the screen's.
  void CalcRect(platform::ui::Hdc dc, const std::u16string& text, platform::ui::Rect* rect,
                uint32_t flags) noexcept;
  void MeasureText(platform::ui::Hdc dc, const std::u16string& text, uint32_t flags, int32_t maxWidth,
                   platform::gdi::Size* size) noexcept;
  // The size used for placement in the area; rotated fonts give their
  // bounding box.
  void CalcTextRect(platform::ui::Hdc dc, const std::u16string& text, int32_t* width, int32_t* height,
                    bool fit) noexcept;
  int32_t nGetLineHeight(platform::ui::Hdc dc) noexcept;
  int32_t nLineCount(platform::ui::Hdc dc, const std::u16string& text, int32_t width) noexcept;
  // The text's rectangle inside the style's area; with `unmeasured`, a text
  // aligned top-left takes the area's size without being measured.
  void PlaceText(platform::ui::Hdc dc, const std::u16string& text, platform::ui::Rect* rect, bool unmeasured) noexcept;
  void AlignTextRect(platform::ui::Rect* rect, int32_t width, int32_t height) const noexcept;

  // Drawing.
  void DrawText(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept;
  void DrawTextWithBackground(const SPaintTarget& paint, const std::u16string& text, bool disabled,
                              int32_t extraLeft, int32_t extraRight) noexcept;
  // A text holding markup is drawn by the caption renderer at the window's
  // resolution, in the rectangle, its images from the window's image list;
  // others as DrawTextInRect.
  void DrawMarkupText(const SPaintTarget& paint, const std::u16string& text, int32_t resolution,
                      platform::ui::Rect rect, bool disabled, CField* window = nullptr) noexcept;
  void DrawTextInRect(const SPaintTarget& paint, const std::u16string& text, platform::ui::Rect rect,
                      bool disabled) noexcept;
  void DrawTextInColour(const SPaintTarget& paint, const std::u16string& text, platform::ui::Rect rect,
                        uint32_t colour) noexcept;
  void DrawEffectText(const SPaintTarget& paint, const std::u16string& text, platform::ui::Rect rect) noexcept;
  void DrawDisabledText(const SPaintTarget& paint, const std::u16string& text, platform::ui::Rect rect) noexcept;
  // The effect's offset and whether it draws a second copy opposite.
  static void EffectOffset(uint32_t effect, int32_t* dx, int32_t* dy, bool* twice) noexcept;

  CFieldFont Font;

 private:
  void DrawSingleLine(const SPaintTarget& paint, const std::u16string& text, platform::ui::Rect rect) noexcept;
  int32_t nEscapement() noexcept;
  bool bArialW(const std::u16string& text) noexcept;
  void FillBackground(const SPaintTarget& paint, const platform::ui::Rect& rect) const noexcept;
  CTextStyle& style_;
};

// FillRect of the rectangle shifted by the context's offset.
void FillRectWithBrush(const SPaintTarget& paint, const platform::ui::Rect& rect, platform::gdi::Hgdi brush) noexcept;
