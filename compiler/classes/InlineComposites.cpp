/*
 * Turns the member lines of a composite type written in place into a class description. Both entry
 * points walk the lines through DeclareCompositeMembers, which has one type compiled per line and
 * adds a member per name; a message table carries what differs between the two. A structure enters
 * the local name table before its members are read, whereas a composed variable's description is
 * only handed over in the output type. A mistake in one line is reported and the walk goes on, and
 * both functions answer 1 whatever happens.
 */
#include "compiler/classes/InlineComposites.h"

#include <memory>
#include <new>
#include <string>

#include "common/text/NameKey.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/attributes/AttributeList.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/types/TypeRequest.h"

namespace {

constexpr int32_t kStructureColumn = 7;
constexpr int32_t kKindStructure = 47;
constexpr uint32_t kMemberTypeFlags = kTypeVariableDeclaration | kTypeFixedArrayElement;

// What differs between the two composites: their messages.
struct SCompositeMessages {
  int32_t constant;
  int32_t base;
  int32_t accessSection;
  int32_t memberTwice;
  // Also switches behaviour in DeclareMemberName: it turns on the check for a structure holding
  // itself and decides whether a refused type is reported before or after the search for a
  // duplicate name.
  bool structure;
};
constexpr SCompositeMessages kStructureMessages{kErrStructureConstant, kErrStructureBase, kErrStructureAccessSection,
                                                kErrMemberDeclaredTwice, true};
constexpr SCompositeMessages kComposedMessages{kErrComposedConstant, kErrComposedBase, kErrComposedAccessSection,
                                               kErrComposedMemberTwice, false};

const CLeaf* pLeafOfNode(const CNod* node) noexcept { return node ? pPositionLeaf(node) : nullptr; }

bool bRefusedMemberType(uint16_t code) noexcept {
  // 328 and 393 are 72 and 137 with bit 0x100 set, so a code is refused with or without that bit.
  switch (code) {
    case 72: case 137: case 328: case 393: return true;
    default: return false;
  }
}

// Whether a value of the type holds the description, in place or through
// the elements of its arrays and containers: a structure cannot hold
// itself, whose stream form would then never end.
bool bTypeHolds(const CCompiledType& type, const CCompiledClassDesc& desc) noexcept {
  // Compares addresses, not names: only this very description counts. The calls below peel off one
  // array or container level at a time, so an array of arrays of the structure is found too.
  if (type.composite.get() == &desc) return true;
  if (type.array) return bTypeHolds(type.array->elementType, desc);
  return type.container && bTypeHolds(type.container->elementType, desc);
}

// The generator's composite state while the composite's members are
// declared.
class CCompositeState {
 public:
  CCompositeState(CCodeGenerator& generator, int32_t state) noexcept
      : m_generator(generator), m_previous(generator.m_compositeState) {
    generator.m_compositeState = state;
  }
  // Puts back the earlier state rather than zero, so a composite met inside another leaves the
  // outer one's state intact, even when an exception ends the block.
  ~CCompositeState() { m_generator.m_compositeState = m_previous; }
  CCompositeState(const CCompositeState&) = delete;
  CCompositeState& operator=(const CCompositeState&) = delete;

 private:
  CCodeGenerator& m_generator;
  int32_t m_previous;
};
constexpr int32_t kComposedUnderWay = 1;
constexpr int32_t kStructureUnderWay = 2;

// A structure takes a serialisation name (a text) and no other attribute.
class CStructureTarget final : public IAttributeTarget {
 public:
  bool bAccepts(Family family, const CAttribute& attribute) noexcept override {
    return family == kSerialize && attribute.nValueTypeCode() == kTypeCodeWideText;
  }
};

// One member name of the composite, with the line's type and attributes.
void DeclareMemberName(CCodeGenerator& generator, CCompiledClassDesc& desc, const CLeaf& name,
                       const CCompiledType& type, CAttributeList* attributes, const SCompositeMessages& messages) {
  const std::u16string text = name.text ? name.text : u"";
  if (text.empty()) return;
  if (messages.structure && bTypeHolds(type, desc)) {
    generator.ReportMessage(kErrStructureHoldsItself, &name, {text.c_str(), desc.Name().c_str()});
    // The member is left out, so the description never comes to contain itself; the other names of
    // the line are still tried.
    return;
  }
  const bool refusedType = bRefusedMemberType(type.nMasked());
  if (refusedType && !messages.structure) generator.ReportMessage(kErrMemberTypeRefused, &name, {text.c_str()});
  // A composed variable's member with both a refused type and a name already taken gets two
  // messages, since the type was reported above. In a structure the duplicate returns first and is
  // the only one reported.
  if (pFindClassMember(desc, text)) {
    generator.ReportMessage(messages.memberTwice, &name, {text.c_str(), desc.Name().c_str()});
    return;
  }
  if (refusedType && messages.structure) generator.ReportMessage(kErrMemberTypeRefused, &name, {text.c_str()});
  // A member of refused type is still declared after its message, so its name counts as taken and
  // later uses of it can be resolved.
  desc.DeclareStructureMember(text, type, attributes ? attributes->Values().get() : nullptr, nMachineStorageSize(type));
}

// "a, b sont des entiers": the type compiled once for the line's names.
void DeclareMemberLine(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* member,
                       const SCompositeMessages& messages) {
  const CNod* names = member->child[1];
  const CNod* typePart = member->child[2];
  if (!names || !typePart) return;
  CCompiledType type;
  CTypeRequest request;
  // On failure none of the line's names is declared. On success the type and attributes are shared
  // by the whole line, and each member clones the attribute values for itself.
  if (!bCompileMemberLineType(generator, names, typePart, kMemberTypeFlags, request, type)) return;
  // Each cell has its name in child 1 and the next cell in child 2, so "a, b" takes two turns. The
  // walk stops at the first cell without a name leaf.
  for (const CNod* cell = names; cell && cell->child[1] && cell->child[1]->leaf; cell = cell->child[2])
    DeclareMemberName(generator, desc, *cell->child[1]->leaf, type, request.attributes.get(), messages);
}

void DeclareCompositeMembers(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* members,
                             const SCompositeMessages& messages) {
  // Here the chain runs through child 1, with the member line in child 0, unlike the list of names
  // within a line.
  for (const CNod* cell = members; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* member = cell->child[0];
    const CNod* head = member->child[0];
    if (!head) continue;  // a line the parser recovered from
    switch (head->nKind()) {
      case KW_CONSTANT: generator.ReportMessage(messages.constant, pLeafOfNode(head), {}); break;
      case KW_INHERITS: generator.ReportMessage(messages.base, pLeafOfNode(head), {}); break;
      case KIND_MEMBER_MODIFIERS: generator.ReportMessage(messages.accessSection, pLeafOfNode(head), {}); break;
      case KW_VARIABLE: DeclareMemberLine(generator, desc, member, messages); break;
      default: break;  // the expected-error directive and attribute lines
    }
  }
}

// The structure's own attribute clauses (compiled before its members):
// their values go to the description when the structure takes every
// attribute.
void ApplyStructureAttributes(CCodeGenerator& generator, CCompiledClassDesc& desc,
                              std::unique_ptr<CAttributeList>& list) {
  if (!list) return;
  CStructureTarget target;
  // One refused attribute keeps the whole list out of the description, including the values the
  // structure would accept.
  if (list->bHasAttributes() && !list->bApplyToTarget(target, &generator)) return;
  MergeAttributeValues(desc.attributes, *list);
}

const CNod* pOwnClauses(const CNod* typeNode) noexcept {
  const CNod* own = typeNode ? typeNode->child[3] : nullptr;
  return own ? own->child[0] : nullptr;
}

}  // namespace

int32_t CompileInlineStructure(CCodeGenerator& generator, const CLeaf* name, const CNod* typeNode) noexcept {
  CNameTable* table = generator.pLocalNames();
  if (!name || !name->text || !*name->text || !table || !typeNode) return 1;
  CNameKey key;
  key.source = name->text;
  // Checked before anything is created, so a conflicting name leaves the table as it was.
  if (!bCheckNameConflict(generator, key, kStructureColumn, kKindStructure, name)) return 1;
  try {
    auto desc = std::make_shared<CCompiledClassDesc>(name->text);
    auto* declared = new CDeclaredClass(desc, true);
    const bool added = table->bAddCountedItem(declared);
    // Gives up this function's own use whether or not the table took the item, so declared must
    // not be used after this. The description stays alive through desc.
    declared->Release();
    if (!added) return 1;
    // Entered before its members, so that a member of its own type is
    // recognised as such.
    std::unique_ptr<CAttributeList> list;
    int32_t firstColumn = -1;
    if (const CNod* clauses = pOwnClauses(typeNode)) CompileAttributeList(generator, list, &firstColumn, clauses);
    {
      // The block ends the state before the structure's own attributes are applied.
      const CCompositeState state(generator, kStructureUnderWay);
      DeclareCompositeMembers(generator, *desc, typeNode->child[1], kStructureMessages);
    }
    ApplyStructureAttributes(generator, *desc, list);
  } catch (const std::bad_alloc&) {
    // Without memory the structure is not declared.
  }
  return 1;
}

int32_t CompileComposedVariable(CCodeGenerator& generator, const CLeaf* name, const CNod* typeNode,
                                CCompiledType* output) noexcept {
  if (!output || !typeNode) return 1;
  try {
    auto desc = std::make_shared<CCompiledClassDesc>(name && name->text ? name->text : u"");
    {
      const CCompositeState state(generator, kComposedUnderWay);
      // No member can have this description as its type, as it leaves the function only
      // afterwards; that is why the self-holding check is for structures alone.
      DeclareCompositeMembers(generator, *desc, typeNode->child[1], kComposedMessages);
    }
    output->Set(kTypeCodeComposed);
    output->composite = std::move(desc);
  } catch (const std::bad_alloc&) {
    // The caller then sees an error type instead of a composed type without its description.
    output->Set(kTypeCodeError);
  }
  return 1;
}
