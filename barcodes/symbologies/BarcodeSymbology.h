#pragma once
// The root of every barcode kind: the text and its angle-bracket escapes, the
// option booleans, the target rectangle and its alignment, the human-readable
// text with its font fitting, and the frame of reading a symbol back from a
// pixel matrix. The barcode object owns one and drives it in this order:
// DecodeOptions, SetText, Encode, SetRectangle, Paint.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "barcodes/painting/BarcodeCanvas.h"
#include "barcodes/symbologies/BarcodeCodes.h"
#include "barcodes/symbologies/BarcodeOwner.h"

enum TextElementKind : int32_t {
  kElementCharacter = 0,
  kElementSpecial = 1,  // value: the negated special code
  kElementIndex = 2,    // value: a table index
};

struct TextElement {
  int32_t kind;
  int32_t value;
};

// The longest text a symbology takes (a longer one is refused, never cut).
inline constexpr size_t kMaximumTextLength = 4096;

class CBarcodeSymbology {
 public:
  explicit CBarcodeSymbology(CBarcodeOwner* owner) noexcept : m_owner(owner) {}
  virtual ~CBarcodeSymbology() = default;

  virtual bool bUsesCharacterHeight() const noexcept { return false; }
  virtual uint32_t nOptionsMask() const noexcept = 0;
  virtual bool bIsDisplayOnlyCharacter(char16_t) const noexcept { return false; }
  virtual int32_t Encode() noexcept = 0;
  virtual int32_t Paint(IBarcodeCanvas* surface, double textRatio) noexcept;
  virtual int32_t SetRectangle(const int32_t rect[4], uint32_t options) noexcept;
  virtual void GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept = 0;
  virtual int32_t GetWidth() const noexcept { return m_right - m_left; }
  virtual int32_t GetHeight() const noexcept { return m_bottom - m_top; }
  virtual int32_t ReadMatrix(std::u16string* text, const int32_t* pixels, int32_t rows, int32_t columns,
                             bool withNames) noexcept;
  // The matrix sizes a kind offers as text; empty for most.
  virtual std::u16string PossibleMatrixDimensions() const { return {}; }
  virtual double GetDefaultRatio() const noexcept { return 0.0; }
  virtual double GetDefaultRowHeight() const noexcept { return 0.0; }
  virtual int32_t CheckValue(int32_t value, std::u16string_view escape) noexcept;
  virtual int32_t FitToModuleWidth() noexcept = 0;
  virtual int32_t DrawText(IBarcodeCanvas* surface, IBarcodeFont* font, double textRatio) noexcept;
  virtual int32_t DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept = 0;

  void DecodeOptions(uint32_t options) noexcept { m_options = options; }
  int32_t SetText(std::u16string_view text) noexcept;
  bool bEncoded() const noexcept { return m_encoded; }
  int32_t nModuleWidth() const noexcept { return m_moduleWidth; }
  const std::u16string& DisplayText() const noexcept { return m_displayText; }
  const std::vector<TextElement>& Elements() const noexcept { return m_elements; }
  int32_t nLeft() const noexcept { return m_left; }
  int32_t nTop() const noexcept { return m_top; }
  int32_t nRight() const noexcept { return m_right; }
  int32_t nBottom() const noexcept { return m_bottom; }

 protected:
  bool bOption(uint32_t bit) const noexcept { return (m_options & bit) != 0; }
  bool bVertical() const noexcept { return bOption(kOptionVertical); }
  bool bReversed() const noexcept { return bOption(kOptionReversed); }
  bool bEscapes() const noexcept { return bOption(kOptionEscapes | kOptionManualCodeSets | kOptionOpenEnd); }
  bool bManualCodeSets() const noexcept { return bOption(kOptionManualCodeSets | kOptionOpenEnd); }
  // Invalid character: message 28262 quoting the character, name or value.
  int32_t RaiseCharacterError(int32_t kind, int32_t value) noexcept;
  int32_t RaiseInvalid(std::u16string_view quoted) noexcept;
  // A text element's byte in code page 1252 (specials and indexes as they
  // are); a character without one is invalid.
  int32_t CharacterToByte(uint8_t* byte, const TextElement& element) noexcept;
  // The ratio when the kind has one, the owner's or the default.
  double dRatio() const noexcept;
  double dRowHeight() const noexcept;
  int32_t TextHeight(double textRatio) const noexcept;
  // The extents along and across the bars' run.
  int32_t nAlong() const noexcept { return bVertical() ? GetHeight() : GetWidth(); }
  int32_t nAcross() const noexcept { return bVertical() ? GetWidth() : GetHeight(); }
  // Makes the text font fitted to `available` pixels along the run.
  IBarcodeFont* CreateTextFont(IBarcodeCanvas* surface, double textRatio, std::u16string_view sample,
                                int32_t available) noexcept;
  int32_t DrawHumanReadable(IBarcodeCanvas* surface, double textRatio) noexcept;
  // The drawing frame: the extents along and across the run, the text
  // height taken off the bars and the bar length that remains.
  struct BarFrame {
    int32_t along, across, textHeight, barLength;
  };
  BarFrame GetBarFrame(double textRatio) const noexcept;
  void FillBar(IBarcodeCanvas* surface, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t length,
               int32_t textHeight) noexcept;
  // Draws a text at an anchor in the foreground colour.
  void DrawTextAt(IBarcodeCanvas* surface, IBarcodeFont* font, std::u16string_view text, int32_t x, int32_t y,
                  int32_t alignmentA, int32_t alignmentB) noexcept;
  int32_t nFontEscapement() const noexcept;
  // Read-back frame: the bounds of the bars in a pixel matrix.
  struct Bounds {
    int32_t firstColumn = -1, firstRow = -1, lastColumn = -1, lastRow = -1;
    int32_t barValue = 0;
  };
  static Bounds FindBounds(const int32_t* pixels, int32_t rows, int32_t columns) noexcept;
  struct ReadImage {
    const int32_t* pixels;
    int32_t rows, columns;
    Bounds bounds;
  };
  // The read-back chain of the two-dimensional kinds, in the order
  // ReadMatrix calls them; the first non-zero code stops it. The root reads
  // no symbol: it refuses at the module size.
  virtual int32_t MeasureModule(int32_t* module, const ReadImage& image) noexcept;
  virtual int32_t DecodeModules(const ReadImage&, int32_t module) noexcept {
    m_readModule = module;
    return kBarcodeOk;
  }
  virtual int32_t CorrectErrors(const ReadImage&) noexcept { return kBarcodeOk; }
  virtual int32_t DecodeData(const ReadImage&) noexcept { return kBarcodeOk; }
  virtual int32_t FormatValues(std::u16string*, bool) noexcept { return kBarcodeOk; }

  CBarcodeOwner* m_owner;
  std::u16string m_text;
  std::u16string m_displayText;
  std::vector<TextElement> m_elements;
  std::vector<std::u16string> m_elementStrings;
  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int32_t m_moduleWidth = 0;
  int32_t m_readModule = 0;  // the module size the read-back measured
  bool m_encoded = false;
  uint32_t m_options = 0;
  std::u16string m_fontFace;

 private:
  int32_t AddEscape(std::u16string_view name) noexcept;
};

// "0x%X" of a value.
std::u16string HexText(int32_t value);
// The decimal text of a value.
std::u16string DecimalText(int64_t value);
