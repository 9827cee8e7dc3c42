// The bound item as the database context describes it: the type of its
// values, and what a value becomes to fit it.
#include <cstdint>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/binding/FieldBinding.h"

namespace {

bool bIsTextType(uint32_t type) noexcept {
  return (type >= 16 && type <= 23) || type == 81 || type == 110 || type == 134;
}

}  // namespace

uint32_t CFieldBinding::nItemValueType(IDatabaseContextFace* source) const noexcept {
  if (!source || pszFile.empty() || pszItem.empty()) return 0;
  IDatabaseItemFace* item = nullptr;
  const auto word = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
  if (nCallContext(source, kOpGetItem, word(pszFile.c_str()), word(pszItem.c_str()), word(&item)) != 0 || !item)
    return 0;
  const uint32_t type = item->pOperations->nValueType(item);
  item->pOperations->Release(item);
  return type;
}

void CFieldBinding::AdaptValueToItem(IDatabaseContextFace* source, CTypedValue* value) const noexcept {
  if (value->nLowType() != kTypeBoolean || !bIsTextType(nItemValueType(source))) return;
  int32_t truth = 0;
  value->nGetInt32(&truth);
  value->SetString(truth ? u"O" : u"N");
}
