#include "controls/appearance/descriptions/StateSetStyleDesc.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

constexpr int32_t kStates = CStateStyleSet::kStates;
constexpr uint32_t kFlagNumber = 0x1, kFlagImageMode2 = 0x2, kFlagF = 0x4;
constexpr int32_t kImageModeFromFlags = 1, kImageModeFromWord = 2;
constexpr uint32_t kStateImageSecondMode = 2;
// The application's default text colour.
constexpr uint32_t kDefaultTextColour = 0xF6000000;

bool bWriteWords(CBinaryStream& stream, std::initializer_list<int32_t> words) noexcept {
  for (int32_t word : words)
    if (!stream.WriteInt32(uint32_t(word))) return false;
  return true;
}

}  // namespace

CStateSetStyleDesc::CStateSetStyleDesc() noexcept
    : pImageA(new (std::nothrow) CImageSettingsRef),
      pImageB(new (std::nothrow) CImageSettingsRef),
      nColour1(kDefaultTextColour),
      nColour2(kDefaultTextColour) {
  Frame.SetShape(CFrameStyle::kBackgroundOnly);
  Frame.bCaption = 0;
}

CStateSetStyleDesc::~CStateSetStyleDesc() {
  if (pImageA) pImageA->Release();
  if (pImageB) pImageB->Release();
}

CImageFrame& CStateSetStyleDesc::EnsureImageFrame() noexcept {
  if (!pImageFrame) {
    pImageFrame.reset(new (std::nothrow) CImageFrame);
    if (pImageFrame) {
      pImageFrame->SetSliceSizes(10, 8, 10, 8);
      pImageFrame->bTileEdgesTopBottom = 1;
      pImageFrame->bTileEdgesLeftRight = 0;
      pImageFrame->bTileCentre = 0;
      pImageFrame->Settings.nSecondMode = kStateImageSecondMode;
    }
  }
  static CImageFrame spare;  // stands in when no memory is left
  return pImageFrame ? *pImageFrame : spare;
}

void CStateSetStyleDesc::EnsureGradients(int32_t state) noexcept {
  if (state < 0 || state >= kStates) return;
  for (auto& gradient : States.Frames[state].pGradients)
    if (!gradient) gradient.reset(new (std::nothrow) GradientPart);
}

bool CStateSetStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  static const CImageSettings defaults;
  bool ok = bWriteWords(stream, {kTag, 1, nW1, nW2, nW3}) && (pImageA ? *pImageA : defaults).bWrite(stream) &&
            (pImageB ? *pImageB : defaults).bWrite(stream) && bWriteWords(stream, {nW4, nW5});
  for (int32_t state = 0; ok && state < kStates; ++state)
    ok = States.Frames[state].bWrite(stream) && States.Texts[state].bWrite(stream);
  const uint32_t flags = (nNumber ? kFlagNumber : 0) | (nImageMode == kImageModeFromWord ? kFlagImageMode2 : 0) |
                         (bFlagF ? kFlagF : 0);
  ok = ok && bWriteWords(stream, {int32_t(nColour1), int32_t(flags)});
  if (!ok) return false;
  const uint32_t tail = stream.nBeginSizedBlock();
  ok = bWriteWords(stream, {nW6, nFirstWords[0], nSecondWords[0], nImageMode == kImageModeFromWord ? 1 : 0});
  for (int32_t state = 1; ok && state < kStates; ++state)
    ok = bWriteWords(stream, {nFirstWords[state], nSecondWords[state]});
  ok = ok && bWriteWords(stream, {0, 0, 0}) && bWriteDescText(stream, pszName) && bWriteWords(stream, {nImageMode});
  if (ok && nImageMode == kImageFrameMode) ok = EnsureImageFrame().bWrite(stream);
  ok = ok && bWriteWords(stream, {States.Texts[0].nMargin, int32_t(nColour2), nW7, nW8, int32_t(bGradients)});
  for (int32_t state = 0; ok && bGradients && state < kStates; ++state) {
    EnsureGradients(state);
    for (const auto& gradient : States.Frames[state].pGradients) ok = ok && gradient && gradient->bWrite(stream);
  }
  stream.nEndSizedBlock(tail);
  return ok;
}

void CStateSetStyleDesc::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd()) return;
  if (uint32_t(version) < 256) {
    stream.bSetPosition(start);  // the word is W1 of an older record
    version = kOldestVersion;
  } else {
    if (version > kNewestAccepted || version < 0) {
      SetPendingError(kErrDescriptionTooNew, kDescriptionModuleName, kDescriptionModuleNumber);
      return;
    }
    stream.ReadInt32();  // the 1
  }
  nW1 = int32_t(stream.ReadInt32());
  nW2 = int32_t(stream.ReadInt32());
  nW3 = int32_t(stream.ReadInt32());
  if (pImageA) pImageA->Read(stream);
  if (pImageB) pImageB->Read(stream);
  nW4 = int32_t(stream.ReadInt32());
  nW5 = int32_t(stream.ReadInt32());
  for (int32_t state = 0; state < kStates; ++state) {
    States.Frames[state].Read(stream);
    CTextStyle::Read(stream, States.Texts[state]);
  }
  if (version > 256) nColour1 = stream.ReadInt32();
  uint32_t flags = 0;
  if (version >= 258) {
    flags = stream.ReadInt32();
    bFlagF = flags & kFlagF ? 1 : 0;
    nNumber = flags & kFlagNumber ? 1 : 0;
  }
  const uint32_t tail = stream.nPosition();
  uint32_t length = 0;
  uint32_t imageModeWord = 0;
  if (version >= 259) {
    length = stream.ReadInt32();
    nW6 = int32_t(stream.ReadInt32());
    nFirstWords[0] = int32_t(stream.ReadInt32());
    nSecondWords[0] = int32_t(stream.ReadInt32());
    if (version >= 260) imageModeWord = stream.ReadInt32();
    if (version < 262) {
      for (int32_t state = 1; state < kStates; ++state)
        nFirstWords[state] = nFirstWords[0], nSecondWords[state] = nSecondWords[0];
    } else {
      for (int32_t state = 1; state < kStates; ++state) {
        nFirstWords[state] = int32_t(stream.ReadInt32());
        nSecondWords[state] = int32_t(stream.ReadInt32());
      }
    }
    if (version > 262) stream.ReadInt32();
    if (version > 263) stream.ReadInt32(), stream.ReadInt32();
  }
  if (version > 264) bReadDescText(stream, pszName);
  if (version < 266) {
    nImageMode = imageModeWord ? kImageModeFromWord : flags & kFlagImageMode2 ? kImageModeFromFlags : kNoImage;
  } else {
    nImageMode = int32_t(stream.ReadInt32());
    if (nImageMode == kImageFrameMode) EnsureImageFrame().Read(stream);
  }
  if (version > 266) {
    const int32_t margin = int32_t(stream.ReadInt32());
    for (CTextStyle& text : States.Texts) text.nMargin = margin;
  }
  if (version > 267) nColour2 = stream.ReadInt32(), nW7 = int32_t(stream.ReadInt32());
  if (version > 268) nW8 = int32_t(stream.ReadInt32());
  bGradients = version < 270 ? 0 : stream.ReadInt32();
  if (bGradients && version > 270) {
    for (int32_t state = 0; state < kStates; ++state) {
      EnsureGradients(state);
      for (auto& gradient : States.Frames[state].pGradients)
        if (gradient) gradient->Read(stream);
    }
  } else if (bGradients) {
    GradientPart dropped[2];
    for (GradientPart& gradient : dropped) gradient.Read(stream);
    bGradients = 0;
  }
  if (length) EndRecord(stream, tail, length);
}

void CStateSetStyleDesc::SetImage(CField* owner, CImageInterface* image) noexcept {
  CStyleDesc::SetImage(owner, image);
  for (CStateFrameStyle& frame : States.Frames) frame.SetImage(owner, image);
}
