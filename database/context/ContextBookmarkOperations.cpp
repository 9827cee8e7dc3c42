#include "database/context/ContextBookmarkOperations.h"

#include <string>

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

char16_t* Buffer(Words word) noexcept { return reinterpret_cast<char16_t*>(word); }

// Saving takes (out handle, file, key), copying (out handle, handle).
Words SaveBookmark(IDatabaseContextFace* self, Words out, Words name, Words key, Words, Words, Words) {
  int32_t handle = -1;
  const bool done = Context(self).SaveBookmark(&handle, Text(name), Text(key));
  PutHandle(out, handle);
  return done ? 1 : 0;
}
Words CopyBookmark(IDatabaseContextFace* self, Words out, Words handle, Words, Words, Words, Words) {
  int32_t copy = -1;
  const bool done = Context(self).CopyBookmark(&copy, int32_t(handle));
  PutHandle(out, copy);
  return done ? 1 : 0;
}
Words RestoreBookmark(IDatabaseContextFace* self, Words handle, Words mode, Words, Words, Words, Words) {
  return Context(self).RestoreBookmark(int32_t(handle), uint32_t(mode)) ? 1 : 0;
}
Words FreeBookmark(IDatabaseContextFace* self, Words handle, Words, Words, Words, Words, Words) {
  return Context(self).FreeBookmark(int32_t(handle)) ? 1 : 0;
}
// The records take (out two words, handle); the names (buffer, size, handle).
template <bool (CDatabaseContext::*Record)(int64_t*, int32_t)>
Words SavedRecord(IDatabaseContextFace* self, Words out, Words handle, Words, Words, Words, Words) {
  int64_t record = -1;
  const bool done = (Context(self).*Record)(&record, int32_t(handle));
  PutTwoWords(out, record);
  return done ? 1 : 0;
}
template <bool (CDatabaseContext::*Name)(char16_t*, uint32_t, int32_t)>
Words SavedFileName(IDatabaseContextFace* self, Words buffer, Words size, Words handle, Words, Words, Words) {
  return (Context(self).*Name)(Buffer(buffer), uint32_t(size), int32_t(handle)) ? 1 : 0;
}
template <int32_t (CDatabaseContext::*Compare)(int32_t, int32_t)>
Words CompareSaved(IDatabaseContextFace* self, Words first, Words second, Words, Words, Words, Words) {
  return Words(uint32_t((Context(self).*Compare)(int32_t(first), int32_t(second))));
}
Words BookmarkHasSource(IDatabaseContextFace* self, Words handle, Words, Words, Words, Words, Words) {
  return Context(self).bBookmarkHasSource(int32_t(handle)) ? 1 : 0;
}

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {kOpGetPositionFileName, SavedFileName<&CDatabaseContext::GetPositionFileName>},
    {kOpGetPositionRecord, SavedRecord<&CDatabaseContext::GetPositionRecord>},
    {kOpFreeBookmark, FreeBookmark},
    {kOpRestoreBookmark, RestoreBookmark},
    {kOpSaveBookmark, SaveBookmark},
    {kOpGetBookmarkRecord, SavedRecord<&CDatabaseContext::GetBookmarkRecord>},
    {kOpGetBookmarkFileName, SavedFileName<&CDatabaseContext::GetBookmarkFileName>},
    {kOpCopyBookmark, CopyBookmark},
    {kOpComparePositions, CompareSaved<&CDatabaseContext::ComparePositions>},
    {kOpCompareBookmarks, CompareSaved<&CDatabaseContext::CompareBookmarks>},
    {kOpBookmarkHasSource, BookmarkHasSource},
};

}  // namespace

void InstallBookmarkOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
