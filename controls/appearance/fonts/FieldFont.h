#pragma once
// CFieldFont: the font of a field, a text style or an appearance
// description. It keeps the font as designed (at 96 dots per inch), makes
// its handle for the resolution and zoom it is drawn at through the
// process-wide font cache, so that equal fonts share one handle, and is
// written into descriptions as a fixed record.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Records.h"

class CBinaryStream;
struct FontCacheEntry;

// What the owner of a font (a window or a field) tells it of the device it
// is drawn on: its dots per inch, and whether fonts must be made again
// even at the same resolution (non-zero).
class IResolutionSource {
 public:
  virtual int32_t nResolution() noexcept = 0;
  virtual int32_t nRebuildTest(int32_t argument) noexcept = 0;

 protected:
  ~IResolutionSource() = default;
};

class CFieldFont {
 public:
  enum SpecialKind : int32_t { kOrdinary = 0, kMenuFont = 2, kTooltipFont = 3 };
  static constexpr int32_t kDesignResolution = 96;
  static constexpr int32_t kNoZoom = 100;
  static constexpr uint8_t kNoCharsetOverride = 127;
  static constexpr uint8_t kSymbolCharset = 2;
  static constexpr uint32_t kFaceLength = 32;

  CFieldFont() noexcept = default;
  CFieldFont(const CFieldFont&) = delete;
  CFieldFont& operator=(const CFieldFont&) = delete;
  virtual ~CFieldFont() { Release(); }

  // 1, or 0 when no entry could be made.
  int32_t SetLogFont(const platform::gdi::LogFont* font) noexcept;
  platform::gdi::Hgdi hGetFont() noexcept;
  void GetLogFont(platform::gdi::LogFont* out) noexcept;
  // The font at the device's resolution, the zoom taken out.
  void GetDeviceLogFont(platform::gdi::LogFont* out) noexcept;
  void CopyFrom(const CFieldFont& other) noexcept;
  bool bEquals(CFieldFont& other) noexcept;
  void Release() noexcept;
  void SetResolution(int32_t resolution, int32_t zoom) noexcept;
  // Takes the source's resolution (96 without source) and makes the font
  // again when it, the source's rebuild test or the application's
  // character set asks for it; the rebuild's result, else the test's.
  int32_t SetResolutionSource(IResolutionSource* source) noexcept;

  // Handles come from a copy of this font in the character set until
  // SetLogFont or an override of 127 (none).
  void SetCharSetOverride(uint8_t charset) noexcept;

  // Setters: the design font with one field changed.
  void SetFaceName(const std::u16string& face) noexcept;
  void SetBold(bool bold) noexcept;
  void SetHeight(int32_t height) noexcept;
  void SetAngle(int32_t degrees) noexcept;
  void SetUnderline(bool on) noexcept;
  void SetItalic(bool on) noexcept;
  void SetStrikeOut(bool on) noexcept;
  void SetCharSet(uint8_t charset) noexcept;
  uint8_t nGetCharSet() noexcept;
  // 0.0 unless rotated, else the escapement in degrees.
  double dGetAngle() noexcept;
  bool bIsBold() noexcept;
  bool bIsStandardFace() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept;
  // The 28-byte prefix, the face (a string record, or the older 32 bytes
  // of 8-bit text, at most 31 characters kept), then the colour.
  void Read(CBinaryStream& stream) noexcept;

  // The creation font of an entry: zoom, then resolution applied to the
  // height; the application's character set unless symbol.
  static platform::gdi::LogFont CreationLogFont(const FontCacheEntry& entry) noexcept;
  // v * m / d rounded half away from zero; -1 outside 32 bits or for d 0.
  static int32_t nScaled(int32_t value, int32_t multiplier, int32_t divisor) noexcept;

  uint32_t nColour = 0;
  bool bRotated = false, bItalic = false;
  int32_t nSpecialKind = kOrdinary;
  int32_t nResolution = kDesignResolution;
  int32_t nZoom = kNoZoom;
  platform::gdi::Hgdi hFont = 0;
  bool bStock = true;
  FontCacheEntry* pEntry = nullptr;
  std::unique_ptr<CFieldFont> pOverride;
  IResolutionSource* pResolutionSource = nullptr;  // not owned
  bool bRebuilding = false;

 private:
  void ReleaseEntry() noexcept;
};

// The application's character set byte (127: no override).
uint8_t nApplicationCharset() noexcept;
