#pragma once
// The place of each open file as the context's record operations leave it:
// its current record, the found and out flags of the last move and the
// record buffer that holds the current record. Files are walked in the
// order of their record numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "database/records/RecordBuffer.h"

struct RecordBufferRelease {
  void operator()(CRecordBuffer* buffer) const noexcept { buffer->Release(); }
};
using RecordBufferHold = std::unique_ptr<CRecordBuffer, RecordBufferRelease>;

struct SRecordCursor {
  int64_t current = -1;  // none
  bool found = false;
  bool out = true;
  RecordBufferHold buffer;
};

// The last state the context recorded: its file's, or out and not found.
struct SLastState {
  int64_t record = -1;
  bool found = false;
  bool out = true;
};

class CRecordCursors {
 public:
  // The cursor of the file of the folded logical name (made when new).
  SRecordCursor& For(const std::u16string& foldedName) { return m_byName[foldedName]; }
  SRecordCursor* pFind(const std::u16string& foldedName) noexcept;
  void Forget(const std::u16string& foldedName) noexcept { m_byName.erase(foldedName); }
  void ForgetAll() noexcept { m_byName.clear(); }

 private:
  std::map<std::u16string, SRecordCursor> m_byName;
};
