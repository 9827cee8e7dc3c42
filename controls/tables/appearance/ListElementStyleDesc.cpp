#include "controls/tables/appearance/ListElementStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {
constexpr uint32_t kRowBackgroundA = 0xFFFFFF, kRowBackgroundB = 0xE8FFFF, kFaceColour = 0xF2000000;
constexpr uint32_t kStoredConstant = 1, kPlacementsMarker = 14022;
constexpr int32_t kPairWord = 18;
constexpr uint32_t kAlignTop = 0, kAlignCentre = 1;
// The version from which each item of the record is stored.
enum : int32_t {
  kVersionH3 = 604, kVersionTail = 606, kVersionH4 = 607, kVersionFrames = 608, kVersionSkin = 609,
  kVersionMargin = 610, kVersionGauge = 611, kVersionKind = 612, kVersionE = 613, kVersionF = 614,
  kVersionK4 = 615, kVersionS3 = 616, kVersionPlacements = 617, kVersionS4 = 618, kVersionLastWord = 619
};

void RowStyle(CTextStyle& style, uint32_t background) noexcept {
  style.nBackColour = background;
  style.bWordBreak = 0;
  style.bPrefix = 0;
}
}  // namespace

CListElementStyleDesc::CListElementStyleDesc() noexcept
    : K1(kColourDefaultText), K2(kColourDefaultText), K3(kColourDefaultText) {
  RowStyle(TextA, kRowBackgroundA);
  RowStyle(TextB, kRowBackgroundB);
  Header.SetShape(CFrameStyle::kRaised);
  Header.nBackground = kFaceColour;
  Header.nCaptionPosition = CCaptionedFrame::kInside;
  Header.CaptionStyle.SetAlignment(kAlignCentre, kAlignCentre);
  Header.CaptionStyle.bPrefix = 0;
  FrameD.nBackground = kFaceColour;
  FrameE.SetShape(CFrameStyle::kBackgroundOnly);
  FrameE.nBackground = 0xF1000000;
  FrameF.nFrameColour = FrameF.nBackground = kFaceColour;
  Pair.nWord = kPairWord;
  Frame.SetShape(CFrameStyle::kRaised);
  Frame.nCaptionPosition = CCaptionedFrame::kInside;
}

void CListElementStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CTextPairStyleDesc::SetImage(owner, image);
  Header.SetImage(owner, image);
  for (CFrameStyle& frame : ListFrames) frame.SetImage(owner, image);
  FrameG.SetImage(owner, image);
}

void CListElementStyleDesc::SetMargin(int32_t margin) noexcept {
  CTextPairStyleDesc::SetMargin(margin);
  TextA.nMargin = TextB.nMargin = margin;
}

bool CListElementStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(kTag)) && CTextPairStyleDesc::bWrite(stream) && bWriteOwn(stream) &&
         bWriteSized(stream, [&] { return bWriteTail(stream); });
}

bool CListElementStyleDesc::bWriteOwn(CBinaryStream& stream) noexcept {
  return TextA.bWrite(stream) && TextB.bWrite(stream) && bWriteInts(stream, {int32_t(W1), int32_t(W2), int32_t(K1),
                                                                            int32_t(W3), int32_t(K2), int32_t(W4),
                                                                            int32_t(kStoredConstant)}) &&
         Header.bWrite(stream) && bWriteInts(stream, {int32_t(W5), H1}) && bWriteDescText(stream, S2) &&
         stream.WriteInt32(H2) && FrameD.bWrite(stream) && stream.WriteInt32(uint32_t(H3));
}

bool CListElementStyleDesc::bWriteTail(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(H4)) && ListFrames[0].bWrite(stream) && ListFrames[1].bWrite(stream) &&
         bWriteDescText(stream, Header.pszSkinName) && stream.WriteInt32(uint32_t(nGetMargin())) &&
         bWriteSized(stream, [&] { return Gauge.bWrite(stream); }) &&
         bWriteSized(stream, [&] { return Kind.bWrite(stream); }) && FrameE.bWrite(stream) &&
         FrameF.bWrite(stream) && stream.WriteInt32(K4) && bWriteDescText(stream, S3) &&
         stream.WriteInt32(kPlacementsMarker) && bWriteSized(stream, [&] { return bWritePlacements(stream); }) &&
         bWriteDescText(stream, S4) && stream.WriteInt32(nLastWord);
}

bool CListElementStyleDesc::bWritePlacements(CBinaryStream& stream) noexcept {
  for (int32_t placement : Placements)
    if (!stream.WriteInt32(uint32_t(placement))) return false;
  return stream.WriteInt32(G7);
}

void CListElementStyleDesc::Read(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  // A refused version still leaves the pair it followed: the rows follow it.
  if (!bReadHead(stream, &version)) return AfterRead();
  ReadOwn(stream, version);
  if (version < kVersionTail) {
    AfterRead();
    return;
  }
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  ReadTail(stream, version);
  if (length) EndRecord(stream, start, length);
  AfterRead();
}

bool CListElementStyleDesc::bReadHead(CBinaryStream& stream, int32_t* version) noexcept {
  const uint32_t start = stream.nPosition();
  const int32_t first = ReadInt(stream);
  if (first < kFirstTagged || first > kLastTagged) {
    stream.bSetPosition(start);
    CStyleDesc::Read(stream);
    // Without the pair's record its inset still takes the stored number.
    SetNumber(nNumber);
    return bReadVersion(stream, kOldestVersion, kNewestVersion, version);
  }
  CTextPairStyleDesc::Read(stream);
  *version = first;
  if (*version >= kOldestVersion && *version <= kNewestVersion) return true;
  SetPendingError(*version > kNewestVersion ? kErrDescriptionTooNew : kErrDescriptionTooOld, kDescriptionModuleName,
                  kDescriptionModuleNumber);
  return false;
}

void CListElementStyleDesc::ReadOwn(CBinaryStream& stream, int32_t version) noexcept {
  CTextStyle::Read(stream, TextA);
  CTextStyle::Read(stream, TextB);
  W1 = stream.ReadInt32(), W2 = stream.ReadInt32(), K1 = stream.ReadInt32();
  W3 = stream.ReadInt32(), K2 = stream.ReadInt32(), W4 = stream.ReadInt32();
  stream.ReadInt32();
  Header.Read(stream);
  W5 = stream.ReadInt32();
  H1 = ReadInt(stream);
  bReadDescText(stream, S2);
  H2 = stream.ReadInt32();
  FrameD.Read(stream);
  if (version >= kVersionH3) H3 = ReadInt(stream);
}

void CListElementStyleDesc::ReadTail(CBinaryStream& stream, int32_t version) noexcept {
  if (version < kVersionH4) return;
  H4 = ReadInt(stream);
  if (H4 < 0 || H4 > kLargestH4) H4 = 0;
  if (version < kVersionFrames) return;
  for (CFrameStyle& frame : ListFrames) frame.Read(stream);
  if (version < kVersionSkin) return;
  bReadDescText(stream, Header.pszSkinName);
  if (version < kVersionMargin) return;
  SetMargin(ReadInt(stream));
  if (version < kVersionGauge) return;
  ReadSized(stream, [&] { Gauge.Read(stream); });
  if (version < kVersionKind) return;
  ReadSized(stream, [&] { Kind.Read(stream); });
  if (version < kVersionE) return;
  FrameE.Read(stream);
  if (version < kVersionF) return;
  FrameF.Read(stream);
  if (version < kVersionK4) return;
  K4 = stream.ReadInt32();
  if (version < kVersionS3) return;
  bReadDescText(stream, S3);
  if (version < kVersionPlacements) return;
  stream.ReadInt32();
  ReadSized(stream, [&] { ReadPlacements(stream); });
  if (version < kVersionS4) return;
  bReadDescText(stream, S4);
  // A word that is not 0 announces an older block: the tail's end skips it.
  if (version >= kVersionLastWord) stream.ReadInt32();
}

void CListElementStyleDesc::ReadPlacements(CBinaryStream& stream) noexcept {
  for (int32_t& placement : Placements) placement = ReadInt(stream);
  G7 = stream.ReadInt32();
}

// The row styles show ampersands as they are and take the pair's first
// font (keeping their colours); the header's caption shows mnemonics.
void CListElementStyleDesc::AfterRead() noexcept {
  TextA.bPrefix = TextB.bPrefix = Pair.Second.bPrefix = 0;
  Header.CaptionStyle.bPrefix = 1;
  TextA.font = TextB.font = Pair.First.font;
}

bool CCaptionedListStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(uint32_t(kVersionWritten)) && CListElementStyleDesc::bWrite(stream) &&
         bWriteSized(stream, [&] { return bWriteDescText(stream, T); });
}

void CCaptionedListStyleDesc::Read(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, 0, int32_t(kNewestVersion), &version)) return;
  CListElementStyleDesc::Read(stream);
  ReadSized(stream, [&] {
    if (version > 0) bReadDescText(stream, T);
  });
}

namespace {
constexpr uint32_t kCompactRows = 0xF4800000, kCompactText = 0xF4000000;
constexpr uint32_t kSelectedText = 0xF5800000, kSelectedBackground = 0xF5000000, kCompactK2 = 0xF3000000;
constexpr uint32_t kOmitted = 0xFBADC0DE, kTransparent = 0xFF000000;
enum : int32_t {
  kVersionDefaultX1 = 1, kVersionPairFrame = 2, kVersionInset = 3, kVersionKindRecord = 4, kVersionListFrames = 5,
  kVersionTextColours = 6, kVersionLayout = 7, kVersionLayoutTail = 8
};

uint32_t ReadBackground(CBinaryStream& stream) noexcept {
  const uint32_t colour = stream.ReadInt32();
  return colour == kOmitted ? kTransparent : colour;
}
}  // namespace

CCompactListStyleDesc::CCompactListStyleDesc() noexcept {
  for (CTextStyle* style : {&TextA, &TextB}) {
    style->nBackColour = kCompactRows;
    style->nFontColour = kCompactText;
  }
  Pair.Second.nFontColour = kSelectedText;
  Pair.Second.nBackColour = kSelectedBackground;
  for (CTextStyle* style : {&TextA, &TextB, &Pair.Second}) style->SetAlignment(kAlignTop, kAlignCentre);
  PairFrame.SetShape(CFrameStyle::kSunken);
  PairFrame.nBackground = kCompactRows;
  W1 = W3 = W4 = W5 = 0;
  K2 = kCompactK2;
}

bool CCompactListStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (!CStyleDesc::bWrite(stream) || !bWriteInts(stream, {X4 ? kVersionWithLayout : kVersionWritten, X1, X2, X3}) ||
      !TextA.bWriteFont(stream) || !bWriteInts(stream, {int32_t(TextA.nFontColour), int32_t(TextA.nBackColour)}) ||
      !Pair.Second.bWriteFont(stream) ||
      !bWriteInts(stream, {int32_t(Pair.Second.nFontColour), int32_t(Pair.Second.nBackColour),
                           int32_t(PairFrame.nBackground), int32_t(kOmitted)}))
    return false;
  return bWriteRest(stream);
}

bool CCompactListStyleDesc::bWriteRest(CBinaryStream& stream) noexcept {
  if (!PairFrame.bWrite(stream) || !Inset.bWrite(stream) || !Kind.bWrite(stream) ||
      !stream.WriteInt32(uint32_t(Pair.nWord)) || !bWriteDescText(stream, T) || !ListFrames[0].bWrite(stream) ||
      !ListFrames[1].bWrite(stream) ||
      !bWriteInts(stream, {int32_t(TextA.nBackColour), int32_t(TextB.nBackColour), int32_t(TextA.nFontColour),
                           int32_t(TextB.nFontColour)}))
    return false;
  return !X4 || (stream.WriteInt32(uint32_t(X4)) && bWriteSized(stream, [] { return true; }));
}

void CCompactListStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  const int32_t version = ReadInt(stream);
  X1 = version == kVersionDefaultX1 ? 1 : ReadInt(stream);
  X2 = ReadInt(stream), X3 = ReadInt(stream);
  CTextStyle font;
  CTextStyle::ReadFont(stream, font);
  TextA.font = TextB.font = font.font;
  TextA.nFontColour = TextB.nFontColour = stream.ReadInt32();
  TextA.nBackColour = TextB.nBackColour = stream.ReadInt32();
  CTextStyle::ReadFont(stream, font);
  Pair.Second.font = font.font;
  Pair.Second.nFontColour = stream.ReadInt32();
  Pair.Second.nBackColour = stream.ReadInt32();
  PairFrame.nBackground = stream.ReadInt32();
  stream.ReadInt32();
  ReadRest(stream, version);
}

void CCompactListStyleDesc::ReadRest(CBinaryStream& stream, int32_t version) noexcept {
  if (version >= kVersionPairFrame) PairFrame.Read(stream);
  if (version >= kVersionInset) Inset.Read(stream);
  if (version >= kVersionKindRecord) {
    Kind.Read(stream);
    Pair.nWord = ReadInt(stream);
    bReadDescText(stream, T);
  }
  if (version >= kVersionListFrames) {
    for (CFrameStyle& frame : ListFrames) frame.Read(stream);
    TextA.nBackColour = ReadBackground(stream);
    TextB.nBackColour = ReadBackground(stream);
  }
  if (version >= kVersionTextColours) TextA.nFontColour = stream.ReadInt32(), TextB.nFontColour = stream.ReadInt32();
  X4 = version >= kVersionLayout ? ReadInt(stream) : version < kVersionKindRecord ? 1 : 0;
  if (version >= kVersionLayoutTail) ReadSized(stream, [] {});
}
