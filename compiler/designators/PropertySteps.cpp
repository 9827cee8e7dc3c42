/*
 * Decides what a property name does to one candidate, an instruction list whose last instruction
 * yields the value before the name. ResolvePropertyAccess chooses by that instruction's kind and,
 * where the kind does not settle it, hands over to ResolvePropertyByType, which chooses by the
 * value's type code. The paths end in one of two ways: a generic property instruction is appended
 * and the answer is true, or the answer is false and nothing is appended. A refusal by value or
 * family also leaves message 704 on the candidate set, which the candidates share.
 */
#include "compiler/designators/PropertySteps.h"

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/types/KindDescriptions.h"

namespace {

// Property families the caller gives for the last instruction's kind.
enum : uint32_t {
  kFamilyFromValue = 0xFFFF,
  kFamilyArgument = 8,
  kFamilyAccessor = 11,
  kFamilyBuiltinObject = 19,
};

// The kinds whose value's type decides.
bool bTypedValueKind(int32_t kind) noexcept {
  // These kinds go straight to ResolvePropertyByType. They must stay apart from bElementKind's
  // kinds, because this test runs first and would win.
  switch (kind) {
    case 8: case 9: case 10: case 11: case 39: case 48: case 51: case 52: case 91: case 95: case 129:
    case 149: case 150: case 151: case 199: case 200: case 204: case 207: case 209: case 210: case 211:
      return true;
    default:
      return false;
  }
}

// The kinds that stand for an element or an object the run time finds.
bool bElementKind(int32_t kind) noexcept {
  switch (kind) {
    case 55: case 57: case 61: case 62: case 63: case 69: case 77: case 110: case 111: case 128: case 137: case 203:
      return true;
    default:
      return false;
  }
}

uint16_t nValueType(const CCodeGenerator& generator, const CInstrList& list) noexcept {
  // The mask drops bit 0x100, so a code of 276 (0x114) compares as 20. Higher bits stay in place,
  // so a code with 0x1000 needs its own case label.
  return uint16_t(nResultTypeCode(list, list.nCurrent(), generator.bEightBitTexts()) & 0xFEFF);
}

// No property has an implementation for values here: 704 names the
// property and what kind of designator it was applied to.
bool RefuseProperty(CCodeGenerator& generator, const CInstrList& list, const CPropertyName& property,
                    CCandidateSet& set) noexcept {
  const CInstrRecord* last = list.pCurrentEntry();
  std::u16string subject;
  const int32_t column = nMessageLanguageColumn();
  // The description comes from the instruction's kind and number, so a change to either before the
  // refusal changes the text. Without a last instruction the subject stays empty.
  if (last) DescribeInstructionKind(last->nKind, last->nNumber, subject, column, column, generator.pTables());
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrPropertyNotApplicable, kPositionLineColumn,
                                                           &property.span,
                                                           {property.name.c_str(), subject.c_str()}));
  return false;
}

}  // namespace

// Kinds are tried in order: typed values, elements, then the single cases. An empty list answers
// false without a message, as do the kinds with no case here.
bool ResolvePropertyAccess(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           CCandidateSet& set, const CSourceSpan& span) noexcept {
  CInstrRecord* last = list.pCurrentEntry();
  if (!last) return false;
  const int32_t kind = last->nKind;
  if (bTypedValueKind(kind)) return ResolvePropertyByType(generator, list, property, set, span);
  if (bElementKind(kind)) return AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
  switch (kind) {
    case IK_GENERIC_PROPERTY:
    case IK_NESTED_GENERIC_PROPERTY:
      // The value is itself a generic property, so its successor gets the nested kind. Two
      // properties in a row after an element give kinds 40 and 152, and a third gives 152 again.
      return AppendGenericElementProperty(generator, list, property, IK_NESTED_GENERIC_PROPERTY, span);
    case 49: case 54: case 153: case 156:
      // These kinds may or may not have a known type. An undetermined one is left to the run time
      // by name, since a choice by type would fall to the default and be refused.
      if (nValueType(generator, list) == kInstrUntyped)
        return AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
      return ResolvePropertyByType(generator, list, property, set, span);
    case 68:
      // The number must be set before the refusal, because the message describes the instruction
      // with it. The change stays in the candidate's list.
      last->nNumber = 1;
      return ResolvePropertyOfValue(generator, list, kFamilyFromValue, property, set, span);
    case 122:
      // The instruction's number separates the forms of this kind: 0 is refused with a message, 1
      // is read by name, and any other number answers false silently.
      if (last->nNumber == 0) return ResolvePropertyOfValue(generator, list, kFamilyArgument, property, set, span);
      if (last->nNumber == 1)
        return AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
      return false;
    case 143:
      return ResolvePropertyOfValue(generator, list, kFamilyAccessor, property, set, span);
    case 181:
      // The family is carried in the instruction's pTable field. The first call sets the
      // diagnostic and answers false, so the generic property is then appended and the candidate
      // is taken.
      return ResolvePropertyOfValue(generator, list, uint32_t(last->pTable), property, set, span) ||
             AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
    case 201: case 205:
      return ResolvePropertyOfValue(generator, list, kFamilyBuiltinObject, property, set, span);
    default:
      return false;
  }
}

bool ResolvePropertyByType(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           CCandidateSet& set, const CSourceSpan& span) noexcept {
  switch (nValueType(generator, list)) {
    case 20: case 134: return ResolvePropertyOfFamily(generator, list, 0, property, set, span);
    case 53: return ResolvePropertyOfFamily(generator, list, 3, property, set, span);
    case 54: return ResolvePropertyOfFamily(generator, list, 4, property, set, span);
    case 55: return ResolvePropertyOfFamily(generator, list, 5, property, set, span);
    case 70: return ResolvePropertyOfFamily(generator, list, 6, property, set, span);
    case 50: case 138: return AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
    // Code 4207 is 111 with bit 0x1000 set, which nValueType keeps, hence the separate label. All
    // three object codes end in the generic property read.
    case 111: case 133: case 4207: return ResolveObjectProperty(generator, list, property, span);
    default: return ResolvePropertyOfValue(generator, list, kFamilyFromValue, property, set, span);
  }
}

// The family does not affect the outcome: whatever the caller passes, the candidate is refused and
// its list stays as it was.
bool ResolvePropertyOfValue(CCodeGenerator& generator, CInstrList& list, uint32_t /*family*/,
                            const CPropertyName& property, CCandidateSet& set, const CSourceSpan& /*span*/) noexcept {
  return RefuseProperty(generator, list, property, set);
}

bool ResolvePropertyOfFamily(CCodeGenerator& generator, CInstrList& list, uint32_t /*family*/,
                             const CPropertyName& property, CCandidateSet& set, const CSourceSpan& /*span*/) noexcept {
  return RefuseProperty(generator, list, property, set);
}

bool AppendGenericElementProperty(CCodeGenerator& /*generator*/, CInstrList& list, const CPropertyName& property,
                                  int32_t kind, const CSourceSpan& span) noexcept {
  CInstrRecord& record = AppendInstruction(list, kind, property.name.c_str(), nullptr);
  record.Span = span;
  // An empty type marks the result as undetermined, so later steps cannot choose by its type and
  // must go by the instruction's kind.
  record.ResultType = CInstrType{};
  return true;
}

bool ResolveObjectProperty(CCodeGenerator& generator, CInstrList& list, const CPropertyName& property,
                           const CSourceSpan& span) noexcept {
  // The compiler knows no class description: the run time finds the
  // property of the object by its name.
  return AppendGenericElementProperty(generator, list, property, IK_GENERIC_PROPERTY, span);
}
