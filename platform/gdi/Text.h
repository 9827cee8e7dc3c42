#pragma once
// Fonts and text on a device context. Text is not touched by ROP2; in OPAQUE
// background mode each character cell (advance x tmHeight) is filled with
// the background colour first, with ETO_OPAQUE the given rectangle.
//
//   CreateFontIndirectW / GetTextMetricsW / GetTextFaceW   CreateFont, TextMetrics, TextFace
//   GetTextExtentPoint32W / GetTextExtentExPointW          TextExtent, TextExtentFit
//   TextOutW / ExtTextOutW / DrawTextW                     TextOut, ExtTextOut, DrawText
//   EnumFontFamiliesW                                      EnumFontFamilies
#include <cstdint>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::gdi {

// SetTextAlign.
inline constexpr uint32_t TA_NOUPDATECP = 0;
inline constexpr uint32_t TA_UPDATECP = 1;
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

// ExtTextOutW options.
inline constexpr uint32_t ETO_OPAQUE = 0x0002;
inline constexpr uint32_t ETO_CLIPPED = 0x0004;

// DrawTextW formats.
inline constexpr uint32_t DT_TOP = 0x00000000;
inline constexpr uint32_t DT_LEFT = 0x00000000;
inline constexpr uint32_t DT_CENTER = 0x00000001;
inline constexpr uint32_t DT_RIGHT = 0x00000002;
inline constexpr uint32_t DT_VCENTER = 0x00000004;
inline constexpr uint32_t DT_BOTTOM = 0x00000008;
inline constexpr uint32_t DT_WORDBREAK = 0x00000010;
inline constexpr uint32_t DT_SINGLELINE = 0x00000020;
inline constexpr uint32_t DT_EXPANDTABS = 0x00000040;
inline constexpr uint32_t DT_TABSTOP = 0x00000080;
inline constexpr uint32_t DT_NOCLIP = 0x00000100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x00000200;
inline constexpr uint32_t DT_CALCRECT = 0x00000400;
inline constexpr uint32_t DT_NOPREFIX = 0x00000800;
inline constexpr uint32_t DT_INTERNAL = 0x00001000;
inline constexpr uint32_t DT_EDITCONTROL = 0x00002000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x00008000;

// EnumFontFamiliesW's font types.
inline constexpr uint32_t TRUETYPE_FONTTYPE = 0x0004;
using FontFamilyProc = int32_t (*)(const LogFont* font, const TextMetric* metrics, uint32_t fontType, int32_t lParam);

KP_PLATFORM_API Hgdi CreateFont(const LogFont& font) noexcept;
KP_PLATFORM_API bool TextMetrics(Hdc dc, TextMetric* metrics) noexcept;
// The face name the selected font asked for ("Tahoma", whatever stands in).
KP_PLATFORM_API int32_t TextFace(Hdc dc, int32_t size, char16_t* buffer) noexcept;
KP_PLATFORM_API bool TextExtent(Hdc dc, const char16_t* text, int32_t count, Size* size) noexcept;
// How many characters fit in maxExtent (fit), the extent after each
// character (extents), and the whole size.
KP_PLATFORM_API bool TextExtentFit(Hdc dc, const char16_t* text, int32_t count, int32_t maxExtent, int32_t* fit,
                                   int32_t* extents, Size* size) noexcept;
KP_PLATFORM_API bool TextOut(Hdc dc, int32_t x, int32_t y, const char16_t* text, int32_t count) noexcept;
// `advances` (may be null) gives each character's advance.
KP_PLATFORM_API bool ExtTextOut(Hdc dc, int32_t x, int32_t y, uint32_t options, const Rect* rect,
                                const char16_t* text, int32_t count, const int32_t* advances) noexcept;
// count -1: up to the terminator. Answers the height of the text (0 on
// error); DT_CALCRECT only measures, setting rect's right and bottom.
KP_PLATFORM_API int32_t DrawText(Hdc dc, const char16_t* text, int32_t count, Rect* rect, uint32_t format) noexcept;
// The device's faces (one call each, or only `family`); answers the last
// result of the procedure.
KP_PLATFORM_API int32_t EnumFontFamilies(Hdc dc, const char16_t* family, FontFamilyProc procedure,
                                         int32_t lParam) noexcept;

}  // namespace platform::gdi
