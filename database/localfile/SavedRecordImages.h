#pragma once
// The record images a saved position may keep: copies of a data source's
// current and second record buffers, so that returning to the position
// also returns the record contents the program was looking at.
#include "database/records/RecordBuffer.h"

class CSavedRecordImages {
 public:
  CSavedRecordImages() = default;
  ~CSavedRecordImages() { Drop(); }
  CSavedRecordImages(const CSavedRecordImages&) = delete;
  CSavedRecordImages& operator=(const CSavedRecordImages&) = delete;

  const CRecordBuffer* pCurrentImage() const noexcept { return m_current; }
  const CRecordBuffer* pSecondImage() const noexcept { return m_second; }

 private:
  friend void SaveRecordImages(CSavedRecordImages& saved, const CRecordBuffer* current, const CRecordBuffer* second);
  friend void RestoreRecordImages(const CSavedRecordImages& saved, CRecordBuffer* current, CRecordBuffer* second);
  void Drop() noexcept;

  CRecordBuffer* m_current = nullptr;
  CRecordBuffer* m_second = nullptr;
};

// Drops the images held, then keeps a whole copy of each buffer given; a
// copy that fails leaves that image out.
void SaveRecordImages(CSavedRecordImages& saved, const CRecordBuffer* current, const CRecordBuffer* second);
// The current buffer gets its image's contents back but keeps its record
// positions; the second buffer gets everything back. A buffer whose size
// differs from its image raises the copy's error.
void RestoreRecordImages(const CSavedRecordImages& saved, CRecordBuffer* current, CRecordBuffer* second);
