#include "controls/appearance/descriptions/InsetStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr int32_t kVersionReserved = 2;  // the reserved word from this one on
constexpr int32_t kVersionTail = 3;
constexpr int32_t kVersionTexts = 5;
constexpr int32_t kVersionFlag = 6;
constexpr uint32_t kInnerBackground = 0xF6800000, kStateBackground = 0xF2000000;
}  // namespace

CInsetStyleDesc::CInsetStyleDesc() noexcept {
  Frame.bCaption = 0;
  InnerFrame.nBackground = kInnerBackground;
  for (CFrameStyle& frame : StateFrames) {
    frame.SetShape(CFrameStyle::kEtched);
    frame.nBackground = kStateBackground;
  }
}

void CInsetStyleDesc::SetRect(const platform::ui::Rect& rect) noexcept {
  CStyleDesc::SetRect(rect);
  platform::ui::Rect content{};
  Frame.GetOwnInnerRect(&content);
  InnerFrame.SetRect(content.left + nHorizontalMargin, content.top + nVerticalMargin,
                     content.right - nHorizontalMargin, content.bottom - nVerticalMargin);
}

bool CInsetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (!CStyleDesc::bWrite(stream) || !bWriteInts(stream, {kVersionWritten, 0}) || !InnerFrame.bWrite(stream) ||
      !bWriteInts(stream, {nHorizontalMargin, nVerticalMargin}))
    return false;
  for (const CFrameStyle& frame : StateFrames)
    if (!frame.bWrite(stream)) return false;
  if (!stream.WriteInt32(nColour)) return false;
  const uint32_t tail = stream.nPosition();
  return stream.WriteInt32(0) && bWriteDescText(stream, pszFirstText) && bWriteDescText(stream, pszSecondText) &&
         stream.WriteInt32(uint32_t(nFlag)) && bEndSizedRecord(stream, tail);
}

void CInsetStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  const int32_t version = ReadInt(stream);
  if (uint32_t(version) > kNewestVersion) {
    SetPendingError(version > 0 ? kErrDescriptionTooNew : kErrDescriptionTooOld, kDescriptionModuleName,
                    kDescriptionModuleNumber);
    return;
  }
  if (version >= kVersionReserved) stream.ReadInt32();
  InnerFrame.Read(stream);
  nHorizontalMargin = ReadInt(stream);
  nVerticalMargin = ReadInt(stream);
  for (CFrameStyle& frame : StateFrames) frame.Read(stream);
  nColour = stream.ReadInt32();
  ReadTail(stream, version);
}

void CInsetStyleDesc::ReadTail(CBinaryStream& stream, int32_t version) noexcept {
  const uint32_t tail = stream.nPosition();
  uint32_t length = 0;
  if (version >= kVersionTail) length = stream.ReadInt32();
  if (version >= kVersionTexts) {
    bReadDescText(stream, pszFirstText);
    bReadDescText(stream, pszSecondText);
  }
  if (version >= kVersionFlag) nFlag = ReadInt(stream);
  if (length) EndRecord(stream, tail, length);
}

bool CTaggedInsetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (!CStyleDesc::bWrite(stream) || !stream.WriteInt32(kTag) || !stream.WriteInt32(uint32_t(kVersionWritten)) ||
      !Inset.bWrite(stream))
    return false;
  const uint32_t tail = stream.nPosition();
  return stream.WriteInt32(0) && bEndSizedRecord(stream, tail);
}

void CTaggedInsetStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  if (!bTakeWord(stream, kTag)) return;
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version) || version == kOldestVersion) return;
  Inset.Read(stream);
  const uint32_t tail = stream.nPosition();
  if (const uint32_t length = stream.ReadInt32()) EndRecord(stream, tail, length);
}

bool CNestedInsetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return CStyleDesc::bWrite(stream) && stream.WriteInt32(uint32_t(kMarker)) &&
         bWriteSized(stream, [&] { return Inset.bWrite(stream); });
}

void CNestedInsetStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  if (nVersionRead < kFirstNesting) return;
  const int32_t marker = ReadInt(stream);
  ReadSized(stream, [&] {
    if (marker >= kMarker) Inset.Read(stream);
  });
}
