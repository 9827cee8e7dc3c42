#pragma once
// One attribute written on a declaration: the object that checks the value
// written and the kind of declaration it is put on, and records what was
// written in its value object (which the attribute list owns). Every
// refusal is reported through the generator when there is one and the
// attribute has a position; the answer is false all the same.
#include <cstdint>
#include <string>

#include "compiler/attributes/AttributeValue.h"

class CCodeGenerator;
struct CCompiledType;
struct CLeaf;

// The values an attribute takes by name: each entry's names in the three
// language columns and its value.
struct AllowedValue {
  const char16_t* names[3];
  int32_t value;
};
// Kinds of the allowed values: any value, one of the entries, a
// combination of the entries' bits.
enum : int32_t {
  kAllowedAny = 0,
  kAllowedOne = 1,
  kAllowedBits = 2,
};
struct AllowedValues {
  int32_t kind = kAllowedAny;
  const AllowedValue* entries = nullptr;
  uint32_t count = 0;
};

class CAttribute;

// An element under declaration that takes attributes itself (a class): it
// answers, for each of the five attribute families of the table's target
// column, whether it takes the attribute.
class IAttributeTarget {
 public:
  enum Family : int32_t {
    kIndependentContext = 1,
    kInternalOptions = 2,
    kInitDependencies = 3,
    kAbstract = 4,
    kSerialize = 5,
  };
  virtual bool bAccepts(Family family, const CAttribute& attribute) noexcept = 0;

 protected:
  ~IAttributeTarget() = default;
};

class CAttribute {
 public:
  CAttribute(CAttributeValue& value, const char16_t* name, const CLeaf* position, const CLeaf* valuePosition) noexcept
      : m_value(value), m_name(name), m_position(position), m_valuePosition(valuePosition) {}
  virtual ~CAttribute() = default;
  CAttribute(const CAttribute&) = delete;
  CAttribute& operator=(const CAttribute&) = delete;

  // Written without a value, with one constant, with one name, or with a
  // list (one call per element, numbered from 0).
  virtual bool bApplyNoValue(CCodeGenerator* ctx) noexcept = 0;
  virtual bool bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept = 0;
  virtual bool bApplyName(const char16_t* text, CCodeGenerator* ctx, const CLeaf* position) noexcept = 0;
  virtual bool bApplyListValue(int32_t index, const CTypedValue& value, CCodeGenerator* ctx,
                               const CLeaf* position) noexcept = 0;
  virtual bool bApplyListName(int32_t index, const char16_t* text, CCodeGenerator* ctx,
                              const CLeaf* position) noexcept = 0;
  // May it be put on a variable, member or parameter of the type (applied
  // when it may)? On a procedure? No attribute is put on another kind of
  // declaration (1102).
  virtual bool bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept;
  virtual bool bCheckProcedure(CCodeGenerator* ctx, bool flag) noexcept;
  bool bCheckOther(CCodeGenerator* ctx) noexcept;
  // May it be put on the element? By default not (1102).
  virtual bool bApplyToTarget(IAttributeTarget& target, CCodeGenerator* ctx) noexcept;
  // The values it takes by name or number.
  virtual AllowedValues Allowed() const noexcept { return {}; }

  uint16_t nValueTypeCode() const noexcept { return m_value.nGetTypeCode(); }
  const char16_t* pszName() const noexcept { return m_name; }
  CAttributeValue& Value() noexcept { return m_value; }

 protected:
  // Reports the message at the attribute's position with its name (and a
  // further argument); answers false.
  bool bRefuse(CCodeGenerator* ctx, int32_t message, const char16_t* extra = nullptr) const noexcept;
  // The target's answer for the family; a refusal is message 1102.
  bool bTargetAccepts(IAttributeTarget& target, IAttributeTarget::Family family, CCodeGenerator* ctx) noexcept;
  // Message 1107 at the value's position.
  bool bRefuseValue(CCodeGenerator* ctx, const CLeaf* position) const noexcept;
  // Message 1103: not on a variable of this type.
  bool bRefuseType(CCodeGenerator* ctx, const CCompiledType& type) const noexcept;

 private:
  CAttributeValue& m_value;
  const char16_t* m_name;
  const CLeaf* m_position;
  const CLeaf* m_valuePosition;
};

// The families: how a value written is taken.

// Present or absent: any value or list is refused (1104).
class CFlagAttribute : public CAttribute {
 public:
  using CAttribute::CAttribute;
  bool bApplyNoValue(CCodeGenerator*) noexcept override { return true; }
  bool bApplyValue(const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept override;
  bool bApplyName(const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept override;
  bool bApplyListValue(int32_t, const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept override;
  bool bApplyListName(int32_t, const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept override;
};

// One value; a list is refused (1106); without a value 1105.
class CValueAttribute : public CAttribute {
 public:
  using CAttribute::CAttribute;
  bool bApplyNoValue(CCodeGenerator* ctx) noexcept override;
  bool bApplyListValue(int32_t, const CTypedValue&, CCodeGenerator* ctx, const CLeaf*) noexcept override;
  bool bApplyListName(int32_t, const char16_t*, CCodeGenerator* ctx, const CLeaf*) noexcept override;
};

// An integer, given as a number or by the name of an allowed value.
class CIntegerAttribute : public CValueAttribute {
 public:
  using CValueAttribute::CValueAttribute;
  bool bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept override;
  bool bApplyName(const char16_t* text, CCodeGenerator* ctx, const CLeaf* position) noexcept override;
};

// A text, given as a constant that has one or as a name.
class CTextAttribute : public CValueAttribute {
 public:
  using CValueAttribute::CValueAttribute;
  bool bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept override;
  bool bApplyName(const char16_t* text, CCodeGenerator* ctx, const CLeaf* position) noexcept override;
};

// Whether the attribute's value is one the allowed values accept (the
// integer recorded).
bool bCheckAllowedValue(CAttribute& attribute) noexcept;
