/*
 * Keeps an error object's info items in tabInfo, where InfoKindOf(id) decides whether an entry's
 * value words hold a number, an owned text or a pointer. Values enter through StoreInfoValue,
 * which copies texts and adds references to objects, and leave through FreeInfoItem, which undoes
 * that. The table holds plain entries and knows nothing of this ownership, so an entry has to be
 * freed before it is dropped, unless another table has taken it over.
 */
#include <cstdlib>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/errors/InfoItemKinds.h"

namespace {

uint64_t nItemNumber64(const STInfoItem& item) {
  // Only the low 32 bits of value count: value 2 with valueHigh 1 gives 0x100000002.
  return static_cast<uint32_t>(item.value) | (static_cast<uint64_t>(item.valueHigh) << 32);
}

// What SetInfoItem takes for an item's value: the text or object itself, or
// the address of its number (kept in scratch).
const void* pItemValue(const STInfoItem& item, uint64_t& scratch) {
  switch (InfoKindOf(item.nId)) {
    case InfoKind::kInt32:
    case InfoKind::kInt64:
      // A 32-bit item takes the same path; StoreInfoValue then copies just the first four bytes of
      // scratch, which are the low half on a little-endian host.
      scratch = nItemNumber64(item);
      return &scratch;
    default: return reinterpret_cast<const void*>(item.value);
  }
}

}  // namespace

STInfoItem* CXError::pFindInfoItem(int32_t id) const noexcept {
  for (uint32_t i = 0; i < tabInfo.nCount(); ++i) {
    auto* item = static_cast<STInfoItem*>(tabInfo.pAt(i));
    if (item->nId == id) return item;
  }
  return nullptr;
}

void CXError::StoreInfoValue(STInfoItem& item, int32_t id, const void* value) noexcept {
  item.nId = id;
  item.value = 0;
  item.valueHigh = 0;
  switch (InfoKindOf(id)) {
    case InfoKind::kText: {
      char16_t* text = nullptr;
      DuplicateText(&text, static_cast<const char16_t*>(value));
      item.value = reinterpret_cast<uintptr_t>(text);
      break;
    }
    case InfoKind::kInt32: {
      int32_t number;
      std::memcpy(&number, value, sizeof number);
      item.value = static_cast<uint32_t>(number);
      break;
    }
    case InfoKind::kInt64: {
      uint64_t number;
      std::memcpy(&number, value, sizeof number);
      item.value = static_cast<uint32_t>(number);
      item.valueHigh = static_cast<uint32_t>(number >> 32);
      break;
    }
    case InfoKind::kCountedObject:
      static_cast<CKVUnknown*>(const_cast<void*>(value))->AddRef();
      item.value = reinterpret_cast<uintptr_t>(value);
      break;
    case InfoKind::kExceptionObject:
      static_cast<IExceptionObject*>(const_cast<void*>(value))->AddRef();
      item.value = reinterpret_cast<uintptr_t>(value);
      break;
    case InfoKind::kPointer: item.value = reinterpret_cast<uintptr_t>(value); break;
    case InfoKind::kIgnored: break;
  }
}

void CXError::SetInfoItem(int32_t id, const void* value) noexcept {
  // A null value leaves an item already stored under this id untouched; it does not remove it.
  if (!value || InfoKindOf(id) == InfoKind::kIgnored) return;
  if (STInfoItem* item = pFindInfoItem(id)) {
    // Setting the same object again must stop here: the release below could drop its last
    // reference before AddRef runs.
    if (id == EIT_DATAACCESS && item->value == reinterpret_cast<uintptr_t>(value)) return;
    FreeInfoItem(item);
    StoreInfoValue(*item, id, value);
    return;
  }
  STInfoItem item{};
  StoreInfoValue(item, id, value);
  // The table copies the entry, so the text or reference passes to it on success and has to be
  // given back here on failure.
  if (!tabInfo.bAdd(&item)) FreeInfoItem(&item);
}

bool CXError::bGetInfoItem(int32_t id, void* value) const noexcept {
  const STInfoItem* item = pFindInfoItem(id);
  // A null value only asks whether the item is present.
  if (!item || !value) return item != nullptr;
  switch (InfoKindOf(id)) {
    case InfoKind::kInt32: {
      auto number = static_cast<uint32_t>(item->value);
      std::memcpy(value, &number, sizeof number);
      break;
    }
    case InfoKind::kInt64: {
      uint64_t number = nItemNumber64(*item);
      std::memcpy(value, &number, sizeof number);
      break;
    }
    // Texts and objects are handed out as the stored pointer, with no copy and no added reference,
    // so they last only as long as the item.
    default: std::memcpy(value, &item->value, sizeof item->value); break;
  }
  return true;
}

void CXError::GetInfoItemAt(uint32_t index, int32_t* id, void* value) const noexcept {
  *id = 0;
  if (index >= tabInfo.nCount()) return;
  const auto* item = static_cast<const STInfoItem*>(tabInfo.pAt(index));
  if (InfoKindOf(item->nId) == InfoKind::kIgnored) return;
  *id = item->nId;
  bGetInfoItem(item->nId, value);
}

void CXError::FreeInfoItem(STInfoItem* item) noexcept {
  switch (InfoKindOf(item->nId)) {
    case InfoKind::kText: std::free(reinterpret_cast<char16_t*>(item->value)); break;
    case InfoKind::kCountedObject:
      if (item->value) reinterpret_cast<CKVUnknown*>(item->value)->Release();
      break;
    case InfoKind::kExceptionObject:
      if (item->value) reinterpret_cast<IExceptionObject*>(item->value)->Release();
      break;
    default: break;
  }
  item->value = 0;
  item->valueHigh = 0;
}

void CXError::ClearInfoItems() noexcept {
  for (uint32_t i = tabInfo.nCount(); i > 0; --i) FreeInfoItem(static_cast<STInfoItem*>(tabInfo.pAt(i - 1)));
  tabInfo.FreeAll();
}

void CXError::TakeInfoItemsFrom(const CXError& source, bool bMove) noexcept {
  ClearInfoItems();
  auto& from = const_cast<CXError&>(source);
  for (uint32_t i = 0; i < from.tabInfo.nCount(); ++i) {
    auto* item = static_cast<STInfoItem*>(from.tabInfo.pAt(i));
    // A data access object passes only between errors of the same component.
    bool allowed = item->nId != EIT_DATAACCESS || from.nComponent == nComponent;
    if (!bMove) {
      uint64_t scratch = 0;
      if (allowed) SetInfoItem(item->nId, pItemValue(*item, scratch));
    } else if (!allowed || !tabInfo.bAdd(item)) {
      from.FreeInfoItem(item);
    }
  }
  // The moved entries now belong to this table, so the source drops its entries without freeing
  // their values.
  if (bMove) from.tabInfo.FreeAll();
}
