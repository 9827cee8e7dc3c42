/*
 * Rewrites fixed-size 8-bit texts in a record buffer so that blanks fill them up to the
 * terminator.
 */
#include "database/localfile/TextPadding.h"

#include <cstring>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"

void PadTextWithBlanks(const CItemDescription& item, CRecordBuffer& record) {
  const uint32_t size = item.nElementSize();
  // A size of 0 must stop here, or size - 1 below would wrap around to a huge length.
  if (item.nKind() != kKindText || item.bIsComposite() || size == 0) return;
  std::vector<uint8_t> padded(size - 1);
  for (uint32_t element = 0; element < item.nDimension(); ++element) {
    const auto* text = reinterpret_cast<const char*>(record.pGetItemValue(item, element));
    // The text ends at its first zero byte: with a size of 11, "Ab" is copied as 2 bytes and
    // followed by 8 blanks.
    const size_t length = strnlen(text, size - 1);
    std::memcpy(padded.data(), text, length);
    std::memset(padded.data() + length, ' ', padded.size() - length);
    record.WriteRawValue(item, padded.data(), uint32_t(padded.size()), element);
  }
}

void FillTextsWithBlanks(const CFileDescription& description, CRecordBuffer& record) {
  for (uint32_t n = 0; n < description.nGetItemCount(); ++n) PadTextWithBlanks(*description.pGetItem(n), record);
}
