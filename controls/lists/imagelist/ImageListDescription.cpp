// The image list box's part of the window description, after the list
// box's: read from version 800 on (each item from the version that stores
// it), written in version 803; items after the block length are skipped.
#include <climits>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

// Absent settings are written as a default-constructed record, so the fields after them keep their
// place whether or not the object exists.
bool bWriteSettings(CBinaryStream& stream, const CImageSettings* settings) {
  return settings ? settings->bWrite(stream) : CImageSettings().bWrite(stream);
}

// With no object to fill, the record is read into a temporary and dropped, which moves the stream
// on to the next field.
void ReadSettings(CBinaryStream& stream, CImageSettings* settings) {
  if (settings) settings->Read(stream);
  else CImageSettings().Read(stream);
}

}  // namespace

bool CImageListBox27::bWriteDescription(CBinaryStream& stream) noexcept {
  return CListBox::bWriteDescription(stream) && bWriteImagePart(stream);
}

void CImageListBox27::ReadDescription(CBinaryStream& stream) noexcept {
  CListBox::ReadDescription(stream);
  if (bHasPendingError()) return;
  ReadImagePart(stream);
}

// The block length is written as 0 and filled in once the end is known. Each write stands before
// "&& ok", so a failure on one line doesn't keep the later lines from writing.
bool CImageListBox27::bWriteImagePart(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(uint32_t(kWrittenVersion));
  const uint32_t blockAt = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  ok = bWriteInts(stream, {styleWord, minimumLinesAcross, verticalScrolling, imageWidth, imageHeight, sideSpace,
                           verticalSpacing, cellMargin, gridMode}) &&
       ok;
  ok = bWriteDescText(stream, defaultImageName) && ok;
  ok = bWriteSettings(stream, largeImageSettings) && bWriteSettings(stream, smallImageSettings) && ok;
  ok = bWriteDescText(stream, imageItemName) && stream.WriteInt32(uint32_t(storedWord)) && ok;
  const uint32_t end = stream.nPosition();
  // The length counts from its own field, the position EndRecord is given on reading. The last
  // step returns to the end, so that what follows is appended.
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}

void CImageListBox27::ReadImagePart(CBinaryStream& stream) noexcept {
  int32_t v = 0;
  // A refused version leaves the fields as they were. Versions above the written one are let
  // through, and the block length then skips what they add.
  if (!bReadVersion(stream, kOldestVersion, INT32_MAX, &v)) return;
  const uint32_t blockAt = stream.nPosition();
  const uint32_t block = stream.ReadInt32();
  for (int32_t* field : {&styleWord, &minimumLinesAcross, &verticalScrolling, &imageWidth, &imageHeight, &sideSpace,
                         &verticalSpacing, &cellMargin, &gridMode})
    *field = ReadInt(stream);
  bReadDescText(stream, defaultImageName);
  if (v >= 801) {
    ReadSettings(stream, largeImageSettings);
    ReadSettings(stream, smallImageSettings);
  }
  if (v >= 802) bReadDescText(stream, imageItemName);
  if (v >= 803) storedWord = ReadInt(stream);
  if (block) EndRecord(stream, blockAt, block);
  // The display modes are the kind's own; only the large images' kept bit
  // comes from the description.
  const uint32_t kept = largeImageSettings ? largeImageSettings->nDisplayMode & kKeptModeBit : 0;
  // Both modes take the bit from the large images' settings; the mode read for the small images is
  // dropped.
  if (largeImageSettings) largeImageSettings->nDisplayMode = kLargeImageMode | kept;
  if (smallImageSettings) smallImageSettings->nDisplayMode = kSmallImageMode | kept;
  // The value read above only keeps the stream in step; the grid works with 1.
  minimumLinesAcross = 1;
  ComputeCellLayout();
}
