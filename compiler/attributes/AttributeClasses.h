/*
 * Defines one final class per attribute, each combining a value family with the places it may be
 * put. The family base settles how a missing value, a constant, a name or a list is taken; the
 * overrides here open single placements or loosen the value rules. A placement that is not
 * overridden keeps the refusal of CAttribute. bCheckOther is not virtual, so no class here can
 * open other kinds of declaration.
 */
#pragma once
// The attribute of each family of the attribute table: what value it takes
// (through its family) and what it may be put on.
#include "compiler/attributes/Attribute.h"

// Flags: present or not.

class CAttrIndependentContext final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  // The target decides; variables and procedures keep the inherited refusal.
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept override {
    return bTargetAccepts(target, IAttributeTarget::kIndependentContext, ctx);
  }
};

// Goes on two kinds of declaration: an element that answers for the kAbstract family, and a
// procedure, which is accepted without a further test.
class CAttrAbstract final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept override {
    return bTargetAccepts(target, IAttributeTarget::kAbstract, ctx);
  }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Window, report and page names: on text variables.
class CAttrElementName final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  // A wrong type gives message 1103 with the type's name, while a procedure or a class element
  // gives the general 1102.
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// Accepts one masked type code only, that of a dynamic array, whatever its elements are.
class CAttrKeepMemory final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// On the simple types only.
class CAttrXmlAttribute final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// For procedures only; the flag passed to the check makes no difference.
class CAttrOverload final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Ends up refused everywhere: the procedure check never answers true, and the other placements
// keep the base refusal. The override exists for its own message.
class CAttrObjC final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckProcedure(CCodeGenerator* ctx, bool flag) noexcept override;
};

// Refused on variables of every type with a message of its own, and elsewhere by the base class.
class CAttrAssociated final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// The loosest of the three object checks: only the low byte of the type code counts.
class CAttrPresentation final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// For the two reference-like codes the check names, not for the plain object code.
class CAttrWeak final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// The strictest object check: the masked code must be exactly the object code.
class CAttrForceDestructor final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
};

// Accepted in all three overridable placements, so that the flag family can be used on each of
// them. No type or target is consulted.
class CAttrTestBoolean final : public CFlagAttribute {
 public:
  using CFlagAttribute::CFlagAttribute;
  bool bApplyToTarget(IAttributeTarget&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Integers.

class CAttrInternalOptions final : public CIntegerAttribute {
 public:
  using CIntegerAttribute::CIntegerAttribute;
  // The integer has its own check when it is applied; this one asks only whether the element takes
  // the family.
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept override {
    return bTargetAccepts(target, IAttributeTarget::kInternalOptions, ctx);
  }
  // The kind is a combination of bits, and names are looked up only for kAllowedOne, so this
  // attribute takes numbers but refuses names.
  AllowedValues Allowed() const noexcept override;
};

// Leaves Allowed() at its default, which accepts any number that converts to a 32-bit integer. A
// name is refused, because there are no entries to find it in.
class CAttrInitDependencies final : public CIntegerAttribute {
 public:
  using CIntegerAttribute::CIntegerAttribute;
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept override {
    return bTargetAccepts(target, IAttributeTarget::kInitDependencies, ctx);
  }
};

// The growth mode of a dynamic array: 0, 1 (without a value) or N.
class CAttrGrowth final : public CIntegerAttribute {
 public:
  using CIntegerAttribute::CIntegerAttribute;
  // Replaces the refusal for a missing value (1105). Nothing is stored, so bCheckVariable later
  // uses whatever the value object already holds.
  bool bApplyNoValue(CCodeGenerator*) noexcept override { return true; }
  // Changes the type's array descriptor when it accepts, so it is not a mere query.
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override;
  AllowedValues Allowed() const noexcept override;
};

// A value is required, since bApplyNoValue is not overridden. CDECL and 1 record the same value,
// as do STDCALL and 2; any other number or name is refused.
class CAttrCallingConvention final : public CIntegerAttribute {
 public:
  using CIntegerAttribute::CIntegerAttribute;
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
  AllowedValues Allowed() const noexcept override;
};

// Any 32-bit integer in any overridable placement; without a value it is still refused with 1105.
class CAttrTestInteger final : public CIntegerAttribute {
 public:
  using CIntegerAttribute::CIntegerAttribute;
  bool bApplyToTarget(IAttributeTarget&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Texts.

class CAttrControl final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  // Takes its text like the other text attributes, but no variable type is accepted, and the
  // message names the type.
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override { return bRefuseType(ctx, type); }
};

// Accepted on variables of every type, but not on procedures or class elements.
class CAttrMapping final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
};

// The XML description and web service attributes go on objects of the
// XML and web service components, which no declaration of this compiler
// gives: every type is refused.
class CAttrXsd final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override { return bRefuseType(ctx, type); }
};

// The value may be accepted while the placement is not: the two are checked by separate calls.
class CAttrWebService final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept override { return bRefuseType(ctx, type); }
};

// The text is optional. Goes on class elements and variables; procedures keep the base refusal.
class CAttrUseful final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bApplyToTarget(IAttributeTarget&, CCodeGenerator*) noexcept override { return true; }
  bool bApplyNoValue(CCodeGenerator*) noexcept override { return true; }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
};

// For procedures only, with or without a text.
class CAttrDeterministic final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bApplyNoValue(CCodeGenerator*) noexcept override { return true; }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Unlike the two classes above, it needs a text: the missing value keeps message 1105.
class CAttrTestString final : public CTextAttribute {
 public:
  using CTextAttribute::CTextAttribute;
  bool bApplyToTarget(IAttributeTarget&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};

// Any value.

// False or a text.
class CAttrSerialize final : public CValueAttribute {
 public:
  using CValueAttribute::CValueAttribute;
  // The target has the last word on class elements; variables are accepted below without a test.
  bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept override {
    return bTargetAccepts(target, IAttributeTarget::kSerialize, ctx);
  }
  bool bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept override;
  // Only constants are taken, so a bare name is refused as an invalid value (1107), not looked up
  // or stored as text.
  bool bApplyName(const char16_t*, CCodeGenerator* ctx, const CLeaf* position) noexcept override {
    return bRefuseValue(ctx, position);
  }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
};

// Records the constant as it is, with no conversion or check of its type. A name, a list or a
// missing value is still refused.
class CAttrTestVariant final : public CValueAttribute {
 public:
  using CValueAttribute::CValueAttribute;
  bool bApplyToTarget(IAttributeTarget&, CCodeGenerator*) noexcept override { return true; }
  bool bApplyValue(const CTypedValue& value, CCodeGenerator*, const CLeaf*) noexcept override {
    Value().SetAny(value);
    return true;
  }
  bool bApplyName(const char16_t*, CCodeGenerator* ctx, const CLeaf* position) noexcept override {
    return bRefuseValue(ctx, position);
  }
  bool bCheckVariable(CCompiledType&, CCodeGenerator*) noexcept override { return true; }
  bool bCheckProcedure(CCodeGenerator*, bool) noexcept override { return true; }
};
