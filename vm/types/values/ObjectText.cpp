/*
 * Passes requests for an object's text or shared content to functions installed at run time. Text
 * readers have one slot per type code, and shared data has a single reader of its own. An empty
 * slot yields a fixed error code instead of a call.
 */
#include "vm/types/values/ObjectText.h"

#include <atomic>

#include "common/values/TypeCodes.h"

namespace {

constexpr uint16_t kCodeOwnTextFirst = 69, kCodeOwnTextSecond = 70;

std::atomic<ObjectTextFn> gaReaders[4];
std::atomic<SharedDataFn> gSharedData{nullptr};

// Compares the code exactly, with no masking, so a code carrying extra bits finds no slot.
std::atomic<ObjectTextFn>* pSlot(uint16_t nCode) noexcept {
  switch (nCode) {
    case kCodeOwnTextFirst: return &gaReaders[0];
    case kCodeOwnTextSecond: return &gaReaders[1];
    case kTypeEnumeration: return &gaReaders[2];
    case kTypeCombination: return &gaReaders[3];
    default: return nullptr;
  }
}

}  // namespace

void SetObjectTextReader(uint16_t nCode, ObjectTextFn pfnRead) noexcept {
  if (std::atomic<ObjectTextFn>* pEntry = pSlot(nCode)) pEntry->store(pfnRead, std::memory_order_release);
}

void SetSharedDataReader(SharedDataFn pfnRead) noexcept { gSharedData.store(pfnRead, std::memory_order_release); }

int nObjectText(uint16_t nCode, const void* pObject, std::u16string* pOut) noexcept {
  // Cleared first, so the caller gets an empty text and not an old one when no reader is
  // installed.
  pOut->clear();
  std::atomic<ObjectTextFn>* pEntry = pSlot(nCode);
  ObjectTextFn pfnRead = pEntry ? pEntry->load(std::memory_order_acquire) : nullptr;
  return pfnRead ? pfnRead(pObject, pOut) : kResultNotConvertible;
}

int nSharedDataContent(const void* pObject, CRefString* pContent, bool* pbText) noexcept {
  *pbText = false;
  // Without a reader *pbText is false and *pContent keeps its earlier content.
  SharedDataFn pfnRead = gSharedData.load(std::memory_order_acquire);
  return pfnRead ? pfnRead(pObject, pContent, pbText) : kResultUnreadableData;
}
