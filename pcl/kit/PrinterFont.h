#pragma once
// A font of the printer itself, for text that the printer draws: its size
// in points, bold, italic and underline, and the face name it answers (code
// page 1252; empty when none).
#include <cstdint>
#include <string>

class CPrinterFont {
 public:
  CPrinterFont(uint32_t face, uint8_t points, bool bold, bool italic, bool underline, uint32_t symbolSet,
               uint32_t pitch, uint32_t xResolution, uint32_t yResolution) noexcept
      : m_points(points), m_bold(bold), m_italic(italic), m_underline(underline) {
    (void)face, (void)symbolSet, (void)pitch, (void)xResolution, (void)yResolution;
  }
  virtual ~CPrinterFont() = default;
  virtual const char* pszName() const noexcept { return ""; }

  uint8_t nPoints() const noexcept { return m_points; }
  bool bBold() const noexcept { return m_bold; }
  bool bItalic() const noexcept { return m_italic; }
  bool bUnderline() const noexcept { return m_underline; }

 private:
  uint8_t m_points;
  bool m_bold;
  bool m_italic;
  bool m_underline;
};

// The component's printer font: the kit's, with the face name of the
// caller's style.
class CPclPrinterFont final : public CPrinterFont {
 public:
  CPclPrinterFont(std::string face1252, uint8_t points, bool bold, bool italic, bool underline) noexcept
      : CPrinterFont(0, points, bold, italic, underline, 7, 1, 300, 300), m_face(std::move(face1252)) {}
  const char* pszName() const noexcept override { return m_face.c_str(); }

 private:
  std::string m_face;
};
