#include "compiler/types/TypeLookup.h"

#include "common/text/NameKey.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeNames.h"

namespace {

// The suffix that Chinese type names may end with.
constexpr char16_t kTypeSuffix = u'\u578B';
constexpr uint32_t kMaxQualifiers = 64;

const CLeaf* pHead(const CNod* node) noexcept { return node && node->child[0] ? node->child[0]->leaf : nullptr; }
int32_t nHeadKind(const CNod* node) noexcept {
  const CLeaf* head = pHead(node);
  return head ? head->kind : 0;
}

const char16_t* pszText(const CNod* node) noexcept {
  return node && node->leaf && node->leaf->text ? node->leaf->text : u"";
}

bool bFamilyType(CCodeGenerator& generator, const std::u16string& name, CCompiledType* output) noexcept {
  CNameKey key;
  key.source = name.c_str();
  return bTypeByFamilyName(generator, key, output, 0, generator.bAnsiTexts());
}

}  // namespace

int32_t LookupTypeByName(CCodeGenerator& generator, const CTypeNameKey& key, CCompiledType* output,
                         bool report) noexcept {
  // No class is known to this compiler: the names are those of the
  // built-in types and the families.
  std::u16string shortened = key.name;
  if (!shortened.empty() && shortened.back() == kTypeSuffix) shortened.pop_back();
  if (key.qualifier.empty()) {
    if (bFamilyType(generator, key.name, output)) return 1;
    if (!shortened.empty() && bFamilyType(generator, shortened, output)) return 1;
  }
  if (report) generator.ReportDeclarationMessage(key.name.c_str(), key.namePosition);
  output->Set(kTypeCodeError);
  return 2;
}

int32_t BuildTypeNameKey(CCodeGenerator& generator, const CNod* typeNode, CTypeNameKey& key) noexcept {
  const CNod* designation = typeNode ? typeNode->child[1] : nullptr;
  if (!designation) return 1;
  if (nHeadKind(designation) == KIND_EXPRESSION) designation = designation->child[1];
  if (nHeadKind(designation) == KIND_REFERENCE && nHeadKind(designation->child[1]) == KIND_REFERENCE)
    designation = designation->child[1];
  const CNod* part = designation ? designation->child[1] : nullptr;
  const int32_t partKind = nHeadKind(part);
  const CNod* name = nullptr;
  if (nHeadKind(designation) == KIND_REFERENCE && (partKind == TK_IDENTIFIER || partKind == TK_QUOTED))
    name = part->child[1];
  else if (nHeadKind(designation) == KIND_REFERENCE && (partKind == TK_COLON_NAME || partKind == TK_DOUBLE_COLON_NAME))
    name = part->child[2];
  if (!name) {
    generator.ReportMessage(kErrInvalidLiteral, pHead(typeNode), {u""});
    return 0;
  }
  key.name = pszText(name);
  key.namePosition = name->leaf ? name->leaf : pPositionLeaf(name);
  return AppendTypeNameQualifiers(generator, designation->child[2], key);
}

int32_t AppendTypeNameQualifiers(CCodeGenerator& generator, const CNod* chain, CTypeNameKey& key) noexcept {
  uint32_t walked = 0;
  for (const CNod* cell = chain; cell && cell->child[0]; cell = cell->child[2]) {
    if (++walked > kMaxQualifiers) return 0;
    const CLeaf* element = cell->child[0]->leaf;
    switch (element ? element->kind : 0) {
      case TK_LPAREN:
      case TK_LBRACKET:
        key.bracketList = cell->child[1];
        if (cell->child[2] && cell->child[2]->child[0]) {
          generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(cell->child[2]), {u""});
          return 0;
        }
        return 1;
      case TK_POINT:
        if (!key.qualifier.empty()) key.qualifier += u'.';
        key.qualifier += key.name;
        key.qualifierPosition = key.namePosition;
        key.name = pszText(cell->child[1]);
        key.namePosition = cell->child[1] ? cell->child[1]->leaf : nullptr;
        break;
      case KIND_MEMBER_MODIFIERS:
        if (!key.qualifier.empty()) {
          generator.ReportMessage(kErrInvalidLiteral, element, {u":"});
          return 0;
        }
        key.qualifier = key.name;
        key.qualifierPosition = key.namePosition;
        key.name = cell->child[1] ? pszText(cell->child[1]->child[2]) : u"";
        break;
      default:
        generator.ReportMessage(kErrInvalidLiteral, element, {u""});
        return 0;
    }
  }
  return 1;
}
