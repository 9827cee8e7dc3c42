/*
 * Sets, copies and streams the geometry of a nine-part image frame. Slices exist twice, as source
 * sizes that cut the image and as drawn sizes that lay out the target; each method here that
 * changes the source sizes ends by copying them to the drawn ones. The image itself is not touched
 * here.
 */
#include "controls/appearance/imageframes/ImageFrame.h"

#include "common/binarystream/BinaryStream.h"

void CImageFrame::DrawnFromSource() noexcept {
  nDrawnLeft = nLeft, nDrawnRight = nRight, nDrawnTop = nTop, nDrawnBottom = nBottom;
}

void CImageFrame::CopyFrom(const CImageFrame& other) noexcept {
  if (&other == this) return;
  nLeft = other.nLeft, nRight = other.nRight, nTop = other.nTop, nBottom = other.nBottom;
  bTileEdgesTopBottom = other.bTileEdgesTopBottom;
  bTileEdgesLeftRight = other.bTileEdgesLeftRight;
  bTileCentre = other.bTileCentre;
  for (int i = 0; i < kPartCount; ++i) Parts[i] = other.Parts[i];
  nSubLeft = other.nSubLeft, nSubTop = other.nSubTop, nSubRight = other.nSubRight, nSubBottom = other.nSubBottom;
  nStateColumns = other.nStateColumns;
  nCurrentColumn = other.nCurrentColumn;
  // Resolution, corner mode and drawn sizes start afresh, as after Read, and do not follow the
  // other frame.
  nResolution = 96;
  nCornerMode = 1;
  DrawnFromSource();
}

void CImageFrame::SetSliceSizes(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  nLeft = left < 0 ? 0 : left;
  nTop = top < 0 ? 0 : top;
  nRight = right < 0 ? 0 : right;
  nBottom = bottom < 0 ? 0 : bottom;
  DrawnFromSource();
}

void CImageFrame::SelectState(int32_t columns, int32_t state) noexcept {
  // A stored count of 0 or less would divide the image by nothing.
  nStateColumns = columns > 0 ? columns : 1;
  // With 4 columns, state 3 selects column 3, while state 4 or -1 falls back to column 0.
  nCurrentColumn = state >= 0 && state < nStateColumns ? state : 0;
  nStateRows = 1;
  nCurrentRow = 0;
}

bool CImageFrame::bFillsInterior(int32_t width) const noexcept {
  return Parts[kCentrePart] != 0 || nLeft >= width || nRight >= width || nTop >= width || nBottom >= width;
}

bool CImageFrame::bWrite(CBinaryStream& stream) const noexcept {
  // The order is the record format and must match Read: 8 words here and 9 parts make the 17 of
  // kRecordSize. A failed write stops at once and leaves a partial record in the stream.
  const int32_t words[] = {int32_t(kRecordVersion), nLeft, nRight, nTop, nBottom, bTileEdgesTopBottom,
                           bTileEdgesLeftRight, bTileCentre};
  for (int32_t word : words)
    if (!stream.WriteInt32(uint32_t(word))) return false;
  for (int32_t part : Parts)
    if (!stream.WriteInt32(uint32_t(part))) return false;
  return true;
}

void CImageFrame::Read(CBinaryStream& stream) noexcept {
  stream.ReadInt32();  // version, not checked
  int32_t* fields[] = {&nLeft, &nRight, &nTop, &nBottom, &bTileEdgesTopBottom, &bTileEdgesLeftRight, &bTileCentre};
  for (int32_t* field : fields) *field = int32_t(stream.ReadInt32());
  for (int32_t& part : Parts) part = int32_t(stream.ReadInt32());
  DrawnFromSource();
  nCornerMode = 1;
  nResolution = 96;
}
