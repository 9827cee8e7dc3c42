// The combo's part of the window description: read in every version from
// 2 to 103 (each item from the version that stores it), written in version
// 12 with its record length; the list part and the edit part are complete
// descriptions of their own, kind word first.
#include <initializer_list>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/edit/Edit.h"

namespace {

constexpr int32_t kFirstWithLength = 4;

int32_t ReadBool(CBinaryStream& stream) { return stream.ReadInt32() != 0 ? 1 : 0; }

}  // namespace

bool CComboBox::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteCommonPart(stream) && stream.WriteInt32(kWrittenVersion);
  const uint32_t lengthAt = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  ok = WriteListDescription(stream) && ok;
  ok = bWriteInts(stream, {nButtonWidth, bEditable, kLegacyDropHeight, bAutoComplete, bDropUsesListWidth,
                           bNullWhenNoRow, bImageList, 0}) &&
       ok;
  if (bEditable) {
    CEdit* edit = pGetEditPart();
    ok = edit && edit->bWriteDescription(stream) && ok;
  }
  ok = bWriteDescText(stream, pszPopupWindow) && ok;
  ok = bWriteInts(stream, {bKeepDropSize, bRememberDropSize, bInputHistory, bRowValueIsText, bSelectionHistory,
                           bFullScreenDrop, 0, nExtraOption}) &&
       ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(lengthAt) && stream.WriteInt32(end - lengthAt) && stream.bSetPosition(end);
}

void CComboBox::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t v = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = v >= kFirstWithLength ? stream.ReadInt32() : 0;
  ReadListDescription(stream);
  if (bHasPendingError()) return;
  nButtonWidth = ReadInt(stream);
  bEditable = ReadBool(stream);
  const int32_t legacyHeight = ReadInt(stream);
  if (v < 9 && pList && pList->nDescHeight == 0) {
    pList->nDescWidth = 0;
    pList->nDescHeight = legacyHeight;
  }
  bAutoComplete = ReadBool(stream);
  if (v >= 3) {
    bDropUsesListWidth = ReadBool(stream);
    bNullWhenNoRow = ReadBool(stream);
    // The list part's kind word decided the list kind.
    ReadInt(stream);
    ReadInt(stream);
  }
  if (bEditable) {
    CEdit* edit = pGetEditPart();
    if (!edit) return;
    ReadInt(stream);
    edit->ReadDescription(stream);
    if (bHasPendingError()) return;
  }
  if (v >= 4) bReadDescText(stream, pszPopupWindow);
  bKeepDropSize = v >= 5 ? ReadBool(stream) : 0;
  bRememberDropSize = v >= 5 ? ReadBool(stream) : 0;
  if (v >= 6) bInputHistory = ReadBool(stream);
  if (v >= 7) bRowValueIsText = ReadBool(stream);
  if (v >= 8) bSelectionHistory = ReadBool(stream);
  bFullScreenDrop = v >= 9 ? ReadInt(stream) : 0;
  if (v >= 10) ReadInt(stream);
  if (v >= 11) nExtraOption = ReadInt(stream);
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), length);
  if (length) EndRecord(stream, start, length);
}

bool CComboBox::WriteListDescription(CBinaryStream& stream) noexcept {
  return pList && pList->bWriteDescription(stream);
}

// The kind word names the list part's kind (a list box or an image list
// box); any other kind is refused as damaged.
void CComboBox::ReadListDescription(CBinaryStream& stream) noexcept {
  const int32_t kind = ReadInt(stream);
  if ((kind != kListKind && kind != kImageListKind) || !pList) {
    if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), uint32_t(kind));
    return;
  }
  SetImageList(kind == kImageListKind);
  if (pList) pList->ReadDescription(stream);
}
