#pragma once
// CCaptionRenderer: captions and cell texts with markup. An element starts
// with ESC (U+001B) and one letter: colours (F background, T text),
// positions (X, Y), font changes (P), lines, rectangles and ellipses (D, R,
// E), text boxes (C), images (B) and skipped parts (A, V, K, L). The
// renderer measures or draws such a text in a text style's area; the
// markup can also be stripped to plain text.
#include <cstdint>
#include <string>

#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/markup/DrawingCanvas.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/objectmodel/containers/LogFontRecord.h"
#include "controls/objectmodel/text/TextStyle.h"

inline constexpr char16_t kMarkupEscape = 0x1B;

class CField;
namespace markup {
struct ImageElement;
}

class CCaptionRenderer : public CDrawingCanvas {
 public:
  // Flags of Draw.
  static constexpr uint32_t kAlignBlock = 1, kClipToArea = 2;
  static constexpr int32_t kDesignResolution = 96;

  // The current style starts as a copy of the base style (or the defaults).
  CCaptionRenderer(const CTextStyle* base, const std::u16string& text) noexcept;

  // Coordinates in the markup are at 96 dots per inch, drawn at `resolution`.
  void Draw(const SPaintTarget& paint, int32_t resolution, uint32_t flags) noexcept;
  void DrawOnDC(platform::ui::Hdc dc, int32_t resolution, uint32_t flags) noexcept;
  // The size of a text rendered from the current position.
  void MeasureMarkup(const std::u16string& text, int32_t* width, int32_t* height) noexcept;
  // The colours of the last F and T elements; unchanged when there is none.
  void GetLastColours(uint32_t* background, uint32_t* text) noexcept;
  void GetColours(uint32_t* firstBackground, uint32_t* lastBackground, uint32_t* firstText,
                  uint32_t* lastText) noexcept;
  // A text that is shown no more: the images its image elements loaded by
  // name leave the image list (the program's own entries stay).
  static void ForgetImages(const std::u16string& text, MarkupImageList* images) noexcept;

  CTextStyle Style;
  int32_t nX = 0, nY = 0;
  bool bBoxFill = false;
  platform::ui::Rect rcBox{};
  bool bLayoutBox = false;
  platform::ui::Rect rcLayout{};
  bool bLineBreak = true;
  bool bWrap = false;
  // The image list image elements draw from, and the field whose image
  // loading loads the images named in the text (none: images draw nothing).
  MarkupImageList* pImages = nullptr;
  CField* pImageLoader = nullptr;

 private:
  friend void MeasureCaption(CCaptionRenderer&, platform::ui::Hwnd, int32_t*, int32_t*) noexcept;
  struct Seen {
    bool any = false;
    uint32_t first = 0, last = 0;
    void Note(uint32_t colour) noexcept;
  };

  void Render(const std::u16string& text, bool measuring) noexcept;
  void DrawTextRun(const std::u16string& run, bool measuring) noexcept;
  void DrawPiece(const std::u16string& piece, bool measuring) noexcept;
  void NewLine(int32_t height) noexcept;
  void NoteItem(int32_t height) noexcept;
  // Applies the element whose letter is at `at`; answers the position after it.
  size_t ApplyElement(const std::u16string& text, size_t at, bool measuring) noexcept;
  void ChangeFont(const std::u16string& text, size_t* at) noexcept;
  void DrawImage(const markup::ImageElement& image, bool measuring) noexcept;
  size_t TextBox(const std::u16string& text, size_t at, bool measuring) noexcept;
  int32_t nScaled(int32_t value) const noexcept;
  int32_t nLineHeight() noexcept;
  void ScanColours() noexcept;

  const std::u16string& text_;
  const CTextStyle* base_;
  SPaintTarget paint_{};
  int32_t resolution_ = kDesignResolution;
  int32_t lineStart_ = 0, tallest_ = 0, widest_ = 0;
  bool fontChanged_ = false;
  LogFontRecord savedFont_{};
  Seen backgrounds_, texts_;
  bool scanned_ = false;
};

// The markup measured on a window's device context.
void MeasureCaption(CCaptionRenderer& renderer, platform::ui::Hwnd window, int32_t* width, int32_t* height) noexcept;

// Flag of pszStripMarkup: no ESC and no image references in the output.
inline constexpr uint32_t kStripPlain = 0x1000;
// The text without its markup: runs kept, one ESC where elements stood.
std::u16string pszStripMarkup(const std::u16string& text, uint32_t flags) noexcept;
// 8-bit text in the machine's code page stripped with kStripPlain; the text
// unchanged when it does not convert.
std::string StripMarkupAnsi(const std::string& text) noexcept;
