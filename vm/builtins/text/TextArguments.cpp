#include "vm/builtins/text/TextArguments.h"

#include <cstring>
#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"

STextArg TextArgument(const SBuiltinCall& call, void* const* arguments, uint32_t position) noexcept {
  STextArg arg;
  if (!arguments || !arguments[position] || position >= call.nArgCount) return arg;
  const CStackEntry& slot = call.pContext->m_pStackTop[-int32_t(call.nArgCount) + int32_t(position)];
  arg.nType = slot.nKind();
  if (arg.bIsString()) arg.text = *static_cast<const CRefString*>(arguments[position]);
  return arg;
}

bool bReadTextList(const uint8_t* block, std::vector<STextArg>* items) noexcept {
  items->clear();
  if (!block) return true;
  try {
    for (const uint8_t* entry = block;; entry += kListEntrySize) {
      STextArg item;
      std::memcpy(&item.nType, entry + kListEntryTypeOffset, sizeof item.nType);
      if (item.nType == kTextNone) break;
      std::memcpy(&item.nIdentity, entry + kListEntryIdentityOffset, sizeof item.nIdentity);
      if (item.bIsString()) {
        // The entry's handle is not aligned: it is shared through a copy.
        alignas(CRefString) unsigned char handle[sizeof(CRefString)];
        std::memcpy(handle, entry, sizeof handle);
        item.text = *std::launder(reinterpret_cast<const CRefString*>(handle));
      }
      items->push_back(std::move(item));
    }
  } catch (const std::bad_alloc&) {
    items->clear();
    return false;
  }
  return true;
}

CTextListArgument::CTextListArgument(void* const* arguments, uint32_t position) noexcept {
  const uint8_t* block = nullptr;
  if (arguments && arguments[position]) std::memcpy(&block, arguments[position], sizeof block);
  bReadTextList(block, &m_items);
}
