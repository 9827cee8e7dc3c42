#pragma once
// The font object of the component: a font description (LOGFONT, text
// colour, zoom) whose handle surfaces select to draw and measure text.
// Counted plainly (one drawing thread); entries keep their places.
#include <cstdint>
#include <string>

#include "platform/gdi/Records.h"

class CDrawingSurface;

// What GetCharInfo tells of one character.
struct CharInfo {
  uint32_t character = 0;
  int32_t available = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class IDrawingFont {
 public:
  virtual int32_t AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual int32_t bSetLogFont(const platform::gdi::LogFont* font) noexcept = 0;
  virtual void GetLogFont(platform::gdi::LogFont* out) noexcept = 0;
  virtual void SetColour(uint32_t colour) noexcept = 0;
  virtual void GetColour(uint32_t* out) noexcept = 0;
  // Measured on the surface's target, or on the screen without a surface.
  virtual int32_t GetTextMetrics(platform::gdi::TextMetric* out, CDrawingSurface* surface) noexcept = 0;
  virtual uintptr_t Zero7() noexcept { return 0; }
  virtual const char16_t* GetFaceName() noexcept = 0;
  virtual void SetValue(int32_t value) noexcept = 0;
  virtual uintptr_t Zero10() noexcept { return 0; }
  // Whether the font has the character; with mode 800000 also its size.
  virtual void GetCharInfo(CDrawingSurface* surface, uint32_t character, int32_t mode, CharInfo* out) noexcept = 0;
  virtual uintptr_t Zero12() noexcept { return 0; }
  virtual uintptr_t Zero13() noexcept { return 0; }
  virtual uintptr_t Zero14() noexcept { return 0; }
  virtual uintptr_t Zero15() noexcept { return 0; }
  virtual void SetZoom(double zoom) noexcept = 0;
  virtual double dGetZoom() noexcept = 0;  // the zoom when above 0, else dDefaultZoom
  virtual uintptr_t Zero18() noexcept { return 0; }
  virtual void DestroyAndFree() noexcept = 0;
  virtual void BeforeLogFont() noexcept {}
  virtual double dDefaultZoom() noexcept { return 1.0; }

 protected:
  ~IDrawingFont() = default;
};

class CDrawingFont final : public IDrawingFont {
 public:
  // Black text, no font yet, with the creator's reference; null when
  // memory is short.
  static CDrawingFont* pCreate() noexcept;

  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override;
  int32_t bSetLogFont(const platform::gdi::LogFont* font) noexcept override;
  void GetLogFont(platform::gdi::LogFont* out) noexcept override;
  void SetColour(uint32_t colour) noexcept override { m_colour = colour; }
  void GetColour(uint32_t* out) noexcept override;
  int32_t GetTextMetrics(platform::gdi::TextMetric* out, CDrawingSurface* surface) noexcept override;
  const char16_t* GetFaceName() noexcept override;
  void SetValue(int32_t value) noexcept override { m_value = value; }
  void GetCharInfo(CDrawingSurface* surface, uint32_t character, int32_t mode, CharInfo* out) noexcept override;
  void SetZoom(double zoom) noexcept override { m_zoom = zoom; }
  double dGetZoom() noexcept override { return m_zoom > 0 ? m_zoom : dDefaultZoom(); }
  void DestroyAndFree() noexcept override { delete this; }

  // The handle of the font at its zoom (0: no font set or none made).
  platform::gdi::Hgdi hFont() const noexcept { return m_handle; }
  // How many times the platform was asked for the face name.
  int32_t nFaceQueries() const noexcept { return m_faceQueries; }

 private:
  CDrawingFont() noexcept = default;
  ~CDrawingFont();
  // The handle made again from the description at the zoom percent.
  bool bMakeHandle() noexcept;

  int32_t m_references = 1;
  uint32_t m_colour = 0;
  int32_t m_value = 0;
  double m_zoom = 0;
  bool m_hasFont = false;
  platform::gdi::LogFont m_font{};
  int32_t m_zoomPercent = 100;
  platform::gdi::Hgdi m_handle = 0;
  std::u16string m_faceName;
  bool m_faceValid = false;
  int32_t m_faceQueries = 0;
};
