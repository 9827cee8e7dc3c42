#include "compiler/designators/MemberSteps.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "common/text/NameKey.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/classes/MemberRecords.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/LoopReadings.h"
#include "compiler/designators/MemberAccess.h"
#include "compiler/declarations/ProjectGlobals.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/NameResolver.h"
#include "compiler/designators/SubscriptSteps.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"

namespace {

// Value types that no member of a family follows besides the Automation
// values: a structure, a control (and an object).
constexpr uint16_t kTypeStructureValue = 35;
constexpr uint16_t kTypeControlValue = 36;
// The type of a value that holds an object of any kind.
constexpr uint16_t kTypeAnyObject = 31;

// Kinds whose value may have members.
bool bValueKind(int32_t kind) noexcept {
  switch (kind) {
    case 8: case 9: case 10: case 11: case 40: case 48: case 49: case 50: case 51: case 52: case 54: case 55:
    case 91: case 95: case 137: case 152: case 153: case 156: case 181: case 204: case 209: case 210:
      return true;
    default:
      return false;
  }
}

// Value types whose members the run time finds by name.
bool bMembersByName(uint16_t type) noexcept {
  switch (type) {
    case 20: case 37: case 50: case 107: case 111: case 134: case 138: case 4133: case 4203: case 16421: return true;
    default: return false;
  }
}

// Kinds that keep their own name in a dotted name. The Null constant has
// no members: renaming it would drop the member and give Null.
bool bKeepsName(int32_t kind) noexcept {
  switch (kind) {
    case IK_CONSTANT: case IK_LOCAL_VARIABLE: case IK_SUB_ELEMENT_BY_NAME: case 91: case 92: case 169: case 170: case IK_NULL_CONSTANT:
      return true;
    default: return false;
  }
}

// The calls whose result a member may follow (the language functions'
// calls become calls for their value).
bool bValueCallKind(int32_t kind) noexcept {
  switch (kind) {
    case 16: case 18: case 19: case 21: case 23: case 79: case 81: case 94: case 101: case 158: case 160: case 188:
    case 213:
      return true;
    default:
      return false;
  }
}
bool bCallKind(int32_t kind) noexcept { return kind == IK_LANGUAGE_FUNCTION_CALL || bValueCallKind(kind); }

// Kinds whose value's type decides how a member after a full stop is read.
bool bTypedMemberKind(int32_t kind) noexcept {
  switch (kind) {
    case 8: case 9: case 10: case 11: case 48: case 51: case 52: case 95: case 129: case 137: case 149: case 150:
    case 151: case 156: case 199: case 200: case 204: case 207: case 209: case 210: case 211:
      return true;
    default:
      return false;
  }
}

void AppendMemberByName(CInstrList& list, const CLeaf& name) noexcept {
  AppendInstruction(list, IK_SUB_ELEMENT_BY_NAME, name.text, nullptr).Span = name.span;
}

// A name the code does not know, or the placeholder of a pushed WITH
// subject: after ":", its value is made the current object and the member
// is read from it by name.
void AdmitCurrentObjectMember(CCandidateSet& set, size_t pending, const CLeaf& name) noexcept {
  CInstrList& list = *set.Pending()[pending];
  AppendInstruction(list, IK_INSTANCE, u"", nullptr).Span = name.span;
  AppendInstruction(list, IK_MEMBER_BY_NAME, name.text, nullptr).Span = name.span;
  set.Admit(pending);
}

// Whether the value before ":" has its member read by name from it made
// the current object: a call's result (read as a value), a member or
// sub-element read by name, an array element, or a value whose type only
// the run time knows.
bool bColonMemberByName(CCodeGenerator& generator, CInstrList& list) noexcept {
  CInstrRecord& last = *list.pCurrentEntry();
  if (bValueCallKind(last.nKind) || last.nKind == IK_INTERNAL_PROCEDURE_CALL) {
    last.nFlags |= 0x2;
    return true;
  }
  if (last.nKind == IK_MEMBER_BY_NAME || last.nKind == IK_ARRAY_ELEMENT || last.nKind == IK_NAMED_ELEMENT_239 ||
      last.nKind == IK_ARGUMENT_REFERENCE || last.nKind == IK_EXPRESSION_PAIR)
    return true;
  const uint16_t type = nResultTypeCode(list, list.nCurrent(), generator.bEightBitTexts()) & 0xFEFF;
  // An object whose class the compilation does not know.
  const bool unknown = type == kTypeAnyObject || type == kInstrUntyped || type == kTypeCodeObject ||
                       type == kTypeCodeDynamicObject || type == kTypeCodeClassInstance;
  if (last.nKind == IK_SUB_ELEMENT_BY_NAME) return unknown;
  return bTypedMemberKind(last.nKind) && (unknown || type == 107);
}

bool bAutomationCode(uint16_t code) noexcept {
  return (code & 0xFEFF) == kTypeCodeAutomation || (code & 0xFEFF) == kTypeCodeDynamicAutomation;
}

// An Automation object's members are its server's: refused (549) one
// column before the name, at the separator.
void RefuseAutomationMember(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name) noexcept {
  CSourceSpan stop = name.span;
  if (stop.firstColumn) --stop.firstColumn;
  stop.lastColumn = stop.firstColumn;
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrAutomationMember, kPositionLineColumn, &stop, {}));
}

bool bCompositeCode(uint16_t code) noexcept {
  return (code & 0xFEFF) == kTypeCodeStructure || (code & 0xFEFF) == kTypeCodeComposed;
}

// Whether the two names are one name of the language (case and accents
// folded).
bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  if (a.empty() || b.empty()) return false;
  try {
    CNameKey first, second;
    first.source = a.c_str();
    second.source = b.c_str();
    UpdateNameKey(first);
    UpdateNameKey(second);
    return std::u16string_view(first.key) == second.key;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The description of the structure a global variable of the element's
// code holds, found by the variable's name; null for any other name.
const CCompiledClassDesc* pGlobalComposite(CCodeGenerator& generator, const std::u16string& name) noexcept {
  const CVariableRecord* variable = pCodeGlobal(generator, name);
  return variable && bCompositeCode(variable->type.code) ? variable->type.composite.get() : nullptr;
}

// The description of the structure or composed variable a declared local
// holds, or of the structure member or array element before; null for
// any other value.
const CCompiledClassDesc* pCompositeBefore(CCodeGenerator& generator, const CInstrList& list) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  if (current && current->nKind == IK_MEMBER_VARIABLE && current->pElement) {
    const auto* record = static_cast<const CMemberRecord*>(current->pElement);
    if (!record->owner || !bCompositeCode(record->typeCode)) return nullptr;
    return record->owner->Members()[size_t(record->number)].type.composite.get();
  }
  if (current && current->nKind == IK_ARRAY_ELEMENT && current->pExtra) {
    const auto* element = static_cast<const CCompiledType*>(current->pExtra);
    return bCompositeCode(element->code) ? element->composite.get() : nullptr;
  }
  if (current && current->nKind == IK_LOOP_ELEMENT && current->pElement) {
    const auto* element = static_cast<const CDeclaredName*>(current->pElement);
    CCompiledType type;
    const bool found = bCompositeCode(element->type.code) && FindClassByName(generator, element->text, &type);
    return found ? type.composite.get() : nullptr;  // the local name table keeps the structure
  }
  if (current && bImplicitNameKind(current->nKind)) return pGlobalComposite(generator, current->pszName);
  if (!current || current->nKind != IK_LOCAL_VARIABLE) return nullptr;
  const auto* declared = static_cast<const CDeclaredName*>(current->pElement);
  if (!declared || !bCompositeCode(declared->type.code)) return nullptr;
  const auto& locals = generator.LocalVariables();
  if (declared->slot < 0 || size_t(declared->slot) >= locals.size()) return nullptr;
  return locals[size_t(declared->slot)]->type.composite.get();
}

// A member found by name in the composite made the current object.
void AdmitMemberByName(CCandidateSet& set, size_t pending, const CMemberRecord& member,
                       const CSourceSpan& span) noexcept {
  CInstrList& list = *set.Pending()[pending];
  AppendInstruction(list, IK_INSTANCE, u"", nullptr).Span = span;
  AppendInstruction(list, IK_MEMBER_BY_NAME, member.name.c_str(), nullptr).Span = span;
  set.Admit(pending);
}

// A member of a composite, reached at its offset in the composite's data
// (the local, array element or loop element made the current object); the
// member of an inner structure is reached at once at its offset in the
// outer one. A member not read at an offset (a variant, an array, an
// object) is found by name in the composite, an inner structure made the
// current object through its names. A name the composite lacks is refused
// (1003).
void AdmitCompositeMember(CCodeGenerator& generator, CCandidateSet& set, size_t pending,
                          const CCompiledClassDesc& desc, const CLeaf& name) noexcept {
  const std::u16string member = name.text ? name.text : u"";
  const CMemberRecord* record = generator.MemberRecords().pFind(desc, member);
  const bool inner = set.Pending()[pending]->pCurrentEntry()->nKind == IK_MEMBER_VARIABLE;
  const bool atOffset = record && (bMemberAtOffset(record->typeCode) || bCompositeCode(record->typeCode));
  if (record && !atOffset) {
    AdmitMemberByName(set, pending, *record, name.span);
    return;
  }
  if (!record) {
    set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrNotAClassMember, kPositionLineColumn, &name.span,
                                                             {member.c_str(), desc.Name().c_str()}));
    // Dropped now: no later step may read the name otherwise.
    if (CInstrList* list = std::exchange(set.Pending()[pending], nullptr)) list->Release();
    return;
  }
  if (!inner) {
    // The composite's one reading: its member.
    AdmitSubElement(set, pending, *record, name.span);
    return;
  }
  // The inner structure's access becomes its member's.
  CInstrRecord& access = *set.Pending()[pending]->pCurrentEntry();
  const auto* outer = static_cast<const CMemberRecord*>(access.pElement);
  access.nBase += int32_t(outer->position);
  access.OuterMembers.push_back(access.pszName);
  access.pszName = record->name;
  access.pElement = record;
  access.ResultType = {record->typeCode, record->typeParameter};
  access.Span = name.span;
  set.Admit(pending);
}

// The local or parameter holding an instance of a named class: its
// members are looked up in the class (ResolveElementMembers).
const CDeclaredName* pClassInstanceLocal(const CInstrList& list) noexcept {
  const CInstrRecord* current = list.pCurrentEntry();
  if (!current || current->nKind != IK_LOCAL_VARIABLE) return nullptr;
  const auto* declared = static_cast<const CDeclaredName*>(current->pElement);
  return declared && (declared->type.code & 0xFEFF) == kTypeCodeObject && !declared->text.empty() ? declared : nullptr;
}

// Whether the member is reached through its record: a method, or a plain
// data member of its own for each instance in the instance a declared
// local holds, whose layout is its class's (the instance a parameter holds
// may be laid out otherwise: its members, the shared ones and those that
// hold arrays, objects and other composite values are taken by name).
bool bReachedByRecord(CCodeGenerator& generator, const CInstrList& list, const CMemberRecord& record) noexcept {
  if (record.category == kMemberMethod) return true;
  if ((record.flags & CMemberRecord::kOfClass) || !bMemberAtOffset(record.typeCode)) return false;
  const auto* declared = static_cast<const CDeclaredName*>(list.pCurrentEntry()->pElement);
  const auto& locals = generator.LocalVariables();
  return declared->slot >= 0 && size_t(declared->slot) < locals.size() && locals[size_t(declared->slot)]->parameter < 0;
}

// Where the data of the member's class lies in an instance of the class:
// the base part's place, then the parts of its own bases before its
// members.
int32_t nPartOffset(const CCompiledClassDesc& desc, const CMemberRecord& record) noexcept {
  uint32_t part = 0;
  if (!record.owner || !bBaseClassOffset(desc, *record.owner, &part)) return 0;
  return int32_t(part + record.owner->nSecondSize());
}

}  // namespace

void ResolveObjectMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, bool second) noexcept {
  if (second) return;  // the class instances the closing call looks at are not known to this compiler
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list) continue;
    const int32_t kind = nCurrentKind(*list);
    if (pClassInstanceLocal(*list)) continue;
    const uint16_t type = bValueKind(kind) ? nResultTypeCode(*list, list->nCurrent(), generator.bEightBitTexts()) : 0;
    if (bAutomationCode(type)) {
      RefuseAutomationMember(generator, set, name);
      continue;
    }
    if (kind == 122 || bMembersByName(type)) {
      AppendMemberByName(*list, name);
      set.SendOn(i);
    }
  }
}

void ResolveElementMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept {
  const bool called = (flags & (kMembersCalled | kMembersAfterColon)) != 0;
  const std::u16string member = name.text ? name.text : u"";
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    if (!pending[i]) continue;
    if (const CCompiledClassDesc* composite = pCompositeBefore(generator, *pending[i])) {
      AdmitCompositeMember(generator, set, i, *composite, name);
      continue;
    }
    const CDeclaredName* instance = pClassInstanceLocal(*pending[i]);
    if (!instance && (flags & kMembersAfterColon) && bTypedMemberKind(nCurrentKind(*pending[i])) &&
        bAutomationCode(nResultTypeCode(*pending[i], pending[i]->nCurrent(), generator.bEightBitTexts()))) {
      RefuseAutomationMember(generator, set, name);
      continue;
    }
    if (!instance && (flags & kMembersAfterColon) &&
        (bImplicitNameKind(nCurrentKind(*pending[i])) || bColonMemberByName(generator, *pending[i]))) {
      AdmitCurrentObjectMember(set, i, name);
      continue;
    }
    if (!instance) {
      // A value the run time finds, like the element of a FOR EACH walk
      // without loop variable: its member is a sub-element by name.
      const uint16_t type = nResultTypeCode(*pending[i], pending[i]->nCurrent(), generator.bEightBitTexts()) & 0xFEFF;
      if (!(flags & kMembersAfterColon) && bTypedMemberKind(nCurrentKind(*pending[i])) && type == kTypeAnyObject) {
        AppendMemberByName(*pending[i], name);
        set.Admit(i);
      }
      continue;
    }
    const std::shared_ptr<CCompiledClassDesc> desc = pKnownClass(generator, instance->text);
    const CMemberRecord* record = desc ? generator.MemberRecords().pFind(*desc, member) : nullptr;
    if (flags & kMembersAfterColon) record = nullptr;  // taken by name
    if (record && bReachedByRecord(generator, *pending[i], *record)) {
      AdmitMember(set, i, *record, nPartOffset(*desc, *record), name.span);
      continue;  // the original stays pending: dropped at the end of the pass
    }
    if (desc && !called && !record) {
      set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrNotAClassMember, kPositionLineColumn, &name.span,
                                                               {member.c_str(), desc->Name().c_str()}));
      continue;  // left pending: dropped at the end of the pass
    }
    AppendMemberByName(*pending[i], name);
    set.Admit(i);
  }
}

void ResolveFamilyMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept {
  if (!(flags & kFamilyAfterDesignator)) return;
  // Reported on the two columns before the member: at the "::".
  CSourceSpan before = name.span;
  before.firstColumn = uint16_t(before.firstColumn > 2 ? before.firstColumn - 2 : 0);
  before.lastColumn = uint16_t(before.firstColumn + 1);
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    if (!pending[i] || !pending[i]->pCurrentEntry()) continue;
    int32_t number = 0;
    switch (nResultTypeCode(*pending[i], pending[i]->nCurrent(), generator.bEightBitTexts()) & 0xFEFF) {
      case kTypeCodeAutomation: number = kErrAutomationMember; break;
      case kTypeStructureValue: number = kErrStructureHasNoFamily; break;
      case kTypeControlValue: case kTypeCodeObject: number = kErrObjectHasNoFamily; break;
      default: continue;
    }
    set.SetDiagnostic(generator.Environment().pMakeMessageAt(number, kPositionLineColumn, &before, {}));
  }
}

void ResolveDottedNameFallback(const CNameResolver& resolver, CCandidateSet& set, const CLeaf& name) noexcept {
  const std::u16string member = name.text ? name.text : u"";
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list) continue;
    CInstrRecord& last = *list->pCurrentEntry();
    const bool implicit = bImplicitNameKind(last.nKind);
    if (last.nKind == 63 || last.nKind == 128 || last.nKind == 142 || last.nKind == 147) {
      AppendMemberByName(*list, name);
      set.Admit(i);
    } else if (resolver.bImplicitDeclarationAllowed()) {
      if (!bKeepsName(last.nKind) && !bCallKind(last.nKind) && !last.pszName.empty()) {
        last.pszName += u'.';
        last.pszName += member;
        set.SendOn(i);
      } else if (last.nKind == IK_IMPLICIT_NAME && last.pszName.empty()) {
        AppendMemberByName(*list, name);
        set.SendOn(i);
      }
    } else if (implicit) {
      last.pszName += u'.';
      last.pszName += member;
      set.Admit(i);
    }
  }
}

void ResolveCallResultMember(CCandidateSet& set, const CLeaf& name) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    const int32_t kind = list ? nCurrentKind(*list) : IK_NONE;
    if (!bCallKind(kind)) continue;
    CInstrRecord& call = *list->pCurrentEntry();
    if (kind == IK_LANGUAGE_FUNCTION_CALL) {
      call.nKind = IK_LANGUAGE_FUNCTION_VALUE;
      list->SetFlags(list->nFlags() | kListModified);
    } else {
      call.nFlags |= 0x2;
    }
    AppendInstruction(*list, IK_SUB_ELEMENT_BY_NAME, name.text ? name.text : u"", nullptr).Span = name.span;
    set.Admit(i);
  }
}

const CVariableRecord* pCodeGlobal(CCodeGenerator& generator, const std::u16string& name) noexcept {
  using Globals = const std::vector<std::unique_ptr<CVariableRecord>>*;
  for (Globals globals : {Globals(&generator.GlobalVariables()), generator.pDeclaringGlobals()}) {
    if (!globals) continue;
    for (const auto& variable : *globals)
      if (bSameName(variable->name, name)) return variable.get();
  }
  return nullptr;
}

const SDeclaredGlobal* pSeenGlobal(CCodeGenerator& generator, const std::u16string& name) noexcept {
  const CProjectGlobals* project = generator.Environment().projectGlobals;
  const CompileOrigin* origin = generator.pOrigin();
  if (!project || !origin || !origin->elementName) return nullptr;
  return project->pSeen(origin->elementName, name);
}
