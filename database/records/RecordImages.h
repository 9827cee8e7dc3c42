#pragma once
// IRecordImages: the record images a data source hands out to its
// physical file, which points them at its data file when the source opens
// it and detaches them when the source lets it go: the working record,
// the image of the record read last, and the three versions of a record
// kept after a modification conflict (as read, in the file, to write).
// It also tells whether the source works with memos at all.
#include <cstdint>

class CRecordBuffer;

class IRecordImages {
 public:
  static constexpr uint32_t kRecordImageCount = 5;
  // Null for an image the source does not have.
  virtual CRecordBuffer* pGetRecordImage(uint32_t index) const noexcept = 0;
  // False when the source ignores every memo (memo mode 1000 for its
  // file and for each of its memo items).
  virtual bool bUsesMemos() const noexcept { return true; }

 protected:
  ~IRecordImages() = default;
};
