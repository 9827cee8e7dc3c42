/*
 * Draws one line of text on the current destination and chooses the font it is drawn with. A text
 * call opens a DrawCall, then either combines the text with the destination by exclusive-or
 * through a memory bitmap, or hands it to the surface with a colour, an alpha and a font; both
 * ways end in a full refresh. The font lives in the destination's settings: the SetFontFunction
 * overloads turn a request or a description into a LogFont and store it there, and later text
 * calls pick it up. Colours left out come from the pen in the same settings.
 */
#include "drawing/functions/TextFunctions.h"

#include <algorithm>
#include <cmath>

#include "common/component/ComponentGlue.h"
#include "common/component/DrawingInterfaces.h"
#include "common/values/CTypedValue.h"
#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/DrawCall.h"
#include "drawing/functions/ShapeFunctions.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingFont.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Text.h"

using namespace platform::gdi;

namespace {

constexpr int32_t kRasterExclusiveOr = 7;
constexpr size_t kExclusiveOrLimit = 1024;
// Width and height of the area handed to the surface for plain text, counted from the text's
// point.
constexpr int32_t kTextReach = 8000;
constexpr uint32_t kSettingsHalfAlpha = 2;
constexpr uint32_t kSurfaceBits = 32;
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kAlphaQuality = 3;
constexpr char16_t kFallbackFace[] = u"System";
constexpr int32_t kNoDescriptionColour = -3;
// Destinations above this version answer their zoom factor.
constexpr int32_t kZoomingVersion = 8;
// Flags of a machine that draws fonts at double size.
constexpr uintptr_t kDoubledFontFlags = 0x8000 | 0x1000;

// The colour of a text call: the current pen's when left out (black when
// that one is transparent); system colour codes become device colours.
uint32_t TextColour(const DrawCall& call, uint32_t colour) noexcept {
  // The omitted marker has to be dealt with before the range test below, which sorts values by
  // size alone. Anything above 0xFFFFFF has bits outside the three colour bytes and goes through
  // the surface; 0x00FF00, for example, is returned as it is.
  if (colour == kOmitted) {
    colour = call.Settings().Pen().colour;
    if (bIsTransparent(colour) || colour == 0xFFFFFFFF) colour = kBlack;
  }
  return colour > 0xFFFFFF ? call.Surface().ToDeviceColour(colour) : colour;
}

// The destination's current font; a "System" font made for it when it has none.
CDrawingFont* CurrentFont(const DrawCall& call) noexcept {
  if (CDrawingFont* font = call.Settings().pFont()) return font;
  LogFont logFont{};
  // The surface's own new font supplies the height, weight and other fields, so that only the face
  // is replaced below. If none can be made, the fields stay zero. The temporary font is released
  // once its description is copied out.
  if (CDrawingFont* made = call.Surface().CreateFont()) {
    made->GetLogFont(&logFont);
    made->Release();
  }
  // The copied range includes the terminating zero, so whatever is left of a longer face name
  // behind it has no effect.
  std::copy(std::begin(kFallbackFace), std::end(kFallbackFace), logFont.faceName);
  call.Settings().SetFont(&call.Surface(), logFont);
  return call.Settings().pFont();
}

// Exclusive-or text: drawn white on black in a bitmap of its size, then
// combined with the destination.
void DrawExclusiveOrText(const DrawCall& call, int32_t x, int32_t y, std::u16string_view text, uint32_t colour,
                         bool literal) noexcept {
  const Hdc dc = call.Destination().hGetDc(call.Settings().nFlags(), kSurfaceBits);
  if (!dc) return;
  Size size;
  // Leaving here on a failed or empty measurement comes before any memory object exists, so there
  // is nothing to free. The caller still refreshes the destination.
  if (!TextExtentFit(dc, text.data(), int32_t(text.size()), 0, nullptr, nullptr, &size) || size.cx <= 0 || size.cy <= 0)
    return;
  const Hdc memory = CreateMemoryDc(dc);
  const Hgdi bitmap = memory ? CreateCompatibleBitmap(dc, size.cx, size.cy) : 0;
  if (bitmap) {
    const Hgdi previousBitmap = SelectObject(memory, bitmap);
    // Black is zero in every colour bit, and exclusive-or with zero leaves a destination pixel as
    // it was. Only the glyph pixels therefore change the destination, and no box appears around
    // the text.
    FillRect(memory, {0, 0, size.cx, size.cy}, StockObject(BLACK_BRUSH));
    SetBackMode(memory, TRANSPARENT);
    SetTextColour(memory, nColourToRgb(TextColour(call, colour)));
    // The memory context starts with a default font, so it borrows the one selected in the
    // destination's context. That font is not owned here: it is deselected below but not deleted.
    const Hgdi previousFont = SelectObject(memory, CurrentObject(dc, OBJ_FONT));
    const std::u16string_view line = FirstLine(text, kExclusiveOrLimit);
    // ExtTextOut draws an ampersand as a character, while DrawText without DT_NOPREFIX takes it as
    // a prefix that underlines the next character.
    if (literal) {
      ExtTextOut(memory, 0, 0, 0, nullptr, line.data(), int32_t(line.size()), nullptr);
    } else {
      Rect area{0, 0, size.cx, size.cy};
      DrawText(memory, line.data(), int32_t(line.size()), &area, DT_SINGLELINE | DT_NOCLIP);
    }
    // Exclusive-or is its own inverse: 0xFFFFFF combined with 0x0000FF gives 0xFFFF00, and
    // combining once more with 0x0000FF gives 0xFFFFFF again.
    Blit(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCINVERT);
    // The old objects go back before the deletions, because GDI does not delete a bitmap that is
    // still selected into a device context.
    SelectObject(memory, previousFont);
    SelectObject(memory, previousBitmap);
    DeleteObject(bitmap);
  }
  if (memory) DeleteDc(memory);
}

// Draws through the surface; the device context is fetched only to make the text background
// transparent for the call, and its former mode is put back at the end.
void DrawPlainText(CDrawingLibrary& library, const DrawCall& call, int32_t x, int32_t y, std::u16string_view text,
                   uint32_t colour, bool literal) noexcept {
  const Hdc dc = call.Destination().hGetDc(call.Settings().nFlags(), kSurfaceBits);
  const int32_t backMode = dc ? SetBackMode(dc, TRANSPARENT) : 0;
  uint32_t alpha = call.Settings().Pen().alpha & 0xFF;
  // Full opacity is lowered by one step, from 255 to 254, when the settings flag is set; other
  // alpha values pass unchanged. The library's pen flag has the same effect further down, on the
  // format already built.
  if (call.Settings().nFlags() & kSettingsHalfAlpha && alpha == 255) alpha = 254;
  TextFormatDesc format = TextFormatOfCall(TextColour(call, colour), alpha, literal);
  CDrawingFont* font = CurrentFont(call);
  if (library.nPenFlag() != 0 && format.alpha == 255) format.alpha = 254;
  if (font && call.Destination().nVersion() > kZoomingVersion) font->SetZoom(call.Destination().dZoomFactor());
  // FirstLine answers a view into the caller's text, which need not end in a zero at the cut. The
  // copy supplies the terminator that c_str() needs; passing the text's own size as the limit
  // means no further shortening.
  const std::u16string line(FirstLine(text, text.size()));
  // The sums are formed in 64 bits, so a large coordinate does not overflow a signed 32-bit
  // addition. A text at x = 100 gets the area from 100 to 8100.
  const DrawRect reach{x, y, int32_t(int64_t(x) + kTextReach), int32_t(int64_t(y) + kTextReach)};
  if (literal)
    call.Surface().DrawStyledTextAt(font, format, line.c_str(), {x, y}, &reach);
  else
    call.Surface().DrawStyledTextInRect(font, format, line.c_str(), reach);
  if (dc) SetBackMode(dc, backMode);
}

}  // namespace

LogFont LogFontOfRequest(const FontRequest& request, bool doubled, bool keepsAlpha) noexcept {
  LogFont font{};
  // A negative LogFont height asks for the character height instead of the cell height. The
  // division drops the fraction: 12 points give -16, and 11 points give -14 (from -14.67).
  // Doubling comes after that, so 11 points become -28, whereas 22 points undoubled give -29.
  font.height = int32_t(int64_t(request.size) * -96 / 72);
  if (doubled) font.height *= 2;
  // LogFont counts the escapement in tenths of a degree, so 90 degrees become 900.
  font.escapement = int32_t(int64_t(request.angle) * 10);
  font.weight = request.style & kFontBold ? 700 : 500;
  font.italic = request.style & kFontItalic ? 1 : 0;
  font.underline = request.style & kFontUnderline ? 1 : 0;
  font.strikeOut = request.style & kFontStrikeOut ? 1 : 0;
  font.charSet = kDefaultCharSet;
  font.quality = keepsAlpha ? kAlphaQuality : 0;
  // One element is held back for the terminator. The structure starts zeroed, so a face cut to
  // this length still ends in a zero.
  const size_t length = std::min(request.face.size(), std::size(font.faceName) - 1);
  std::copy_n(request.face.begin(), length, font.faceName);
  return font;
}

std::u16string_view FirstLine(std::u16string_view text, size_t limit) noexcept {
  // Without a line feed, find answers npos and the whole text is kept. "ab\r\ncd" gives "ab", but
  // "ab\r" keeps its carriage return because no line feed follows. The limit is applied last, to
  // the line already trimmed.
  std::u16string_view line = text.substr(0, text.find(u'\n'));
  if (line.size() < text.size() && !line.empty() && line.back() == u'\r') line.remove_suffix(1);
  return line.substr(0, limit);
}

TextFormatDesc TextFormatOfCall(uint32_t colour, uint32_t alpha, bool literal) noexcept {
  TextFormatDesc format;
  format.colour = colour;
  format.alpha = alpha;
  format.noPrefix = literal ? 1 : 0;
  return format;
}

void DrawTextFunction(CDrawingLibrary& library, int32_t x, int32_t y, const char16_t* text, uint32_t colour,
                      bool literal) noexcept {
  if (!text) return;
  const DrawCall call(library);
  if (!call.bReady()) return;
  if (library.nRasterMode() == kRasterExclusiveOr)
    DrawExclusiveOrText(call, x, y, text, colour, literal);
  else
    DrawPlainText(library, call, x, y, text, colour, literal);
  // The whole destination is refreshed, since the extent of the drawn text is not known here.
  call.RefreshAll();
}

void SetFontFunction(CDrawingLibrary& library, const FontRequest& request) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  const bool doubled = (component::Services().flags & kDoubledFontFlags) != 0;
  call.Settings().SetFont(&call.Surface(), LogFontOfRequest(request, doubled, call.Destination().bKeepsAlpha()));
}

LogFont LogFontOfDescription(const CFontDesc& description, bool keepsAlpha) noexcept {
  // The search is bounded to the array without its last element, so a face lacking a terminator is
  // not read past its end. In that case find answers npos, and the minimum below brings it back to
  // the bound.
  const size_t length = std::u16string_view(description.szFace, std::size(description.szFace) - 1).find(u'\0');
  LogFont font = LogFontOfRequest(
      {std::u16string_view(description.szFace, std::min(length, std::size(description.szFace) - 1)), 12,
       description.nZero1, 0},
      false, keepsAlpha);
  // Replaces the height worked out from the placeholder size 12. Here the size is rounded, not
  // cut: 11 gives -15, where a FontRequest of 11 points gives -14. The doubling for machine flags
  // does not apply to descriptions.
  font.height = -int32_t(std::llround(double(description.nSize) * 96 / 72));
  font.charSet = uint8_t(description.nOne2);
  return font;
}

void SetFontFunction(CDrawingLibrary& library, const CFontDesc& description) noexcept {
  {
    // The inner block ends this DrawCall before SetPenFunction is called on the same library. When
    // no destination is ready, the return also skips the pen.
    const DrawCall call(library);
    if (!call.bReady()) return;
    call.Settings().SetFont(&call.Surface(), LogFontOfDescription(description, call.Destination().bKeepsAlpha()));
  }
  // Besides the colour, the call passes style 0, width 1 and alpha 255 for the pen.
  if (description.nMinus3 != kNoDescriptionColour) SetPenFunction(library, uint32_t(description.nMinus3), 0, 1, 255);
}
