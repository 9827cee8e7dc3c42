#include "compiler/designators/PathSteps.h"

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/CallSteps.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/MemberSteps.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/designators/PropertySteps.h"
#include "compiler/designators/SubstringSteps.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/statements/With.h"
#include "compiler/designators/SubscriptSteps.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/CompiledType.h"

namespace {

// ResolveIdentifier mode bit of a name of the second identifier form.
inline constexpr uint32_t kModeQuotedName = 0x1;

// Kinds a redirection applies to whatever their value.
bool bRedirectable(int32_t kind) noexcept {
  switch (kind) {
    case 54: case IK_IMPLICIT_NAME: case IK_IMPLICIT_NAME_WARNED: case 111: case 122: case 181: return true;
    default: return false;
  }
}

// Kinds whose value type decides whether a redirection applies to them:
// variables, members and declared names.
bool bRedirectableByType(int32_t kind) noexcept {
  return (kind >= IK_LOCAL_VARIABLE && kind <= 11) || (kind >= IK_MEMBER_VARIABLE && kind <= 52) ||
         kind == IK_LANGUAGE_VARIABLE || kind == 95 || kind == 210;
}

// What a redirection does with a value of the type: 0 applies it, -1
// leaves the reading pending, else the message that refuses it.
int32_t nRedirectionOfType(uint16_t type) noexcept {
  switch (type) {
    case kTypeCodeAutomation: case kTypeCountedObject: case kTypeCodeDynamicAutomation: return 0;
    case kTypeCodeComposed: return kErrStructureHasNoFamily;
    case kTypeCodeStructure: case kTypeCodeObject: case 4132: case 4133: case 16421: return kErrObjectHasNoFamily;
    default: return -1;
  }
}

// Types whose values can name an element: texts, variants and what only
// the run time knows.
bool bTextLike(int32_t type) noexcept {
  const int32_t low = type & 0xFF;
  if (low >= 16 && low <= 23) return true;
  switch (low) {
    case 31: case 50: case 73: case 81: case 110: case 134: return true;
    default: return false;
  }
}

inline constexpr int32_t kTypeInteger = 8;

// The name leaf of a path element (its operand's record), or null.
const CLeaf* pElementName(const CNod* element) noexcept {
  const CNod* operand = element->child[1];
  return operand && operand->leaf ? operand->leaf : nullptr;
}

void SetPassDiagnostic(CCodeGenerator& generator, CCandidateSet& set, int32_t number, const CLeaf* at) noexcept {
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(number, kPositionLineColumn, at ? &at->span : nullptr, {}));
}

// A name after ":" or "::": what the context declares under it.
void ResolveColonName(CCodeGenerator& generator, const CNod* nameNode, CCandidateSet& set) noexcept {
  const CNod* name = nameNode->child[2];
  const CLeaf* leaf = name ? name->leaf : nullptr;
  const CLeaf* span = nameNode->leaf ? nameNode->leaf : nameNode->child[0]->leaf ? nameNode->child[0]->leaf : leaf;
  if (!leaf || !span) return;
  if (nameNode->child[0]->nKind() == TK_COLON_NAME) {
    generator.ResolveDeclaredName(set, *leaf, kUseMember, *span);
    return;
  }
  generator.ResolveDeclaredName(set, *leaf, kUseGlobalMember, *span);
  const auto& results = set.Candidates();
  if (results.size() == 1 && results.front()->pError()) generator.ResolveDeclaredName(set, *leaf, kUseMember, *span);
}

// A designator that begins with "." or "..": what follows applies to the
// innermost WITH subject (in a watched expression, the watched code's, found
// when it runs); without one the full stops stand alone.
bool bBeginWithSubject(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set) noexcept {
  if (generator.bWatchesWithSubject()) {
    CInstrList* candidate = set.NewCandidate();
    if (candidate) AppendWithSubject(*candidate);
    return candidate != nullptr;
  }
  if (const CInstrList* subject = pWithSubjectList(generator)) {
    set.NewCandidateFrom(*subject);
    return set.bIsResolved();
  }
  const char16_t* stops = designator->child[0]->nKind() == TK_POINT ? u"." : u"..";
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(
      kErrInvalidLiteral, kPositionLineColumn, designator->leaf ? &designator->leaf->span : nullptr, {stops}));
  return false;
}

// A text written where a name is expected names what that name would.
void ResolveLiteralName(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set) noexcept {
  const CNod* literal = designator->child[1];
  CRefString text;
  if (!literal || !literal->leaf || !bNodeTextConstant(literal, &text)) return;
  std::u16string written = text.pszGet() ? text.pszGet() : u"";
  CLeaf name = *literal->leaf;
  name.text = written.data();
  generator.ResolveIdentifier(set, name, kModeQuotedName);
}

// "objet" names the object the watched code runs for; elsewhere nothing.
void ResolveObjectWord(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set) noexcept {
  const CLeaf* at = designator->child[0]->leaf;
  if (!generator.bExpressionMode()) {
    set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrObjectWordOutsideWatch, kPositionLineColumn,
                                                             at ? &at->span : nullptr, {}));
    return;
  }
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  CInstrRecord& word = AppendInstructionNumber(*candidate, IK_ACCESS_FORM_115, 0, nullptr);
  if (at) word.Span = at->span;
}

// A marker of the source editor is no designator.
void RefuseMarker(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set) noexcept {
  const CLeaf* at = designator->child[0]->leaf;
  const bool pair = designator->child[1] && designator->child[1]->nKind() == TK_MARKER_X;
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(pair ? kErrMarkerAsLoopElement : kErrInvalidLiteral,
                                                           kPositionLineColumn, at ? &at->span : nullptr,
                                                           {u""}));
}

}  // namespace

const CNod* ResolveDesignator(CCodeGenerator& generator, CCandidateSet& set, const CNod* designator,
                              bool report) noexcept {
  const CNod* head = designator ? designator->child[0] : nullptr;
  switch (head ? head->nKind() : 0) {
    case KIND_REFERENCE:
      ResolveNameNode(generator, designator->child[1], set, 0);
      break;
    case TK_LBRACE:
      ResolveComputedElement(generator, designator, set, report);
      break;
    case KIND_VALUE:
      ResolveLiteralName(generator, designator, set);
      break;
    case TK_POINT:
    case TK_DOUBLE_POINT: {
      // The designator is its own first path element.
      const CNod* stopped = bBeginWithSubject(generator, designator, set)
                                ? ResolvePathElements(generator, designator, set, 1)
                                : nullptr;
      ChooseFinalCandidates(generator, set);
      return stopped;
    }
    case TK_MARKER:
      RefuseMarker(generator, designator, set);
      break;
    case KW_OBJECT: {
      // The parser keeps the path elements after the word as its operand.
      ResolveObjectWord(generator, designator, set);
      const CNod* stopped = set.bIsResolved() && !bEmptyNode(designator->child[1])
                                ? ResolvePathElements(generator, designator->child[1], set, 0)
                                : nullptr;
      ChooseFinalCandidates(generator, set);
      return stopped;
    }
    default:
      return nullptr;  // other heads: no reading
  }
  const CNod* stopped = nullptr;
  if (set.bIsResolved() && !bEmptyNode(designator->child[2]))
    stopped = ResolvePathElements(generator, designator->child[2], set, 0);
  ChooseFinalCandidates(generator, set);
  return stopped;
}

void ResolveNameNode(CCodeGenerator& generator, const CNod* nameNode, CCandidateSet& set, uint32_t mode) noexcept {
  if (!nameNode || !nameNode->child[0]) return;
  const int32_t head = nameNode->child[0]->nKind();
  if (head == TK_COLON_NAME || head == TK_DOUBLE_COLON_NAME) {
    ResolveColonName(generator, nameNode, set);
    return;
  }
  const CNod* operand = nameNode->child[1];
  const CLeaf* leaf = operand ? operand->leaf : nullptr;
  if (!leaf || !leaf->text) return;
  switch (nameNode->child[0]->nKind()) {
    case TK_IDENTIFIER:
      generator.ResolveIdentifier(set, *leaf, mode);
      return;
    case TK_QUOTED:
      generator.ResolveIdentifier(set, *leaf, mode | kModeQuotedName);
      return;
    default:
      return;
  }
}

const CNod* ResolvePathElements(CCodeGenerator& generator, const CNod* element, CCandidateSet& set,
                                uint32_t flags) noexcept {
  for (; !bEmptyNode(element); element = element->child[2], flags = 0) {
    const int32_t kind = element->child[0] ? element->child[0]->nKind() : 0;
    if (kind != TK_LPAREN) {
      for (CInstrList* list : set.Candidates())
        if (list && nCurrentKind(*list) == IK_TABLE_CALL) {
          list->pCurrentEntry()->nKind = IK_IMPLICIT_NAME;
          list->SetFlags(list->nFlags() | kListModified);
        }
    }
    bool outcome = false;
    switch (kind) {
      case TK_POINT:
        outcome = ResolveMemberStep(generator, element, set, flags);
        break;
      case TK_DOUBLE_POINT:
        outcome = ResolvePropertyStep(generator, element, set);
        break;
      case TK_SHIFT_RIGHT:
        outcome = ResolveRedirectStep(generator, element, set);
        break;
      case TK_DOUBLE_LBRACKET:
        outcome = ResolveRangeStep(generator, element, set);
        break;
      case KIND_MEMBER_MODIFIERS: {
        // ":" names a member of what the designator gives, "::" a member
        // of its family.
        const CNod* operand = element->child[1];
        const CLeaf* name = operand && operand->child[2] ? operand->child[2]->leaf : nullptr;
        const CLeaf* span = operand && operand->leaf ? operand->leaf : name;
        if (!name || !span || !operand->child[0]) return element;
        const CLeaf* head = operand->child[0]->leaf ? operand->child[0]->leaf : span;
        outcome = operand->child[0]->nKind() == TK_COLON_NAME ? ResolveColonMemberStep(generator, *name, *span, set)
                                                              : ResolveFamilyStep(generator, *name, *head, set);
        break;
      }
      case TK_LBRACKET:
        outcome = ResolveSubscript(generator, element, set);
        break;
      case TK_LPAREN:
        outcome = bCallsLanguageFunction(set) ? ResolveArgumentStep(generator, element, set)
                                              : ResolveNameCallStep(generator, element, set);
        break;
      default:
        // Calls of other readings and attribute lists are not
        // resolved by this compiler.
        return element;
    }
    if (!outcome) return nullptr;
  }
  return nullptr;
}

void ResolveComputedElement(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set,
                            bool report) noexcept {
  const CNod* operand = designator->child[1];
  const CNod* first = operand ? operand->child[0] : nullptr;
  const CNod* second = operand && !bEmptyNode(operand->child[1]) ? operand->child[1] : nullptr;
  const CLeaf* at = designator->child[0]->leaf;
  ExpressionType firstType, secondType;
  TypeExpression(generator, first, &firstType);
  if (second) TypeExpression(generator, second, &secondType);
  const bool named = bTextLike(firstType.type);
  bool refused = false;
  if (second) {
    refused = !named && secondType.type == kTypeInteger;
  } else {
    set.SetDiagnostic(nullptr);
    refused = !named;
  }
  if (refused) {
    if (report) generator.ReportMessage(kErrComputedNameNotText, at, {});
    return;
  }
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  CInstrRecord& record = AppendInstruction(*candidate, IK_EXPRESSION_PAIR, u"", first);
  record.pExtra = second;
  if (at) record.Span = at->span;
}

bool ResolveMemberStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set, uint32_t /*flags*/) noexcept {
  const CLeaf* name = pElementName(element);
  set.BeginPass();
  if (name && name->text) {
    const CNod* next = element->child[2];
    const bool called = !bEmptyNode(next) && nKindOf(next) == TK_LPAREN;
    ResolveLanguagePrefix(generator.Environment().dictionary, set, *name);
    ResolveCompositeNames(generator.Environment().dictionary, set, *name);
    ResolveObjectMembers(generator, set, *name, false);
    ResolveElementMembers(generator, set, *name, called ? kMembersCalled : 0);
    ResolveDottedNameFallback(generator, set, *name);
    ResolveCallResultMember(set, *name);
    ResolveObjectMembers(generator, set, *name, true);
  }
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  SetPassDiagnostic(generator, set, kErrUnknownMember, element->leaf);
  return false;
}

bool ResolveColonMemberStep(CCodeGenerator& generator, const CLeaf& name, const CLeaf& span,
                            CCandidateSet& set) noexcept {
  set.BeginPass();
  if (name.text) ResolveElementMembers(generator, set, name, kMembersAfterColon);
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  // Reported one column before the name: at the ":".
  CSourceSpan before{span.span.firstLine, span.span.firstLine, 0, 0};
  before.firstColumn = before.lastColumn = uint16_t(span.span.firstColumn > 0 ? span.span.firstColumn - 1 : 0);
  const int32_t number = generator.m_caseValues ? kErrUnterminatedNameLiteral : kErrUnknownColonMember;
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(number, kPositionLineColumn, &before, {}));
  return false;
}

bool ResolveFamilyStep(CCodeGenerator& generator, const CLeaf& name, const CLeaf& span, CCandidateSet& set) noexcept {
  set.BeginPass();
  if (name.text) ResolveFamilyMembers(generator, set, name, kFamilyAfterDesignator);
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  SetPassDiagnostic(generator, set, kErrUnknownFamilyMember, &span);
  return false;
}

bool ResolvePropertyStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  const CLeaf* name = pElementName(element);
  set.BeginPass();
  auto& pending = set.Pending();
  if (name && name->text) {
    const CPropertyName property{name->text, name->span};
    for (size_t i = 0; i < pending.size(); ++i)
      if (pending[i] && ResolvePropertyAccess(generator, *pending[i], property, set, name->span)) set.Admit(i);
  }
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  SetPassDiagnostic(generator, set, kErrUnknownMember, element->leaf);
  return false;
}

// A reading that already ends in an outside object's member or method:
// that member's value becomes the object redirected to.
bool bRedirectsOutsideValue(CInstrList& list) noexcept {
  CInstrRecord& last = *list.pCurrentEntry();
  switch (last.nKind) {
    case IK_EXPRESSION_PAIR: case IK_AUTOMATION_INDEXED: break;
    case IK_NAME_AS_TEXT: last.nKind = IK_AUTOMATION_MEMBER; break;
    case IK_AUTOMATION_METHOD: last.nKind = IK_AUTOMATION_METHOD_VALUE; break;
    default: return false;
  }
  list.SetFlags(list.nFlags() | kListModified);
  return true;
}

bool ResolveRedirectStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  const CLeaf* target = pElementName(element);
  set.BeginPass();
  auto& pending = set.Pending();
  for (size_t i = 0; target && i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list) continue;
    const int32_t kind = nCurrentKind(*list);
    bool redirected = bRedirectable(kind);
    if (bRedirectableByType(kind)) {
      const int32_t outcome = nRedirectionOfType(nResultTypeCode(*list, list->nCurrent(), generator.bEightBitTexts()) & 0xFEFF);
      if (outcome > 0) SetPassDiagnostic(generator, set, outcome, element->leaf);
      redirected = outcome == 0;
    }
    if (redirected) AppendInstruction(*list, IK_AUTOMATION_OBJECT, u"", nullptr).Span = target->span;
    else if (!bRedirectsOutsideValue(*list)) continue;  // left pending, dropped at the end of the pass
    AppendInstruction(*list, IK_NAME_AS_TEXT, target->text ? target->text : u"", nullptr).Span = target->span;
    set.Admit(i);
  }
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  SetPassDiagnostic(generator, set, kErrUnknownRedirection, element->leaf);
  return false;
}

void ResolveWithSubjectName(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, int32_t /*use*/,
                            const CLeaf& span) noexcept {
  const CInstrList* subject = pWithSubjectList(generator);
  // Outside a WITH block, a method reaches the members of its own object.
  if (!subject && pMethodClass(generator)) {
    if (CInstrList* candidate = set.NewCandidate()) {
      AppendInstruction(*candidate, IK_ACCESS_FORM_68, u"", nullptr).Span = name.span;
      AppendInstruction(*candidate, IK_MEMBER_BY_NAME, name.text ? name.text : u"", nullptr).Span = name.span;
    }
    return;
  }
  if (!subject) return SetPassDiagnostic(generator, set, kErrNoWithSubject, &span);
  // The member of the innermost WITH subject, as after ":" following it.
  if (set.NewCandidateFrom(*subject)) ResolveColonMemberStep(generator, name, span, set);
}
