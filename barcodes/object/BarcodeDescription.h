/*
 * Passive storage behind virtual accessors. A caller fills the record through the setters and
 * passes it as an untyped pointer to the barcode's InitFromDescription, which reads it. Values are
 * stored unchecked, and no lock guards them, so filling and reading must not overlap between
 * threads.
 */
#pragma once
// The parameter record that gate callers (the report engine, the PCL
// output) fill and a barcode object initialises from: colours, type, text,
// rectangle, options, matrix size, ratio, error-correction level, row height
// and width, content kind.
#include <cstdint>
#include <string>

// The accessors are virtual and the record travels as a void pointer, so separately built callers
// depend on the declaration order: inserting or moving a virtual method shifts the table slots
// after it.
class CBarcodeDescription {
 public:
  virtual ~CBarcodeDescription() = default;
  virtual int32_t nVersion() const noexcept { return 3; }
  virtual uint32_t GetForeColor() const noexcept { return m_foreColour; }
  virtual void SetForeColor(uint32_t colour) noexcept { m_foreColour = colour; }
  virtual uint32_t GetBackColor() const noexcept { return m_backColour; }
  virtual void SetBackColor(uint32_t colour) noexcept { m_backColour = colour; }
  virtual int32_t GetType() const noexcept { return m_type; }
  virtual void SetType(int32_t type) noexcept { m_type = type; }
  // Points into the record's own string: the pointer is good until the next SetText or the
  // record's destruction.
  virtual const char16_t* GetText() const noexcept { return m_text.c_str(); }
  // Copies the text, so the caller's buffer may go away afterwards; null is stored as an empty
  // text, which keeps GetText from returning null.
  virtual void SetText(const char16_t* text) noexcept { m_text = text ? text : u""; }
  virtual const int32_t* GetRect() const noexcept { return m_rect; }
  // Takes two corners, not a width and height: 10, 20, 110, 70 describes an area 100 wide and 50
  // high. Nothing reorders a right that is less than left.
  virtual void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
    m_rect[0] = left, m_rect[1] = top, m_rect[2] = right, m_rect[3] = bottom;
  }
  virtual uint32_t GetOptions() const noexcept { return m_options; }
  virtual void SetOptions(uint32_t options) noexcept { m_options = options; }
  virtual int32_t GetRows() const noexcept { return m_rows; }
  virtual void SetRows(int32_t rows) noexcept { m_rows = rows; }
  virtual int32_t GetColumns() const noexcept { return m_columns; }
  virtual void SetColumns(int32_t columns) noexcept { m_columns = columns; }
  virtual double GetRatio() const noexcept { return m_ratio; }
  virtual void SetRatio(double ratio) noexcept { m_ratio = ratio; }
  virtual int32_t GetErrorCorrectionLevel() const noexcept { return m_errorCorrectionLevel; }
  virtual void SetErrorCorrectionLevel(int32_t level) noexcept { m_errorCorrectionLevel = level; }
  virtual double GetRowHeight() const noexcept { return m_rowHeight; }
  virtual void SetRowHeight(double height) noexcept { m_rowHeight = height; }
  virtual int32_t GetRowWidth() const noexcept { return m_rowWidth; }
  virtual void SetRowWidth(int32_t width) noexcept { m_rowWidth = width; }
  virtual int32_t GetContentKind() const noexcept { return m_contentKind; }
  virtual void SetContentKind(int32_t kind) noexcept { m_contentKind = kind; }

 private:
  uint32_t m_foreColour = 0;
  // White, whichever way round the red and blue bytes are read.
  uint32_t m_backColour = 0xFFFFFF;
  int32_t m_type = 0;
  std::u16string m_text;
  int32_t m_rect[4] = {};
  uint32_t m_options = 0;
  int32_t m_rows = 0, m_columns = 0;
  double m_ratio = 0.0;
  // An untouched record reports -1, the starting value of CBarcode's own level too, so it differs
  // from an explicit 0.
  int32_t m_errorCorrectionLevel = -1;
  double m_rowHeight = 0.0;
  int32_t m_rowWidth = 0;
  int32_t m_contentKind = 0;
};
