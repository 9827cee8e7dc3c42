#include "controls/appearance/fonts/FieldFont.h"

#include <cstring>
#include <new>
#include <mutex>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"
#include "controls/appearance/fonts/FontCache.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

namespace {

constexpr size_t kPrefixBytes = 28;
constexpr int32_t kBoldWeight = 700, kNormalWeight = 400;
constexpr uint32_t kWesternCodePage = 1252;

bool bSameFaceNoCase(const char16_t* face, const char16_t* name) noexcept {
  for (; *face && *name; ++face, ++name) {
    char16_t a = *face >= u'a' && *face <= u'z' ? char16_t(*face - 32) : *face;
    char16_t b = *name >= u'a' && *name <= u'z' ? char16_t(*name - 32) : *name;
    if (a != b) return false;
  }
  return *face == *name;
}

gdi::LogFont StockLogFont() noexcept {
  gdi::LogFont font{};
  gdi::ObjectInfo(gdi::StockObject(gdi::SYSTEM_FONT), int32_t(sizeof font), &font);
  return font;
}

}  // namespace

uint8_t nApplicationCharset() noexcept {
  CApplication* application = pTheApplication();
  return application ? application->nCharsetByte() : CFieldFont::kNoCharsetOverride;
}

int32_t CFieldFont::nScaled(int32_t value, int32_t multiplier, int32_t divisor) noexcept {
  if (divisor == 0) return -1;
  int64_t product = int64_t(value) * multiplier;
  product += product >= 0 ? divisor / 2 : -(divisor / 2);
  const int64_t result = product / divisor;
  return result < INT32_MIN || result > INT32_MAX ? -1 : int32_t(result);
}

void CFieldFont::ReleaseEntry() noexcept {
  if (bStock) {
    hFont = 0;
    return;
  }
  if (CFontCache* cache = pFontCache(); cache && pEntry) cache->Release(pEntry);
  pEntry = nullptr;
  hFont = 0;
}

void CFieldFont::Release() noexcept { ReleaseEntry(); }

int32_t CFieldFont::SetLogFont(const gdi::LogFont* given) noexcept {
  pOverride.reset();
  ReleaseEntry();
  if (bStock) hFont = 0;
  gdi::LogFont font = given ? *given : StockLogFont();
  if (given) {
    nSpecialKind = kOrdinary;
    if (font.faceName[0] == u'<') {
      if (bSameFaceNoCase(font.faceName, u"<WIN32_MENU>")) nSpecialKind = kMenuFont;
      else if (bSameFaceNoCase(font.faceName, u"<WIN32_TOOLTIP>")) nSpecialKind = kTooltipFont;
      if (nSpecialKind != kOrdinary) font = StockLogFont();
    }
  }
  bRotated = font.escapement != 0;
  bItalic = font.italic == 1;
  bStock = false;
  CFontCache* cache = pFontCache();
  if (!cache) return 0;
  pEntry = cache->pHold(font, nResolution, nApplicationCharset(), nZoom);
  return pEntry ? 1 : 0;
}

gdi::LogFont CFieldFont::CreationLogFont(const FontCacheEntry& entry) noexcept {
  gdi::LogFont font = entry.font;
  if (entry.zoom != kNoZoom) {
    if (font.height > 0) font.height = -3 - font.height;
    font.height = nScaled(font.height, entry.zoom, kNoZoom);
  }
  if (entry.resolution != kDesignResolution) font.height = nScaled(font.height, entry.resolution, kDesignResolution);
  if (entry.charset != kNoCharsetOverride && font.charSet != kSymbolCharset) font.charSet = entry.charset;
  return font;
}

gdi::Hgdi CFieldFont::hGetFont() noexcept {
  if (pOverride) return pOverride->hGetFont();
  if (hFont) {
    // A font made before the application changed its character set is
    // made again in the new one.
    const uint8_t charset = nApplicationCharset();
    if (charset != kNoCharsetOverride && pEntry && pEntry->charset != charset) SetResolutionSource(pResolutionSource);
    if (hFont) return hFont;
  }
  CFontCache* cache = pFontCache();
  if (!pEntry && nSpecialKind != kOrdinary) SetLogFont(nullptr);
  if (!pEntry || !cache) {
    hFont = gdi::StockObject(gdi::SYSTEM_FONT);
    bStock = true;
    return hFont;
  }
  std::lock_guard<std::recursive_mutex> hold(cache->Lock());
  if (!pEntry->handle) pEntry->handle = gdi::CreateFont(CreationLogFont(*pEntry));
  hFont = pEntry->handle;
  return hFont;
}

void CFieldFont::GetLogFont(gdi::LogFont* out) noexcept {
  if (pEntry) {
    *out = pEntry->font;
    return;
  }
  *out = gdi::LogFont{};
  const gdi::Hgdi handle = hGetFont();
  gdi::ObjectInfo(handle, int32_t(sizeof *out), out);
  if (nResolution != kDesignResolution) out->height = nScaled(out->height, kDesignResolution, nResolution);
}

void CFieldFont::SetCharSetOverride(uint8_t charset) noexcept {
  pOverride.reset();
  if (charset == kNoCharsetOverride) return;
  gdi::LogFont design;
  GetLogFont(&design);
  design.charSet = charset;
  auto font = std::unique_ptr<CFieldFont>(new (std::nothrow) CFieldFont);
  if (!font) return;
  font->nResolution = nResolution, font->nZoom = nZoom;
  font->pResolutionSource = pResolutionSource;
  font->SetLogFont(&design);
  pOverride = std::move(font);
}

void CFieldFont::GetDeviceLogFont(gdi::LogFont* out) noexcept {
  *out = gdi::LogFont{};
  if (!hFont && nSpecialKind == kOrdinary && pEntry) *out = CreationLogFont(*pEntry);
  else gdi::ObjectInfo(hGetFont(), int32_t(sizeof *out), out);
  if (nZoom != kNoZoom) out->height = nScaled(out->height, kNoZoom, nZoom);
}

void CFieldFont::SetResolution(int32_t resolution, int32_t zoom) noexcept {
  if (resolution == nResolution && zoom == nZoom) return;
  gdi::LogFont font;
  GetLogFont(&font);
  nResolution = resolution;
  nZoom = zoom;
  SetLogFont(&font);
}

int32_t CFieldFont::SetResolutionSource(IResolutionSource* source) noexcept {
  const int32_t old = nResolution;
  pResolutionSource = source;
  nResolution = source ? source->nResolution() : kDesignResolution;
  const int32_t rebuild = source ? source->nRebuildTest(0) : 0;
  const bool sameCharset = !pEntry || pEntry->charset == nApplicationCharset();
  if ((nResolution == old && rebuild == 0 && sameCharset) || bRebuilding) return rebuild;
  bRebuilding = true;
  gdi::LogFont design;
  GetLogFont(&design);
  hFont = 0;
  ReleaseEntry();
  const int32_t made = SetLogFont(&design);
  bRebuilding = false;
  return made;
}

void CFieldFont::CopyFrom(const CFieldFont& other) noexcept {
  if (&other == this) return;
  nColour = other.nColour;
  bRotated = other.bRotated, bItalic = other.bItalic;
  nResolution = other.nResolution, nZoom = other.nZoom;
  if (!pResolutionSource) pResolutionSource = other.pResolutionSource;
  nSpecialKind = other.nSpecialKind;
  if (nSpecialKind != kOrdinary) {
    SetLogFont(nullptr);
    return;
  }
  if (!other.pEntry) {
    ReleaseEntry();
    return;
  }
  const gdi::LogFont font = other.pEntry->font;
  SetLogFont(&font);
}

bool CFieldFont::bEquals(CFieldFont& other) noexcept {
  if (nSpecialKind != kOrdinary) return other.nSpecialKind == nSpecialKind;
  if (pEntry && other.pEntry) return CFontCache::bSameLogFont(pEntry->font, other.pEntry->font);
  return hGetFont() == other.hGetFont();
}

void CFieldFont::SetFaceName(const std::u16string& face) noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  std::memset(font.faceName, 0, sizeof font.faceName);
  for (size_t i = 0; i < face.size() && i < kFaceLength - 1; ++i) font.faceName[i] = face[i];
  SetLogFont(&font);
}


void CFieldFont::SetAngle(int32_t degrees) noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  if (font.escapement == degrees * 10 && font.orientation == degrees * 10) return;
  font.escapement = font.orientation = degrees * 10;
  SetLogFont(&font);
}

namespace {

template <class Change>
void ChangeLogFont(CFieldFont& font, Change change) noexcept {
  gdi::LogFont design;
  font.GetLogFont(&design);
  change(design);
  font.SetLogFont(&design);
}

}  // namespace

void CFieldFont::SetBold(bool bold) noexcept {
  ChangeLogFont(*this, [bold](gdi::LogFont& f) { f.weight = bold ? kBoldWeight : kNormalWeight; });
}
void CFieldFont::SetHeight(int32_t height) noexcept {
  ChangeLogFont(*this, [height](gdi::LogFont& f) { f.height = height; });
}
void CFieldFont::SetUnderline(bool on) noexcept {
  ChangeLogFont(*this, [on](gdi::LogFont& f) { f.underline = on ? 1 : 0; });
}
void CFieldFont::SetItalic(bool on) noexcept {
  ChangeLogFont(*this, [on](gdi::LogFont& f) { f.italic = on ? 1 : 0; });
}
void CFieldFont::SetStrikeOut(bool on) noexcept {
  ChangeLogFont(*this, [on](gdi::LogFont& f) { f.strikeOut = on ? 1 : 0; });
}
void CFieldFont::SetCharSet(uint8_t charset) noexcept {
  ChangeLogFont(*this, [charset](gdi::LogFont& f) { f.charSet = charset; });
}

uint8_t CFieldFont::nGetCharSet() noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  return font.charSet;
}

double CFieldFont::dGetAngle() noexcept {
  if (!bRotated) return 0.0;
  gdi::LogFont font;
  GetLogFont(&font);
  return font.escapement * 0.1;
}

bool CFieldFont::bIsBold() noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  return font.weight >= kBoldWeight;
}

bool CFieldFont::bIsStandardFace() noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  for (const char16_t* face : {u"Tahoma", u"Verdana", u"Arial"})
    if (bSameFaceNoCase(font.faceName, face)) return true;
  return false;
}

bool CFieldFont::bWrite(CBinaryStream& stream) noexcept {
  gdi::LogFont font;
  GetLogFont(&font);
  size_t n = 0;
  while (n < kFaceLength && font.faceName[n]) ++n;
  return stream.WriteBytes(&font, kPrefixBytes) &&
         stream.WriteStringAs(std::u16string_view(font.faceName, n), kStringRecordAlways) &&
         stream.WriteInt32(nColour);
}

void CFieldFont::Read(CBinaryStream& stream) noexcept {
  gdi::LogFont font{};
  if (!stream.ReadBytes(&font, kPrefixBytes)) return;
  const char* text = nullptr;
  uint32_t length = 0;
  if (stream.bCheckStringRecord(&text, &length, false)) {
    if (stream.nReadWide(font.faceName, int32_t(kFaceLength), kStringRecordAlways, kWesternCodePage) < 0) return;
  } else {
    char face[kFaceLength];
    if (!stream.ReadBytes(face, sizeof face)) return;
    int32_t n = 0;
    while (n < int32_t(kFaceLength) - 1 && face[n]) ++n;
    const int32_t written = n ? nMultiByteToWide(kWesternCodePage, face, n, font.faceName, kFaceLength - 1) : 0;
    font.faceName[written > 0 ? written : 0] = 0;
  }
  nColour = stream.ReadInt32();
  SetLogFont(&font);
}
