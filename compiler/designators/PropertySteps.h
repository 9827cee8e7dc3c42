#pragma once
// The steps of a double full stop: a property of the value before it. The
// compiler has no property finder, so no property has a number or a family
// here: a property of an element (a window, a control, a data file's item,
// an object whose type only the run time knows) is written as the generic
// element property, which the machine finds by its name; a property of a
// plain value is refused (704).
#include <cstdint>
#include <string>

#include "compiler/syntax/SyntaxRecords.h"

class CCandidateSet;
class CCodeGenerator;
class CInstrList;

// The instruction kinds of a generic property: of the value before it, and
// of a value that itself is a generic property.
inline constexpr int32_t IK_GENERIC_PROPERTY = 40;
inline constexpr int32_t IK_NESTED_GENERIC_PROPERTY = 152;

// A property as the source names it.
struct CPropertyName {
  std::u16string name;
  CSourceSpan span;
};

// Whether the candidate takes the property (the caller then admits it);
// when none does, the set's diagnostic says why.
bool ResolvePropertyAccess(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           CCandidateSet& set, const CSourceSpan& span) noexcept;
// By the type code of the value the candidate's last instruction yields.
bool ResolvePropertyByType(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           CCandidateSet& set, const CSourceSpan& span) noexcept;
// A property of a plain value (family: 0xFFFF from the value's type): the
// property needs an implementation for values, which no property has here
// (704 on the set); false.
bool ResolvePropertyOfValue(CCodeGenerator& generator, CInstrList& list, uint32_t family,
                            const CPropertyName& property, CCandidateSet& set, const CSourceSpan& span) noexcept;
// The same for a value of a given family.
bool ResolvePropertyOfFamily(CCodeGenerator& generator, CInstrList& list, uint32_t family,
                             const CPropertyName& property, CCandidateSet& set, const CSourceSpan& span) noexcept;
// Appends the property read by its name (kind 40, or 152 after a generic
// property), of an undetermined type; true.
bool AppendGenericElementProperty(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                                  int32_t kind, const CSourceSpan& span) noexcept;
// A property of an object: without a class description, the generic
// property.
bool ResolveObjectProperty(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           const CSourceSpan& span) noexcept;
