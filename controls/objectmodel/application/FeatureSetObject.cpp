/*
 * Wraps a feature set in a shared reference count and moves its block through a byte stream.
 */
#include "controls/objectmodel/application/FeatureSetObject.h"

#include <vector>

#include "common/binarystream/BinaryStream.h"

void CFeatureSetObject::Destroy(uint32_t flags) noexcept {
  // Without kDestroyFree only the destructor runs and the storage stays with the caller.
  if (flags & kDestroyFree) delete this;
  else this->~CFeatureSetObject();
}

IFeatureSetBase* CFeatureSetObject::nAddReference() noexcept {
  nAddCountedReference();
  return this;
}

uint32_t CFeatureSetObject::nAddCountedReference() noexcept {
  return references_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t CFeatureSetObject::nReleaseReference() noexcept {
  // Acquire-release ordering lets the last releaser see the other threads' writes before it
  // deletes. The count is kept in a local because the object may be gone at the return.
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) Destroy(kDestroyFree);
  return left;
}

bool CFeatureSetObject::bWrite(CBinaryStream* stream) noexcept {
  if (!stream) return false;
  // Building the block allocates; an exception leaving this noexcept method would end the program.
  try {
    const std::vector<uint8_t> block = set_.Write();
    return stream->WriteBytes(block.data(), uint32_t(block.size()));
  } catch (...) {
    return false;
  }
}

bool CFeatureSetObject::bRead(CBinaryStream* stream) noexcept {
  if (!stream || (stream->bIsEncoded() && !stream->bDecode())) return false;
  const size_t used = set_.nRead({stream->pData() + stream->nPosition(), stream->nRemaining()});
  // The cursor moves only after a successful read, by the whole record.
  return used != 0 && stream->bSetPosition(stream->nPosition() + uint32_t(used));
}
