// The display state record of an image: its destination, source and clip
// rectangles, the two owner words and its settings' record, each part led
// by its length so that longer records of later versions read.
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "images/image/Image.h"
#include "images/image/ImageSettings.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kHeaderLength = 12;
constexpr uint32_t kLeadBytes = 16;  // record length, header length, header word, reserved
constexpr uint32_t kStateBytes = 3 * 16 + 8;
constexpr uint32_t kSettingsPresent = 1;

void WriteRect(CBinaryStream& stream, const Rect& rect) noexcept {
  for (int32_t value : {rect.left, rect.top, rect.right, rect.bottom}) stream.WriteInt32(uint32_t(value));
}

Rect ReadRect(CBinaryStream& stream) noexcept {
  Rect rect;
  for (int32_t* value : {&rect.left, &rect.top, &rect.right, &rect.bottom}) *value = int32_t(stream.ReadInt32());
  return rect;
}

// The settings' record in a stream of its own; empty when the settings
// keep none.
bool bWriteSettingsPart(CBinaryStream& stream, CImageSettings* settings) noexcept {
  CBinaryStream record(CBinaryStream::kSmallGrowthStep);
  if (!settings || !settings->bWriteRecord(record) || record.nSize() == 0) return stream.WriteInt32(0);
  if (!stream.WriteInt32(kSettingsPresent)) return false;
  const uint32_t start = stream.nBeginSizedBlock();
  return stream.WriteBytes(record.pData(), record.nSize()) && stream.nEndSizedBlock(start) != 0;
}

// Reads the settings part that ends at or before `end` into the image's
// settings (new ones when it has none); the cursor goes to the part's end.
bool bReadSettingsPart(CBinaryStream& stream, uint32_t end, CImage& image) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (length < 4 || length > end - start) return false;
  CBinaryStream record(CBinaryStream::kSmallGrowthStep);
  if (!record.WriteBytes(stream.pData() + start + 4, length - 4) || !record.bSetPosition(0)) return false;
  CImageSettings* settings = image.pSettings();  // with a reference of ours
  if (!settings) {
    settings = CImageSettingsObject::pCreate();
    if (!settings) return false;
    image.ShareSettings(settings);
  }
  settings->bReadRecord(record);
  settings->Release();
  return stream.bSetPosition(start + length);
}

}  // namespace

CBinaryStream* CImage::WriteDisplayState() noexcept {
  CBinaryStream* stream = new (std::nothrow) CBinaryStream(CBinaryStream::kSmallGrowthStep);
  if (!stream) return nullptr;
  const uint32_t start = stream->nBeginSizedBlock();
  bool written = stream->WriteInt32(kHeaderLength) && stream->WriteInt32(0) && stream->WriteInt32(0);
  for (const Rect* rect : {&m_dest, &m_source, &m_clip}) WriteRect(*stream, *rect);
  written = written && stream->WriteInt32(uint32_t(m_ownerWords[0])) && stream->WriteInt32(uint32_t(m_ownerWords[1]));
  written = written && bWriteSettingsPart(*stream, m_settings) && stream->nEndSizedBlock(start) != 0;
  if (!written || !stream->bSetPosition(0)) {
    stream->Release();
    return nullptr;
  }
  return stream;
}

bool CImage::ReadDisplayState(CBinaryStream* stream) noexcept {
  if (!stream || stream->nRemaining() < kLeadBytes) return false;
  const uint32_t start = stream->nPosition();
  const uint32_t length = stream->ReadInt32();
  if (length < kLeadBytes || length > stream->nRemaining() + 4) return false;
  const uint32_t end = start + length;
  const uint32_t headerLength = stream->ReadInt32();
  stream->ReadInt32();  // the header word
  const uint32_t reserved = stream->ReadInt32();
  if (headerLength >= kHeaderLength && reserved == 0 && headerLength - kHeaderLength <= end - stream->nPosition()) {
    stream->bSetPosition(stream->nPosition() + (headerLength - kHeaderLength));
    if (end - stream->nPosition() < kStateBytes + 4) return false;
    Rect* rects[] = {&m_dest, &m_source, &m_clip};
    for (Rect* rect : rects) *rect = ReadRect(*stream);
    m_ownerWords[0] = int32_t(stream->ReadInt32());
    m_ownerWords[1] = int32_t(stream->ReadInt32());
    if (stream->ReadInt32() == kSettingsPresent && !bReadSettingsPart(*stream, end, *this)) return false;
  }
  return stream->bSetPosition(end);
}
