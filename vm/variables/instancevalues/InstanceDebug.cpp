// What the debugger shows of an instance: a record by its own type, a
// variant member by the value it wraps, any other instance as "<class>".
#include <string>

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/storage/ValueDescription.h"

namespace {

constexpr uint16_t kRecordDescriptionCode = 47;

bool bDescribeByClassName(IValueDescription& description, CInstance* instance) noexcept {
  CClassDescription* cls = instance->pDescription();
  try {
    description.displayText = u"<" + (cls ? cls->Name() : std::u16string()) + u">";
  } catch (...) {
    return false;
  }
  // Flagged as described, and expandable into its members as every
  // object the storage layer names.
  description.nFlags |= kDescriptionHasValue | kDescriptionExpandable;
  // The description's type is a plain copy that holds no reference.
  CValueType type(CInstance::kInstanceTypeCode, 0);
  if (cls) type.SetDescription(cls);
  description.type = type;
  type.Release();
  return true;
}

// A wrapped variant node that holds members is an object: it is not shown
// as a value.
bool bWrapsObjectNode(CStackEntry& value) noexcept {
  if (value.nKind() != kVariantTreeCode) return false;
  CTypedValue typed;
  if (!value.bToTypedValue(&typed, 0, nullptr, nullptr)) return false;
  const CVariantMember* node = CVariantMember::pFromValue(typed);
  return node && (node->nFlags() & kVariantHasMembers);
}

// A value the storage layer does not describe: its text, flag bit 0 cleared.
bool bDescribeAsText(IValueDescription& description, CStackEntry& value, CExecContext* context,
                     CXError* error) noexcept {
  description.nFlags &= ~uint32_t(kDescriptionHasValue);
  CTypedValue typed;
  if (!value.bToTypedValue(&typed, 0, context, error)) return false;
  description.type = CValueType(typed.nLowType(), 0);
  const char16_t* text = nullptr;
  if (typed.nConvert(16, 0, nullptr) >= 100 || typed.nGetTextW(&text) != 0) return false;
  try {
    description.displayText = text ? text : u"";
  } catch (...) {
    return false;
  }
  return true;
}

// The wrapped value by its type, else by its text; false when the instance
// wraps no value or an object node.
bool bDescribeWrappedValue(IValueDescription& description, CInstance* instance, CExecContext* context,
                           CXError* error) noexcept {
  CClassDescription* cls = instance->pDescription();
  IComponentClass* machinery = cls ? cls->m_pComponentClass : nullptr;
  if (!machinery || !machinery->bHoldsValue()) return false;
  CStackEntry value;
  value.SetEmpty();
  bool described = false;
  if (machinery->bReadValue(instance, &value, context, error) && !bWrapsObjectNode(value))
    described = bDescribeStoredValue(description, value.pValue(), value.m_type, context, error) ||
                bDescribeAsText(description, value, context, error);
  value.Clear(context);
  return described;
}

}  // namespace

bool CInstance::DescribeForDebugger(void* out, CExecContext* context, CXError* error) noexcept {
  if (!out) return false;
  auto& description = *static_cast<IValueDescription*>(out);
  if (bIsComponentClass(kRecordClass)) {
    // A record's text would come from its implementation's element; without
    // one the debugger gets its type alone.
    description.type = CValueType(kRecordDescriptionCode, 0);
    return true;
  }
  if (bIsComponentClass(kVariantMemberClass) && bDescribeWrappedValue(description, this, context, error)) return true;
  return bDescribeByClassName(description, this);
}
