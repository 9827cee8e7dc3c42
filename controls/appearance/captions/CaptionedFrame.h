#pragma once
// CCaptionedFrame: a frame style that also carries a caption drawn with its
// own text style (above, below, beside, inside or on the border of the
// content), with margins and an outer rectangle, and its record in
// descriptions: the frame style record, then the caption part.
#include <cstdint>
#include <string>

#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/text/TextStyle.h"

class CCaptionedFrame : public CFrameStyle {
 public:
  // Caption positions.
  enum Position : int32_t { kAbove = 0, kBeside = 1, kOnBorder = 2, kInside = 3, kInsideMargins = 4 };
  static constexpr int32_t kVersionWritten = 604;
  static constexpr int32_t kOldestVersion = 601;
  static constexpr int32_t kNewestVersion = 701;
  static constexpr int32_t kVersionWidth = 602;
  static constexpr int32_t kVersionLineHeight = 603;
  static constexpr int32_t kVersionExtension = 604;

  CCaptionedFrame() noexcept : CFrameStyle(kBackgroundOnly) {}

  static constexpr int32_t kGroupBoxGap = 2;

  // Stores the outer rectangle and lays the caption out in it.
  void SetOuterRect(const platform::ui::Rect& outer) noexcept {
    rcOuter = outer;
    LayoutCaption();
  }
  void GetOuterRect(platform::ui::Rect* out) const noexcept { *out = rcOuter; }

  // The content rectangle (the frame's own) and the caption's text area
  // (its style's area) inside the outer rectangle.
  void LayoutCaption() noexcept;
  // The frame's inner rectangle less the margins and the caption's room.
  void GetInnerRect(const platform::ui::Rect& rect, platform::ui::Rect* out) noexcept;
  void GetOwnInnerRect(platform::ui::Rect* out) noexcept { GetInnerRect(rcOuter, out); }
  // The caption font's line height on the desktop; 0 without caption.
  void UpdateCaptionHeight() noexcept;
  int32_t nCaptionHeight() noexcept;
  void MeasureCaptionText(platform::ui::Hdc dc, const std::u16string& text, int32_t* width, int32_t* height) noexcept;
  void MeasureCaption(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept;
  virtual void DrawWithCaption(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept;

  // The frame style's copy, then the caption's settings, margins and layout.
  void CopyFrom(const CCaptionedFrame& other) noexcept;

  bool bWrite(CBinaryStream& stream) const noexcept;
  // The frame style record, then the caption part; a first word outside
  // 602-701 is the caption flag of a record of version 601.
  void Read(CBinaryStream& stream) noexcept;

  uint32_t bCaption = 1;
  CTextStyle CaptionStyle;
  int32_t nCaptionPosition = 0;
  int32_t nCaptionWidth = 0;
  int32_t nMarginLeft = 0, nMarginTop = 0, nMarginRight = 0, nMarginBottom = 0;
  int32_t nCaptionLineHeight = -1;
  int32_t nCaptionLines = 1;
  platform::ui::Rect rcOuter{};
  uint32_t bExclusion = 0;
  int32_t nCaptionGap = 0;
  int32_t nCaptionTextWidth = 0;

 protected:
  // How the drawing treats the caption: a line-limited caption paints no
  // band for shape 25 and keeps its background over an image frame.
  enum CaptionForm : int32_t { kPlainCaption = 0, kLineLimitedCaption = 1 };
  // The line count; a new one lays the caption out again.
  void SetCaptionLines(int32_t lines) noexcept;
  // Places the caption text and keeps its width.
  void PlaceCaption(const SPaintTarget& paint, const std::u16string& text) noexcept;
  // The frame and the caption once measured.
  void DrawMeasured(const SPaintTarget& paint, const std::u16string& text, bool disabled, CaptionForm form) noexcept;

 private:
  int32_t nMeasuredLineHeight() noexcept;
  void AdjustForCaption(platform::ui::Rect* rect) noexcept;
  void LayoutAroundLine() noexcept;
  void FillOuterPart(const SPaintTarget& paint, const platform::ui::Rect& part) const noexcept;
  void DrawCaptionText(const SPaintTarget& paint, const std::u16string& text, bool disabled,
                       bool imageClearsBackground) noexcept;
};

// The lines of a caption text: one more than its "\r\n".
int32_t nCaptionTextLines(const std::u16string& text) noexcept;

// CLineLimitedCaptionFrame: a captioned frame whose caption shows at most
// a given number of lines (none below 0), measured again at every drawing.
class CLineLimitedCaptionFrame : public CCaptionedFrame {
 public:
  void DrawWithCaption(const SPaintTarget& paint, const std::u16string& text, bool disabled) noexcept override;

  int32_t nLineLimit = 1;
};
