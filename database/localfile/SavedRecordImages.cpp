/*
 * Copies a data source's two record buffers into a holder and later writes them back, with a
 * missing image leaving its buffer untouched.
 */
#include "database/localfile/SavedRecordImages.h"

#include <new>

#include "database/foundation/EngineError.h"

namespace {

constexpr uint32_t kWholeImage = kCloneMemos | kCloneNumbers | kCloneData;
constexpr uint32_t kContentsOnly = kCloneMemos | kCloneData;

// Failure to copy becomes null here, so saving a position goes on without that image.
CRecordBuffer* pCopyOrNone(const CRecordBuffer* buffer) noexcept {
  if (!buffer) return nullptr;
  try {
    return buffer->pClone(kWholeImage);
  } catch (const _CXErrorModule7&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void CSavedRecordImages::Drop() noexcept {
  if (m_current) m_current->Release();
  if (m_second) m_second->Release();
  // Nulling the pointers keeps a later Drop, such as the destructor's, from releasing the same
  // buffers twice.
  m_current = m_second = nullptr;
}

void SaveRecordImages(CSavedRecordImages& saved, const CRecordBuffer* current, const CRecordBuffer* second) {
  saved.Drop();
  saved.m_current = pCopyOrNone(current);
  saved.m_second = pCopyOrNone(second);
}

void RestoreRecordImages(const CSavedRecordImages& saved, CRecordBuffer* current, CRecordBuffer* second) {
  // Without kCloneNumbers the buffer's record positions survive.
  if (current && saved.m_current) current->CopyFrom(*saved.m_current, kContentsOnly);
  if (second && saved.m_second) second->CopyFrom(*saved.m_second, kWholeImage);
}
