/*
 * Turns the syntax tree of a class into a description, then answers questions about classes by
 * name. CompileClassDeclaration fills a private description, attributes first and then the member
 * and base lines in source order, and enters it in the local name table once it is complete. A
 * refused line is reported and the walk goes on to the next one. Lookups through pKnownClass try
 * that table before the project's classes, and the constructor and instantiation checks build on
 * this lookup.
 */
#include "compiler/classes/ClassDeclarations.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/text/NameKey.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/attributes/AttributeList.h"
#include "compiler/classes/ClassChecks.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeRequest.h"

namespace {

constexpr uint32_t kSameText = kTextUpperCase | kTextIgnoreAccents;
constexpr uint8_t kMemberFlags = 0x02;

// Each class is written under its own name.
class COwnNames final : public IClassNameProvider {
 public:
  std::u16string ClassName(const CCompiledClassDesc& desc) override { return desc.Name(); }
};

const CLeaf* pLeafOfNode(const CNod* node) noexcept { return node ? pPositionLeaf(node) : nullptr; }

// Types no member may have: a member is still declared with one.
bool bRefusedMemberType(uint16_t code) noexcept {
  switch (code) {
    case 72: case 137: case 328: case 393: return true;
    default: return false;
  }
}

// One member name: a name the class has already is refused.
void DeclareMember(CCodeGenerator& generator, CCompiledClassDesc& desc, const CLeaf& name, const CCompiledType& type,
                   CAttributeList* attributes) {
  // A leaf without text counts as an empty name and is skipped without a message.
  const std::u16string text = name.text ? name.text : u"";
  if (text.empty()) return;
  // Names declared earlier on the same line are in the list by now, so "a, a" is caught as well as
  // a repeat on a later line.
  for (const SClassMemberEntry& member : desc.Members())
    if (nCompareText(member.name.c_str(), text.c_str(), kSameText) == 0) {
      generator.ReportMessage(kErrMemberDeclaredTwice, &name, {text.c_str(), desc.Name().c_str()});
      return;
    }
  if (bRefusedMemberType(type.nMasked())) generator.ReportMessage(kErrMemberTypeRefused, &name, {text.c_str()});
  desc.nDeclareDataMember(text, type, attributes ? attributes->Values().get() : nullptr);
}

// A class takes the abstract attribute and a serialisation name (a text).
class CClassTarget final : public IAttributeTarget {
 public:
  bool bAccepts(Family family, const CAttribute& attribute) noexcept override {
    return family == kAbstract || (family == kSerialize && attribute.nValueTypeCode() == kTypeCodeWideText);
  }
};

// The class's own attribute clauses (written after its keyword): the
// values go to the description when the class takes every attribute.
void ApplyClassAttributes(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* clauses) {
  std::unique_ptr<CAttributeList> list;
  int32_t firstColumn = -1;
  if (!clauses || !CompileAttributeList(generator, list, &firstColumn, clauses) || !list) return;
  CClassTarget target;
  // One refused attribute drops the whole list: the return comes before the merge, so the
  // description keeps the attributes it had.
  if (list->bHasAttributes() && !list->bApplyToTarget(target, &generator)) return;
  MergeAttributeValues(desc.attributes, *list);
}

// The data members of one "name, name est un type" line.
void DeclareMembers(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* member) {
  const CNod* names = member->child[1];
  const CNod* typePart = member->child[2];
  if (!names || !typePart || !names->child[1] || !names->child[1]->leaf) return;
  CCompiledType type;
  CTypeRequest request;
  // Without a type none of the line's names is declared.
  if (!bCompileMemberLineType(generator, names, typePart, kTypeVariableDeclaration, request, type)) return;
  // The names form a chain: child[1] holds the name and child[2] the next cell. The walk ends at
  // the first cell without a name leaf.
  for (const CNod* cell = names; cell && cell->child[1] && cell->child[1]->leaf; cell = cell->child[2])
    DeclareMember(generator, desc, *cell->child[1]->leaf, type, request.attributes.get());
}

// "hérite de Base": a class known before this one becomes a base, placed
// after the bases before it. A class cannot derive from itself, nor from a
// class derived from it.
void DeclareBase(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* member) {
  const CLeaf* name = member->child[1] ? member->child[1]->leaf : nullptr;
  const std::u16string text = name && name->text ? name->text : u"";
  // The class being compiled enters the name table after its last line, so this lookup cannot
  // return the description under construction. A hit under its own name is another description of
  // that name.
  std::shared_ptr<CCompiledClassDesc> base = pKnownClass(generator, text);
  uint8_t access = kMemberFlags;
  // Keeps inheritance free of loops, which bBaseHasConstructor needs to end its recursion. If A is
  // being compiled with B as base and the known B derives from A, B is dropped here and reported
  // like an unknown name.
  if (base && pFindBaseByName(*base, desc.Name(), &access)) base.reset();
  if (!base) {
    generator.ReportMessage(kErrUnknownType, name ? name : pLeafOfNode(member), {text.c_str()});
    return;
  }
  desc.AddBaseClass(base, kMemberFlags, desc.nSecondSize());
}

// The class's members and bases, line by line; the lines of other kinds
// (access sections, constants) are refused as not generated.
void DeclareClassMembers(CCodeGenerator& generator, CCompiledClassDesc& desc, const CNod* members) {
  // Here child[0] is the line and child[1] the next cell, unlike the chain of names in
  // DeclareMembers, which continues in child[2].
  for (const CNod* cell = members; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* member = cell->child[0];
    const CNod* head = member->child[0];
    if (!head) continue;  // a line the parser recovered from
    if (head->nKind() == KW_VARIABLE)
      DeclareMembers(generator, desc, member);
    else if (head->nKind() == KW_INHERITS)
      DeclareBase(generator, desc, member);
    else
      generator.ReportMessage(kErrNoCodeGenerator, pLeafOfNode(member), {});
  }
}

// A missing origin, element name or declared name gives false. CompileClassDeclaration relies on
// this: past the check its name is not null and can be used to build the description.
bool bOwnElement(CCodeGenerator& generator, const char16_t* name) noexcept {
  const CompileOrigin* origin = generator.pOrigin();
  return origin && origin->elementName && name && nCompareText(origin->elementName, name, kSameText) == 0;
}

}  // namespace

bool bCompileMemberLineType(CCodeGenerator& generator, const CNod* names, const CNod* typePart, uint32_t flags,
                            CTypeRequest& request, CCompiledType& type) noexcept {
  request.typeNode = typePart->child[0];
  request.attributeNode = typePart->child[3] ? typePart->child[3]->child[0] : nullptr;
  request.position = pLeafOfNode(request.typeNode);
  // The first name stands for the whole line in the request; the caller declares all the names
  // afterwards with the one type.
  request.declaredName = names->child[1] ? names->child[1]->leaf : nullptr;
  request.flags = flags;
  request.output = &type;
  // The type counts as compiled for kTypeDone alone; with another answer the caller must not use
  // it.
  if (CompileTypeRequest(generator, request) != kTypeDone) return false;
  // The initial value is reported but the answer stays true, so the members are still declared and
  // later uses of their names find them.
  if (typePart->child[1] && typePart->child[1]->child[0])
    generator.ReportMessage(kErrMemberInitialValue, pLeafOfNode(typePart->child[1]), {});
  return true;
}

// The table's key is the folded name, while the description keeps its own name for messages and
// for the stream form.
std::u16string CDeclaredClass::ComputeNameText() const { return FoldedNameKey(m_desc->Name().c_str()); }


int32_t CompileClassDeclaration(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  const CLeaf* head = request.typeNode && request.typeNode->child[0] ? request.typeNode->child[0]->leaf : nullptr;
  // The leaf at the head of the class is the preferred place for a message; the request's position
  // serves when the node has none.
  const CLeaf* position = head ? head : request.position;
  const char16_t* name = request.declaredName ? request.declaredName->text : nullptr;
  CNameTable* table = generator.pLocalNames();
  if (!table || !bOwnElement(generator, name)) {
    generator.ReportMessageAt(position);
    return kTypeHandedOver;
  }
  try {
    auto desc = std::make_shared<CCompiledClassDesc>(name);
    const CNod* own = request.typeNode->child[3];
    ApplyClassAttributes(generator, *desc, own ? own->child[0] : nullptr);
    DeclareClassMembers(generator, *desc, request.typeNode->child[1]);
    // The item is added last, so a lookup never meets a half-built class and a failed allocation
    // before this point leaves the table as it was. Release gives up the reference that came with
    // new, leaving the table to hold the item.
    auto* declared = new CDeclaredClass(std::move(desc));
    table->bAddCountedItem(declared);
    declared->Release();
  } catch (const std::bad_alloc&) {
    // Without memory the class is not declared.
  }
  return kTypeHandedOver;
}

namespace {

const CDeclaredClass* pDeclaredItem(CCodeGenerator& generator, const std::u16string& name) noexcept {
  CNameTable* table = generator.pLocalNames();
  if (!table || name.empty()) return nullptr;
  CNameKey key;
  key.source = name.c_str();
  // The table can hold items of other kinds, so the cast is checked: a name that belongs to
  // something other than a class or structure gives null, as a missing name does.
  return dynamic_cast<CDeclaredClass*>(table->pFindCountedItem(key));
}

}  // namespace

std::shared_ptr<CCompiledClassDesc> pDeclaredClass(CCodeGenerator& generator, const std::u16string& name) noexcept {
  const CDeclaredClass* declared = pDeclaredItem(generator, name);
  // Structures share the table with classes. One found under this name gives null, and pKnownClass
  // then goes on to the project's classes.
  return declared && !declared->bStructure() ? declared->Desc() : nullptr;
}


std::shared_ptr<CCompiledClassDesc> pKnownClass(CCodeGenerator& generator, const std::u16string& name) noexcept {
  std::shared_ptr<CCompiledClassDesc> found = pDeclaredClass(generator, name);
  const CProjectClasses* project = generator.Environment().projectClasses;
  // The local declaration wins, so while a class is compiled again its new description hides the
  // kept one. Without project classes the local result stands, null included.
  return found || !project ? found : project->pFind(name);
}

std::shared_ptr<CCompiledClassDesc> pMethodClass(CCodeGenerator& generator) noexcept {
  const CompileOrigin* origin = generator.pOrigin();
  const CProjectClasses* project = generator.Environment().projectClasses;
  if (!origin || !origin->elementName || !project) return nullptr;
  // The function is noexcept, so a failed allocation of the two strings has to be caught here; it
  // would otherwise end the program.
  try {
    std::u16string className, method;
    // For the element "Client.Open" the class looked up is "Client". The search goes straight to
    // the project's classes, not through pKnownClass, so a class declared in this compilation is
    // not considered.
    return bSplitMethodName(origin->elementName, &className, &method) ? project->pFind(className) : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

bool bHasConstructor(const CCompiledClassDesc& desc) noexcept {
  for (const SClassMethodEntry& method : desc.methods)
    if ((method.methodWord & 0xFFFF0000u) == SClassMethodEntry::kConstructorWord) return true;
  return false;
}

// Searches the bases at every depth but not the class itself, so callers combine it with
// bHasConstructor when the class counts too. Base pointers must not be null; DeclareBase adds none
// that is.
bool bBaseHasConstructor(const CCompiledClassDesc& desc) noexcept {
  for (const SClassBaseEntry& base : desc.Bases())
    if (bHasConstructor(*base.base) || bBaseHasConstructor(*base.base)) return true;
  return false;
}

}  // namespace

bool bClassHasConstructor(CCodeGenerator& generator, const std::u16string& name) noexcept {
  const std::shared_ptr<CCompiledClassDesc> found = pKnownClass(generator, name);
  // An unknown class answers false, the same as a class without a constructor. Constructors of its
  // bases do not count here.
  return found && bHasConstructor(*found);
}

std::vector<uint32_t> BaseConstructorParts(CCodeGenerator& generator, const std::u16string& name) noexcept {
  std::vector<uint32_t> parts;
  const std::shared_ptr<CCompiledClassDesc> found = pKnownClass(generator, name);
  try {
    for (uint32_t i = 0; found && i < found->Bases().size(); ++i)
      if (bHasConstructor(*found->Bases()[i].base)) parts.push_back(i);
  } catch (const std::bad_alloc&) {
    parts.clear();
  }
  return parts;
}

void CheckClassInstantiable(CCodeGenerator& generator, const std::u16string& name, const CLeaf* position) noexcept {
  const std::shared_ptr<CCompiledClassDesc> found = pKnownClass(generator, name);
  if (!found) return;
  // The check does not stop the function, so an abstract class can also get the message about its
  // bases below.
  CheckInstantiable(generator, *found, position);
  // The declaration calls the constructors of the direct bases; those of
  // a base's bases, and those of a global's bases, would be called by code
  // this compiler does not write: rather than an instance whose bases are
  // not constructed, none.
  bool deeper = false;
  for (const SClassBaseEntry& base : found->Bases()) deeper = deeper || bBaseHasConstructor(*base.base);
  // With B deriving from A, and A having a constructor, an instance of a class deriving from B is
  // refused everywhere. An instance of B itself is refused only where the local code is not 1.
  if (deeper || (generator.nLocalCode() != 1 && bBaseHasConstructor(*found)))
    generator.ReportMessage(kErrNoCodeGenerator, position, {});
}

bool FindClassByName(CCodeGenerator& generator, const std::u16string& name, CCompiledType* output) noexcept {
  const CDeclaredClass* structure = pDeclaredItem(generator, name);
  const bool isStructure = structure && structure->bStructure();
  // A structure declared in this compilation is taken before a project class of the same name.
  const std::shared_ptr<CCompiledClassDesc> found = isStructure ? structure->Desc() : pKnownClass(generator, name);
  if (!found) return false;
  try {
    output->Set(isStructure ? kTypeCodeStructure : kTypeCodeObject);
    // A structure carries its description in the type. A class gives just its name, so code that
    // needs its description looks it up again, as EmitClassAllocation does through
    // CheckClassInstantiable.
    if (isStructure) output->composite = found;
    output->typeName = found->Name();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::vector<uint8_t> ClassDescriptionBytes(CCompiledClassDesc& desc) {
  CBinaryStream stream(256);
  COwnNames names;
  desc.WriteDescription(stream, &names);
  // The bytes are copied out because the stream and its buffer end with this function.
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}
