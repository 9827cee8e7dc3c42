#pragma once
// The font object of the component: a font description (LOGFONT, text
// colour, zoom) whose handle surfaces select to draw and measure text.
// Counted plainly (one drawing thread); entries keep their places.
#include <cstdint>
#include <string>

#include "common/component/DrawingFontInterface.h"
#include "platform/gdi/Records.h"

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
  int32_t GetTextMetrics(platform::gdi::TextMetric* out, ISurface* surface) noexcept override;
  const char16_t* GetFaceName() noexcept override;
  void SetValue(int32_t value) noexcept override { m_value = value; }
  void GetCharInfo(ISurface* surface, uint32_t character, int32_t mode, CharInfo* out) noexcept override;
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
