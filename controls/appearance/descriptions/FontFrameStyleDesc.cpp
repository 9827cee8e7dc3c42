#include "controls/appearance/descriptions/FontFrameStyleDesc.h"

#include <cstring>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kOlderRecord = -1;
constexpr int32_t kVersionTail = 1, kVersionWord = 2, kVersionSkin = 3;
constexpr uint32_t kFontColour = 0xF4000000, kSkinBackground = 0xF2000000, kExtraTextColour = 0x808080;
constexpr int32_t kAlignTop = 0, kAlignCentre = 1;
}  // namespace

CFontFrameStyleDesc::CFontFrameStyleDesc() noexcept {
  Font.nColour = kFontColour;
  Frame.nCaptionPosition = CCaptionedFrame::kBeside;
  Frame.bExclusion = 1;
  Frame.CaptionStyle.SetAlignment(kAlignTop, kAlignCentre);
  SkinFrame.nBackground = kSkinBackground;
  SkinFrame.nResourceId = CImageSkinFrame::kDefaultResource;
}

void CFontFrameStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CStyleDesc::SetImage(owner, image);
  ContentFrame.SetImage(owner, image);
  SkinFrame.SetImage(owner, image);
  Inset.SetImage(owner, image);
}

void CFontFrameStyleDesc::SetRect(const platform::ui::Rect& rect) noexcept {
  Frame.nCaptionGap = ContentFrame.nBorderWidth() + 1;
  CStyleDesc::SetRect(rect);
  platform::ui::Rect content{};
  Frame.GetOwnInnerRect(&content);
  ContentFrame.SetRectFromRect(content);
}

void CFontFrameStyleDesc::ResetFramesToPlain() noexcept {
  CStyleDesc::ResetFramesToPlain();
  ContentFrame.SetShape(CFrameStyle::kBackgroundOnly);
}

CTextStyle* CFontFrameStyleDesc::pGetExtraTextStyle() noexcept {
  if (pExtraTextStyle) return pExtraTextStyle.get();
  pExtraTextStyle.reset(new (std::nothrow) CTextStyle);
  if (!pExtraTextStyle) return nullptr;
  pExtraTextStyle->nBackColour = nColour;
  // The description's font, made italic.
  platform::gdi::LogFont font{};
  Font.GetLogFont(&font);
  font.italic = 1;
  static_assert(sizeof(LogFontRecord) == sizeof font);
  std::memcpy(&pExtraTextStyle->font, &font, sizeof font);
  pExtraTextStyle->SetAlignment(kAlignTop, kAlignCentre);
  pExtraTextStyle->nFontColour = kExtraTextColour;
  return pExtraTextStyle.get();
}

bool CFontFrameStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && stream.WriteInt32(uint32_t(kVersionWritten)) && Font.bWrite(stream) &&
         ContentFrame.bWrite(stream) && stream.WriteInt32(nColour) && Inset.bWrite(stream) && bWriteTail(stream);
}

bool CFontFrameStyleDesc::bWriteTail(CBinaryStream& stream) noexcept {
  const uint32_t tail = stream.nPosition();
  if (!stream.WriteInt32(0) || !stream.WriteInt32(bExtraText)) return false;
  if (bExtraText && (!pGetExtraTextStyle() || !pExtraTextStyle->bWrite(stream))) return false;
  if (!stream.WriteInt32(nWord) || !SkinFrame.bWrite(stream) || !stream.WriteInt32(uint32_t(kSkinMarker)))
    return false;
  const uint32_t name = stream.nPosition();
  return stream.WriteInt32(0) && bWriteDescText(stream, SkinFrame.pszSkinName) && bEndSizedRecord(stream, name) &&
         bEndSizedRecord(stream, tail);
}

void CFontFrameStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  int32_t version = kOlderRecord;
  if (!bTakeWordIn(stream, 0, kVersionWritten, &version)) version = kOlderRecord;
  Font.Read(stream);
  ContentFrame.Read(stream);
  nColour = stream.ReadInt32();
  if (version >= 0) Inset.Read(stream);
  if (version >= kVersionTail) ReadTail(stream, version);
  SkinFrame.SetShape(CFrameStyle::kBackgroundOnly);
}

void CFontFrameStyleDesc::ReadTail(CBinaryStream& stream, int32_t version) noexcept {
  const uint32_t tail = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  bExtraText = stream.ReadInt32();
  if (bExtraText)
    if (CTextStyle* style = pGetExtraTextStyle()) CTextStyle::Read(stream, *style);
  if (version >= kVersionWord) nWord = stream.ReadInt32();
  if (version >= kVersionSkin) ReadSkinFrame(stream);
  if (length) EndRecord(stream, tail, length);
}

void CFontFrameStyleDesc::ReadSkinFrame(CBinaryStream& stream) noexcept {
  SkinFrame.Read(stream);
  stream.ReadInt32();
  const uint32_t name = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  bReadDescText(stream, SkinFrame.pszSkinName);
  if (length) EndRecord(stream, name, length);
}
