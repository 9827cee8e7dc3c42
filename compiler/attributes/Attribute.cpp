/*
 * Holds the refusal paths and value handling shared by the attributes. The base class refuses each
 * placement by default, so an attribute is allowed only where a derived class overrides the check.
 * The flag, value, integer and text families decide which written forms are taken, and store an
 * accepted one through Value(). Refusals go through bRefuse or bRefuseValue, which answer false
 * whether or not a message could be reported, so callers can write "test || bRefuse(...)".
 * bCheckAllowedValue reads the recorded integer, so it must run after the value has been stored.
 */
#include "compiler/attributes/Attribute.h"

#include <new>
#include <string>

#include "common/text/TextCompare.h"
#include "compiler/attributes/AttributeMessages.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeNames.h"

bool CAttribute::bCheckVariable(CCompiledType&, CCodeGenerator* ctx) noexcept {
  return bRefuse(ctx, kErrAttributeNotHere);
}

bool CAttribute::bCheckProcedure(CCodeGenerator* ctx, bool) noexcept { return bRefuse(ctx, kErrAttributeNotHere); }

bool CAttribute::bCheckOther(CCodeGenerator* ctx) noexcept { return bRefuse(ctx, kErrAttributeNotHere); }

bool CAttribute::bApplyToTarget(IAttributeTarget&, CCodeGenerator* ctx) noexcept {
  return bRefuse(ctx, kErrAttributeNotHere);
}

// Passes the attribute itself along, so the target can decide by the attribute as well as by the
// family. The refusal runs only when the target answers false.
bool CAttribute::bTargetAccepts(IAttributeTarget& target, IAttributeTarget::Family family,
                                CCodeGenerator* ctx) noexcept {
  return target.bAccepts(family, *this) || bRefuse(ctx, kErrAttributeNotHere);
}

bool CAttribute::bRefuse(CCodeGenerator* ctx, int32_t message, const char16_t* extra) const noexcept {
  // Without a generator or a position the refusal is silent, but the answer stays false.
  if (!ctx || !m_position) return false;
  if (extra)
    ctx->ReportMessage(message, m_position, {m_name, extra});
  else
    ctx->ReportMessage(message, m_position, {m_name});
  return false;
}

bool CAttribute::bRefuseValue(CCodeGenerator* ctx, const CLeaf* position) const noexcept {
  // The position of the element at fault wins over the one given at construction.
  const CLeaf* at = position ? position : m_valuePosition;
  // The attribute's own position is required too, although the message is placed at the value: an
  // attribute made without a position reports nothing here.
  if (ctx && m_position && at) ctx->ReportMessage(kErrAttributeValueInvalid, at, {m_name});
  return false;
}

bool CAttribute::bRefuseType(CCodeGenerator* ctx, const CCompiledType& type) const noexcept {
  try {
    // The formatted name is a temporary that lives until the end of this statement, so its pointer
    // stays valid for the whole bRefuse call.
    return bRefuse(ctx, kErrAttributeTypeRefused, FormatValueTypeName(type.code, type.typeName).c_str());
  } catch (const std::bad_alloc&) {
    // The empty text is not null, so the message still gets its two arguments when memory for the
    // type name runs out.
    return bRefuse(ctx, kErrAttributeTypeRefused, u"");
  }
}

bool CFlagAttribute::bApplyValue(const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesNoValue);
}
bool CFlagAttribute::bApplyName(const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesNoValue);
}
bool CFlagAttribute::bApplyListValue(int32_t, const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesNoValue);
}
bool CFlagAttribute::bApplyListName(int32_t, const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesNoValue);
}

bool CValueAttribute::bApplyNoValue(CCodeGenerator* ctx) noexcept { return bRefuse(ctx, kErrAttributeNeedsValue); }
bool CValueAttribute::bApplyListValue(int32_t, const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesOneValue);
}
bool CValueAttribute::bApplyListName(int32_t, const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept {
  return bRefuse(ctx, kErrAttributeTakesOneValue);
}

bool CIntegerAttribute::bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept {
  int32_t integer = 0;
  // A nonzero answer means the constant gave no 32-bit integer; nothing is recorded then.
  if (value.nGetInt32(&integer) != 0) return bRefuseValue(ctx, position);
  // Stored before the test because bCheckAllowedValue reads it back from the attribute. A refused
  // number therefore stays in the value object.
  Value().SetInt(integer);
  return bCheckAllowedValue(*this) || bRefuseValue(ctx, position);
}

// Names work only for the kind kAllowedOne. All three language columns are tried, whatever the
// language of the run, and null names are skipped. No further check is needed on a match, since
// the value comes from the allowed entries themselves.
bool CIntegerAttribute::bApplyName(const char16_t* text, CCodeGenerator* ctx, const CLeaf* position) noexcept {
  const AllowedValues allowed = Allowed();
  if (allowed.kind == kAllowedOne && text)
    for (uint32_t i = 0; i < allowed.count; ++i)
      for (const char16_t* name : allowed.entries[i].names)
        if (name && nCompareText(name, text, 3) == 0) {
          Value().SetInt(allowed.entries[i].value);
          return true;
        }
  return bRefuseValue(ctx, position);
}

bool CTextAttribute::bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept {
  std::u16string text;
  if (!bValueText(value, &text)) return bRefuseValue(ctx, position);
  Value().SetText(std::move(text));
  return true;
}

bool CTextAttribute::bApplyName(const char16_t* text, CCodeGenerator*, const CLeaf*) noexcept {
  // A null name is recorded as an empty text and accepted.
  Value().SetText(text ? text : u"");
  return true;
}

bool bCheckAllowedValue(CAttribute& attribute) noexcept {
  const AllowedValues allowed = attribute.Allowed();
  const int32_t value = attribute.Value().nGetInt();
  switch (allowed.kind) {
    case kAllowedAny:
      return true;
    case kAllowedOne:
      // With no entries the loop finds nothing and every value is refused.
      for (uint32_t i = 0; i < allowed.count; ++i)
        if (allowed.entries[i].value == value) return true;
      return false;
    case kAllowedBits: {
      // Works on the unsigned form so that the sign bit counts as an ordinary bit. Each entry
      // clears its bits, and anything left over was not allowed: with the single entry 1, the
      // value 3 leaves 2 and is refused, while 0 and 1 leave 0 and pass.
      uint32_t rest = uint32_t(value);
      for (uint32_t i = 0; i < allowed.count; ++i) rest &= ~uint32_t(allowed.entries[i].value);
      return rest == 0;
    }
    default:
      return false;
  }
}
