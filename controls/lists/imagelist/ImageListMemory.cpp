// The memory an image list box holds beyond the list box's: its names and,
// for a list of its own rows, each row's caption and image record.
#include "controls/lists/imagelist/ImageListBox27.h"

namespace {

uint64_t nValueSize(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) == 0) return text ? (std::char_traits<char16_t>::length(text) + 1) * 2 : 0;
  uint32_t size = 0;
  return value.nGetRawSize(&size) == 0 ? size : 0;
}

}  // namespace

uint64_t CImageListBox27::nGetFieldMemory(uint32_t flags) noexcept {
  uint64_t size = CListBox::nGetFieldMemory(flags) + defaultImageName.size() + imageItemName.size();
  if (fillMode == kFillBrowse) return size;
  for (int32_t row = 0; row < nItemCount(); ++row) size += nGetImageRowMemory(row);
  return size;
}

uint64_t CImageListBox27::nGetImageRowMemory(int32_t row) noexcept {
  const CListRow* record = pGetRowRecord(row);
  if (!record) return 0;
  uint64_t size = record->itemData.size() + 1;
  if (const auto* image = dynamic_cast<const CImageRow*>(record->attachment.get()))
    size += sizeof(CImageRow) + nValueSize(image->imageValue);
  return size;
}
