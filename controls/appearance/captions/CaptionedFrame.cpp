/*
 * Copies a captioned frame and moves it to and from a binary stream. The caption part follows the
 * frame style's record, and its fields must be read in the order in which they are written. A
 * version word ahead of them tells the reader which later fields are present.
 */
#include "controls/appearance/captions/CaptionedFrame.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
// The length covers its own four-byte word, so 4 stands for an extension without content.
constexpr uint32_t kEmptyExtension = 4;
}  // namespace

void CCaptionedFrame::CopyFrom(const CCaptionedFrame& other) noexcept {
  if (&other == this) return;
  CFrameStyle::CopyFrom(other);
  bCaption = other.bCaption;
  CaptionStyle.CopyFrom(other.CaptionStyle);
  nCaptionPosition = other.nCaptionPosition, nCaptionWidth = other.nCaptionWidth;
  nMarginLeft = other.nMarginLeft, nMarginTop = other.nMarginTop;
  nMarginRight = other.nMarginRight, nMarginBottom = other.nMarginBottom;
  nCaptionLineHeight = other.nCaptionLineHeight, nCaptionLines = other.nCaptionLines;
  rcOuter = other.rcOuter;
  bExclusion = other.bExclusion, nCaptionGap = other.nCaptionGap, nCaptionTextWidth = other.nCaptionTextWidth;
}

bool CCaptionedFrame::bWrite(CBinaryStream& stream) const noexcept {
  if (!CFrameStyle::bWrite(stream)) return false;
  bool ok = stream.WriteInt32(uint32_t(kVersionWritten)) && stream.WriteInt32(bCaption) &&
            CaptionStyle.bWrite(stream) && stream.WriteInt32(uint32_t(nCaptionPosition));
  // The first failed write stops all later ones, since each is tried only while ok holds.
  for (int32_t margin : {nMarginLeft, nMarginTop, nMarginRight, nMarginBottom})
    ok = ok && stream.WriteInt32(uint32_t(margin));
  return ok && stream.WriteInt32(uint32_t(nCaptionWidth)) && stream.WriteInt32(uint32_t(nCaptionLineHeight)) &&
         stream.WriteInt32(kEmptyExtension);
}

void CCaptionedFrame::Read(CBinaryStream& stream) noexcept {
  CFrameStyle::Read(stream);
  const uint32_t start = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd()) return;
  // A first word of 1, for example, is no version from 602 to 701, so the stream goes back and the
  // same word is read again as bCaption. Fields newer than the record's version keep the values
  // they had.
  if (version < kVersionWidth || version > kNewestVersion) {
    stream.bSetPosition(start);  // the word is the caption flag
    version = kOldestVersion;
  }
  bCaption = stream.ReadInt32();
  CTextStyle::Read(stream, CaptionStyle);
  const int32_t position = int32_t(stream.ReadInt32());
  // A negative position, which would switch the caption's layout off, is read as 0.
  nCaptionPosition = position < 0 ? 0 : position;
  nMarginLeft = int32_t(stream.ReadInt32());
  nMarginTop = int32_t(stream.ReadInt32());
  nMarginRight = int32_t(stream.ReadInt32());
  nMarginBottom = int32_t(stream.ReadInt32());
  if (version >= kVersionWidth) nCaptionWidth = int32_t(stream.ReadInt32());
  if (version >= kVersionLineHeight) nCaptionLineHeight = int32_t(stream.ReadInt32());
  if (version >= kVersionExtension) {
    // The position is taken before the length word is read, because the length counts from there.
    const uint32_t extension = stream.nPosition();
    EndRecord(stream, extension, stream.ReadInt32());
  }
}
