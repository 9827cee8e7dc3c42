#include "controls/appearance/descriptions/TextBoxStyleDesc.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

bool CTextBoxStyleDesc::bWrite(CBinaryStream& stream) noexcept {
  if (!CStyleDesc::bWrite(stream) || !stream.WriteInt32(pszText.empty() ? kMarker : kMarkerWithText)) return false;
  for (uint32_t word : Words)
    if (!stream.WriteInt32(word)) return false;
  return pszText.empty() || bWriteSized(stream, [&] { return bWriteDescText(stream, pszText); });
}

// Only the marker with text announces the sized text: any other first word,
// large or not, is the first colour of an older record.
void CTextBoxStyleDesc::Read(CBinaryStream& stream) noexcept {
  CStyleDesc::Read(stream);
  const uint32_t marker = stream.ReadInt32();
  const bool marked = marker == kMarker || marker == kMarkerWithText;
  Words[0] = marked ? stream.ReadInt32() : marker;
  for (int32_t i = 1; i < kWords; ++i) Words[i] = stream.ReadInt32();
  if (bBorder) Frame.SetShape(CFrameStyle::kRingFrameSecond);
  if (marker == kMarkerWithText) ReadSized(stream, [&] { bReadDescText(stream, pszText); });
  else pszText.clear();
}
