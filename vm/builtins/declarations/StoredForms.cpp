/*
 * Reads texts, sized blocks and 32-bit values with a check before the content is used, so that
 * readers can refuse a stream that ends early.
 */
#include "vm/builtins/declarations/StoredForms.h"

bool bReadStoredText(CBinaryStream& stream, int32_t nKind, uint32_t nCodePage, std::u16string* pText) {
  const uint32_t codePage = nCodePage ? nCodePage : kDefaultStoredCodePage;
  // Without a buffer the call only measures. The count includes the closing zero, dropped at the
  // end: "abc" gives 4 and is cut to 3.
  const int32_t count = stream.nReadWide(nullptr, -1, nKind, codePage);
  if (count <= 0)
    return false;
  pText->assign(size_t(count), u'\0');
  if (stream.nReadWide(pText->data(), count, nKind, codePage) < 0)
    return false;
  pText->resize(size_t(count - 1));
  return true;
}

bool CSizedBlockReader::bOpen() noexcept {
  uint32_t size = 0;
  // The checked read answers the block's end position, or a negative value on failure.
  const int64_t end = m_stream.nReadInt32Checked(&size);
  if (end < 0)
    return false;
  m_nEnd = uint32_t(end);
  return true;
}

int32_t CSizedBlockReader::nReadInt32(int32_t nFallback) noexcept {
  if (!bInside(4))
    return nFallback;
  return int32_t(m_stream.ReadInt32());
}

bool bReadStoredInt32(CBinaryStream& stream, int32_t* pValue) {
  if (stream.nRemaining() < 4)
    return false;
  *pValue = int32_t(stream.ReadInt32());
  return true;
}
