// Reading a window's description: its kind and format words, the window
// part (packed or not, its newer items inside a sized part), the menus and
// the field list, read strictly first and leniently when a field failed.
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The format word holds the major number in its high half and the minor in its low half, so
// 0x00060006 and 0x00060007 are the two accepted values.
constexpr int32_t kFormatMajor = 6, kOldestFormatMinor = 6, kNewestFormatMinor = 7;
constexpr int32_t kOldestPart = 7001, kNewestPart = 7250;
constexpr int32_t kAlwaysPacked = 7001, kPartWithValueAfterMenus = 7116;
constexpr int32_t kNewestRecordVersion = 100;
constexpr uint32_t kDefaultWindowColour = kColourButtonFace;

void RaiseVersionError(bool tooNew) noexcept {
  SetPendingError(tooNew ? kErrDescriptionTooNew : kErrDescriptionTooOld, kDescriptionModuleName,
                  kDescriptionModuleNumber);
}

uint32_t ReadFlag(CBinaryStream& stream) noexcept { return stream.ReadInt32(); }
void SkipInts(CBinaryStream& stream, int n) noexcept {
  for (int i = 0; i < n; ++i) stream.ReadInt32();
}
void SkipText(CBinaryStream& stream) noexcept {
  std::u16string ignored;
  bReadDescText(stream, ignored);
}

// A record that starts with its length (counted from the length itself):
// the cursor goes to its end.
void SkipLengthRecord(CBinaryStream& stream) noexcept {
  // The start is taken before the length is read, because the length counts its own word. A zero
  // length leaves the cursor just after that word.
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (length != 0) EndRecord(stream, start, length);
}

// Item 31: a flag, then a count of pairs.
void SkipPairList(CBinaryStream& stream) noexcept {
  if (stream.ReadInt32() == 0) return;
  const int32_t count = ReadInt(stream);
  if (count <= 0) return;
  // A pair is two 32-bit values, eight bytes, so 80 remaining bytes allow at most 10 pairs.
  // Dividing the remainder instead of multiplying the count avoids an overflow, and the limit also
  // keeps 2 * count below within an int.
  if (uint32_t(count) > stream.nRemaining() / 8) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), uint32_t(count));
    return;
  }
  SkipInts(stream, 2 * count);
}

// Item 33: named records of a version and a length.
void SkipNamedRecords(CBinaryStream& stream) noexcept {
  const int32_t count = ReadInt(stream);
  for (int32_t i = 0; i < count && !bHasPendingError(); ++i) {
    // The records vary in size, so the count cannot be checked beforehand. Testing on each turn
    // stops a huge count soon after the data runs out.
    if (stream.bReadPastEnd()) {
      SetPendingError(kErrRecordOverrun, stream.nRemaining(), uint32_t(count));
      return;
    }
    SkipText(stream);
    const int32_t version = ReadInt(stream);
    // A negative version is reported as too old, one above 100 as too new.
    if (version < 0 || version > kNewestRecordVersion) {
      RaiseVersionError(version > kNewestRecordVersion);
      return;
    }
    SkipLengthRecord(stream);
  }
}

// Items 48 and 55: a flag, then an ignored word and a length record.
void SkipExtension(CBinaryStream& stream, bool present) noexcept {
  // The flag is consumed in either case. With present false, nothing more is read even when the
  // flag is set.
  if (stream.ReadInt32() == 0 || !present) return;
  stream.ReadInt32();
  SkipLengthRecord(stream);
}

}  // namespace

// Errors travel through the pending error, not a return value. Only a complete pass clears
// bLoading and sets bLoaded; an early return leaves bLoading at 1.
void CWindow::Load(CBinaryStream& stream) noexcept {
  bLoading = 1;
  const int32_t kind = ReadInt(stream);
  if (kind != int32_t(kDescriptionKind)) {
    SetPendingError(kErrInvalidDescription, uint32_t(kind));
    return;
  }
  const uint32_t format = stream.ReadInt32();
  const int32_t minor = int32_t(format & 0xFFFF);
  if (int32_t(format >> 16) != kFormatMajor || minor < kOldestFormatMinor || minor > kNewestFormatMinor) {
    // Only a minor number above 7 under major 6 counts as too new; every other mismatch is
    // reported as too old.
    RaiseVersionError(int32_t(format >> 16) == kFormatMajor && minor > kNewestFormatMinor);
    return;
  }
  int32_t version = 0, item57 = 0;
  ReadWindowPart(stream, &version, &item57);
  if (bHasPendingError()) return;
  // Both attempts at the field list start from this position. Before the second one, the fields
  // made by the first are emptied and its pending error is taken and released, so that neither
  // carries over into the lenient reading.
  const uint32_t listStart = stream.nPosition();
  EmptyFields();
  if (!ReadFieldList(stream, true)) {
    EmptyFields();
    if (CXError* error = pTakePendingError()) error->Release();
    stream.bSetPosition(listStart);
    // Fields that failed are dropped and reported; a list that cannot be
    // read on at all leaves the window unloaded.
    if (!ReadFieldList(stream, false)) return;
  }
  SetTitle(pszDescTitle);
  bLoading = 0;
  bLoaded = 1;
}

// Items have no tags: each read takes whatever lies at the cursor, so the order of the reads and
// their version tests are the format itself. An item the window does not use must still be
// consumed, or every later one in the part would be read from the wrong place.
void CWindow::ReadWindowPart(CBinaryStream& stream, int32_t* version, int32_t* item57) noexcept {
  const int32_t v = ReadInt(stream);
  *version = v;
  *item57 = 0;
  if (v < kOldestPart || v > kNewestPart) {
    RaiseVersionError(v > kNewestPart);
    return;
  }
  // Version 7001 has no packed word and is always unpacked. From 7002 on the word is present, and
  // a nonzero value asks for unpacking before anything else is read.
  const int32_t packed = v >= 7002 ? ReadInt(stream) : 0;
  if ((v == kAlwaysPacked || packed != 0) && !stream.bUnpackFromCursor()) {
    SetPendingError(kErrInvalidDescription, uint32_t(packed));
    return;
  }
  if (!bReadBasePart(stream)) return;
  nX = nDescX;
  nY = nDescY;
  nWidth = nDescWidth;
  nHeight = nDescHeight;
  if (pAppearance) pAppearance->Read(stream);
  if (bHasPendingError()) return;
  // The position is noted before the length word, since the length is measured from there.
  // Versions before 7006 have no such word; their length stays 0, which also turns off the jump to
  // the end of the part further down.
  const uint32_t sizedStart = stream.nPosition();
  const uint32_t sizedLength = v >= 7006 ? stream.ReadInt32() : 0;
  nOpenPosition = ReadInt(stream);
  bReadDescText(stream, pszDescTitle);
  bReadDescText(stream, pszImageName);
  bReadDescText(stream, pszImageName2);
  for (uint32_t* flag : {&bStatusBar, &bTitleBar, &bSystemMenu, &bMinimizeBox, &bMaximizeBox, &bScrollBars})
    *flag = ReadFlag(stream);
  // From here to the four integers, values are read only to move the cursor past them.
  stream.ReadInt32();
  SkipText(stream);
  SkipInts(stream, 4);
  bIndependentContext = ReadFlag(stream);
  bReadDescText(stream, pszGroups);
  bResizable = ReadFlag(stream);
  nBorderStyle = ReadInt(stream);
  nImageMode = ReadInt(stream);
  bHasImageFrame = ReadFlag(stream);
  if (bHasImageFrame) {
    // A frame object left from an earlier reading is used again rather than replaced.
    if (!ImageFrame) ImageFrame = new (std::nothrow) CImageFrame;
    if (!ImageFrame) return;
    ImageFrame->Read(stream);
  }
  stream.ReadInt32();
  nDescValueB = ReadInt(stream);
  bHelpButton = ReadFlag(stream);
  if (bHelpButton) bReadDescText(stream, pszHelpText);
  stream.ReadInt32();
  bShowCountdown = ReadFlag(stream);
  // Zero stands for "no client size given" and makes SettleClientSize work it out from the window
  // size. Versions from 7006 on overwrite it with the stored size, which may itself be zero.
  nClientWidth = 0;
  if (v >= 7006) {
    nClientWidth = ReadInt(stream);
    nClientHeight = ReadInt(stream);
    nClientWidth2 = nClientWidth3 = nClientWidth;
    nClientHeight2 = nClientHeight3 = nClientHeight;
  }
  if (v >= 7007) nCountdownDelay = ReadInt(stream);
  if (v >= 7008) bReadDescText(stream, pszCountdownButton);
  nDescValueC = v >= 7009 ? ReadInt(stream) : 0;
  if (v >= 7010) {
    bReadDescText(stream, pszDescStringB);
    // This second text is optional, and only the sized length tells whether it is there. With a
    // length of 200 and 180 bytes consumed it is skipped over; with all 200 consumed it is absent.
    if (stream.nPosition() - sizedStart < sizedLength) SkipText(stream);
  }
  if (v >= 7012) stream.ReadInt32();
  SkipPairList(stream);
  stream.ReadInt32();
  if (v >= 7015) SkipNamedRecords(stream);
  // Both list skippers above can raise an error and stop midway, which leaves the cursor inside a
  // list, so nothing further may be read.
  if (bHasPendingError()) return;
  if (v >= 7016) {
    nHandheldMode = ReadInt(stream);
    bDoneButton = ReadFlag(stream);
  }
  if (v >= 7017) stream.ReadInt32();
  if (v >= 7018) stream.ReadInt32();
  if (v >= 7019) SkipInts(stream, 4);
  if (v >= 7020) nDescValueG = ReadInt(stream);
  if (v >= 7022) stream.ReadInt32();
  if (v >= 7023) bReadDescText(stream, pszDescStringC);
  if (v >= 7024) {
    bReadDescText(stream, pszDescStringD);
    bReadDescText(stream, pszDescStringE);
  }
  if (v >= 7025) SkipInts(stream, 2);
  if (v >= 7026) bMoveCursorToDefault = ReadFlag(stream);
  if (v >= 7027) stream.ReadInt32();
  if (v >= 7028) SkipInts(stream, 4);
  if (v >= 7029) bReadDescText(stream, pszDescStringF);
  if (v >= 7030) nDescValueH = ReadInt(stream);
  if (v >= 7031) SkipExtension(stream, true);
  if (v >= 7032)
    for (int32_t* side : {&rcDesc.left, &rcDesc.top, &rcDesc.right, &rcDesc.bottom}) *side = ReadInt(stream);
  if (v >= 7033) stream.ReadInt32();
  if (v >= 7034) {
    Styles.words[0] = stream.ReadInt32();
    Styles.words[1] = stream.ReadInt32();
  }
  if (v >= 7035) stream.ReadInt32();
  if (v >= 7112) SkipInts(stream, 2);
  if (v >= 7113) stream.ReadInt32();
  // Version 7114 stores just the flag here; the word and the length record behind it come with
  // 7115.
  if (v >= 7114) SkipExtension(stream, v >= 7115);
  if (v >= 7117) nDescValueA = ReadInt(stream);
  if (v >= 7118) *item57 = ReadInt(stream);
  if (v >= 7120) bNoDefaultBackground = ReadFlag(stream);
  if (v >= 7121) {
    nDescValueI = ReadInt(stream);
    bReadDescText(stream, pszDescStringG);
  }
  if (v >= 7122) nZoom = ReadInt(stream);
  if (v >= 7123) SkipLengthRecord(stream);
  if (v >= 7124) SkipLengthRecord(stream);
  if (v >= 7125) nDescValueF = ReadInt(stream);
  // The jump goes to the stated end of the part, whatever was consumed, so the menus are read from
  // the right place even if the part holds more items than those read above.
  if (sizedLength != 0) EndRecord(stream, sizedStart, sizedLength);
  // The single reads above are not checked one by one; running past the end at any of them is
  // caught here, before the menus are created.
  if (stream.bReadPastEnd()) SetPendingError(kErrRecordOverrun, stream.nSize(), stream.nSize() + 1);
  if (bHasPendingError()) return;
  ReadMenus(stream);
  if (bHasPendingError()) return;
  // Version 7116 alone keeps this value behind the menus. From 7117 on it lies inside the sized
  // part and has already been read.
  if (v == kPartWithValueAfterMenus) nDescValueA = ReadInt(stream);
  // This must come before the base size is taken, because it can change nWidth and nHeight.
  SettleClientSize();
  // The size the description settles on is the one anchored fields grow from.
  nBaseWidth = nWidth;
  nBaseHeight = nHeight;
  auto* appearance = static_cast<CDescAppearance*>(pAppearance);
  if (appearance && !bNoDefaultBackground) {
    // Only a background that is none or unresolved gets the button face colour; a colour set by
    // the description stays.
    uint32_t& background = appearance->Description->Frame.nBackground;
    if (background == kColourNone || background == kColourUnresolved) background = kDefaultWindowColour;
  }
}

// The main menu, then a count of popup menus; each is an object of the
// menu kind that reads its own record.
void CWindow::ReadMenus(CBinaryStream& stream) noexcept {
  if (!(MenuBar = pReadMenu(stream))) return;
  TakeMainMenu();
  const uint32_t count = stream.ReadInt32();
  // A count above a quarter of the remaining bytes is refused before any menu is made: with 40
  // bytes left, at most 10 popup menus are accepted.
  if (stream.bReadPastEnd() || count > stream.nRemaining() / 4) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CField* menu = pReadMenu(stream);
    if (!menu) return;
    PopupMenus.push_back(menu);
  }
}

// On success the caller takes over the new menu with its reference. On failure the reference is
// given back, null is returned and an error is pending, so callers need only stop.
CField* CWindow::pReadMenu(CBinaryStream& stream) noexcept {
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(kMenuKind, &made);
  CField* menu = pFieldOfInterface(made);
  if (!menu) {
    if (made) made->Release();
    SetPendingError(kErrUnknownControlKind, kMenuKind);
    return nullptr;
  }
  // The window is set first, so the menu already knows it while reading its record.
  menu->pWindow = this;
  menu->ReadDescription(stream);
  if (!bHasPendingError()) return menu;
  menu->nReleaseReference();
  return nullptr;
}

// Step 8 of reading the window part: the client size the description
// gives, or the one its window size leaves.
void CWindow::SettleClientSize() noexcept {
  // A nonzero handheld mode discards the stored client size and takes the same path as a missing
  // one.
  if (nHandheldMode != 0) nClientWidth = 0;
  if (nClientWidth == 0) {
    ComputeClientSize();
    nClientWidth2 = nClientWidth;
    nClientHeight2 = nClientHeight;
    return;
  }
  // Sizes come from the description as they were stored: the sums are
  // taken wide and saturated.
  const int64_t belowMinimum = int64_t(nHeight) - nMinHeight, belowMaximum = int64_t(nHeight) - nMaxHeight;
  if (nHandheldMode != 0 || nWidth != nClientWidth || nHeight != nClientHeight) AdjustSizeFromClient();
  // The height limits move with the height. If it grows from 500 to 530, a minimum of 300 becomes
  // 330; a maximum moves likewise unless it is the "no maximum" value.
  nMinHeight = Saturated(nHeight - belowMinimum);
  if (nMaxHeight != kNoMaximumSize) nMaxHeight = Saturated(nHeight - belowMaximum);
}

void CWindow::ComputeClientSize() noexcept {
  UpdateClientSize();
  // In handheld mode the client height is the whole window height, without the frame's share taken
  // off.
  if (nHandheldMode != 0) nClientHeight = nHeight;
  nClientWidth3 = nClientWidth;
  nClientHeight3 = nClientHeight;
}

// The frame the window's styles put around a client rectangle.
ui::Rect CWindow::FrameAround(const ui::Rect& client) noexcept {
  ui::Rect rect = client;
  uint32_t style = 0, exStyle = 0;
  ComputeStyles(&style, &exStyle);
  if (!bVerticalBarShown) style &= ~ui::WS_VSCROLL;
  ui::AdjustWindowRect(&rect, style, bMenuHasItems(), exStyle);
  return rect;
}

void CWindow::UpdateClientSize() noexcept {
  // Framing an empty rectangle gives the margins alone. A frame of {-8, -31, 8, 8} is 16 wide and
  // 39 high, so a 416 by 339 window has a 400 by 300 client area.
  const ui::Rect frame = FrameAround({0, 0, 0, 0});
  nClientWidth = Saturated(int64_t(nWidth) - frame.Width());
  nClientHeight = Saturated(int64_t(nHeight) - frame.Height());
}

// The frame adds the same margins to any client size.
void CWindow::AdjustSizeFromClient() noexcept {
  const ui::Rect frame = FrameAround({0, 0, 0, 0});
  // The frame offsets are set here only while no system window exists. The frame's left and top
  // lie at or below zero for an empty client, hence the change of sign.
  if (!hWnd()) {
    nFrameDX = -frame.left;
    nFrameDY = -frame.top;
  }
  // This is the reverse of UpdateClientSize, again saturated because stored sizes can be extreme.
  nWidth = Saturated(int64_t(nClientWidth) + frame.Width());
  nHeight = Saturated(int64_t(nClientHeight) + frame.Height());
}
