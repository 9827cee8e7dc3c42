#include "vm/startup/messages/MessageFileReader.h"

#include <algorithm>
#include <cstring>

#include "common/strings/StringCodePages.h"
#include "common/text/Utf8.h"

namespace {
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kLegacyCodePage = 1252;
constexpr uint32_t kUtf8CodePage = 65001;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
}  // namespace

bool CMessageFileReader::bOpen(const char16_t* path) noexcept {
  return path && CKVFile::bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                FILE_FLAG_RANDOM_ACCESS, nullptr);
}

bool CMessageFileReader::bReadU32(uint32_t* value) noexcept {
  uint8_t bytes[4];
  uint32_t read = 0;
  if (!bRead(bytes, 4, &read) || read != 4) return false;
  *value = U32(bytes);
  return true;
}

bool CMessageFileReader::bReadHeader(int64_t& position) noexcept {
  if (!CKVFile::bReadHeader(position) || !bSeek(position, kSeekBegin)) return false;
  uint32_t indexOffset = 0;
  if (!bReadU32(&m_formatVersion) || !bReadU32(&indexOffset)) return false;
  if (m_formatVersion < kMessageFileUtf8Version) m_codePage = kLegacyCodePage;
  position += 8;
  m_indexPosition = position + int64_t(indexOffset);
  return true;
}

bool CMessageFileReader::bLoadIndex() noexcept {
  if (m_indexLoaded) return true;
  if (m_indexAttempted) return false;
  m_indexAttempted = true;
  uint32_t count = 0;
  if (!bSeek(m_indexPosition, kSeekBegin) || !bReadU32(&count)) return false;
  const uint64_t bytes = uint64_t(count) * kEntrySize;
  // A count that the file cannot hold is refused before any allocation.
  if (bytes > UINT32_MAX || int64_t(bytes) > nGetLength() - m_indexPosition - 4) return false;
  try {
    std::vector<uint8_t> raw(static_cast<size_t>(bytes));
    uint32_t read = 0;
    if (count && (!bRead(raw.data(), uint32_t(bytes), &read) || read != bytes)) return false;
    m_index.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = raw.data() + size_t(i) * kEntrySize;
      m_index[i] = {U32(p), uint64_t(U32(p + 4)) | uint64_t(U32(p + 8)) << 32};
    }
  } catch (...) {
    m_index.clear();
    return false;
  }
  m_entryCount = count;
  m_indexPosition += 4 + int64_t(bytes);
  m_indexLoaded = true;
  return true;
}

int64_t CMessageFileReader::nTextPosition(uint32_t number) noexcept {
  if (!bLoadIndex()) return 0;
  auto found = std::lower_bound(m_index.begin(), m_index.end(), number,
                                [](const SEntry& entry, uint32_t n) { return entry.number < n; });
  if (found == m_index.end() || found->number != number) return 0;
  // An offset past the file's end is damage (and could overflow the sum).
  if (found->offset > uint64_t(std::max<int64_t>(nGetLength() - m_indexPosition, 0))) return 0;
  return m_indexPosition + int64_t(found->offset);
}

bool CMessageFileReader::bGetText(uint32_t number, std::u16string& text) noexcept {
  text.clear();
  const int64_t position = nTextPosition(number);
  uint32_t length = 0;
  if (position <= 0 || !bSeek(position + 1, kSeekBegin) || !bReadU32(&length)) return false;
  if (int64_t(length) > nGetLength() - position - 5) return false;
  try {
    std::string bytes(length, '\0');
    uint32_t read = 0;
    if (length && (!bRead(bytes.data(), length, &read) || read != length)) return false;
    if (m_codePage == kUtf8CodePage) {
      text = Utf8ToUtf16(bytes);
      return true;
    }
    return bWideFromCodePage(m_codePage, bytes.data(), length, &text);
  } catch (...) {
    return false;
  }
}

bool CMessageFileReader::bGetText(uint32_t number, char16_t* buffer, uint32_t size) noexcept {
  if (!buffer || size == 0) return false;
  std::u16string text;
  if (!bGetText(number, text)) return false;
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return true;
}
