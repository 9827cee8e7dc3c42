#include "database/records/ItemNullProperties.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/datasource/DataSourceProperties.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "common/component/DatabaseItemFace.h"

namespace {

// Where the refusals of the item properties are reported.
constexpr uint32_t kModuleItemProperties = 156;

[[noreturn]] void RefuseProperty(int32_t line, const CItemDescription& item) {
  ThrowInternalError(kModuleItemProperties, uint32_t(line), kErrPropertyNotApplicable, item.Name().c_str());
}

}  // namespace

void ReadNullProperty(int32_t property, const CItemDescription& item, bool mayBeNull, bool hasValue,
                      CTypedValue* out) {
  if (property == kItemPropertyNull) return out->SetBoolean(mayBeNull && !hasValue);
  if (property == kItemPropertyNullable) return out->SetBoolean(mayBeNull);
  RefuseProperty(1, item);
}

bool bNullAskedBy(int32_t property, const CItemDescription& item, const CTypedValue& value) {
  if (property != kItemPropertyNull) RefuseProperty(2, item);
  const uint32_t type = value.nLowType();
  int32_t number = 0;
  return (type == kTypeBoolean || type == kTypeInt32) && !IsFailure(value.nGetInt32(&number)) && number != 0;
}

void CheckNullAccepted(const CFileDescription& description, const CItemDescription& item,
                       const std::u16string& file) {
  if (!description.bManagesNulls()) ThrowInternalError(kModuleItemProperties, 3, kErrNullRefused, file.c_str());
  if (!item.bIsNullable()) ThrowInternalError(kModuleItemProperties, 4, kErrItemRefusesNull, item.Name().c_str());
}
