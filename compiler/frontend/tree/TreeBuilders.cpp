#include "compiler/frontend/tree/TreeBuilders.h"

#include <cstdio>

#include "common/text/WideText.h"
#include "compiler/frontend/lexer/Tokens.h"

namespace {

// Kinds that only the parser's actions give.
constexpr int32_t kKindMemberModifiers = 399;
constexpr int32_t kKindReference = 400;
constexpr int32_t kKindExpression = 402;
constexpr int32_t kKindValueList = 4147;

CLeaf* pNewLeaf(CNodePool& pools, int32_t kind) noexcept {
  CLeaf* leaf = pools.pAlloc20();
  if (leaf) leaf->kind = kind;
  return leaf;
}

CNod* pEmptyNode(CNodePool& pools) noexcept { return pools.pNewNode(nullptr); }

void SetSpan(CNodePool& pools, CNod* node, const CTokenLocation& first, const CTokenLocation& last) noexcept {
  SetPositions(pools, node, first.first_line, first.first_column, last.last_line, last.last_column);
}

bool bIsEmptyArgument(const CNod* node) noexcept { return !node || (!node->leaf && !node->child[0]); }

}  // namespace

CNod* pMakeTokenNode(CScanner& state, int32_t token) noexcept {
  CLeaf* leaf = pNewLeaf(state.pools, token);
  return leaf ? state.pools.pNewNode(leaf) : nullptr;
}

CNod* pMakeNode(CNodePool& pools, CNod* head, CNod* first, CNod* second) noexcept {
  return pMakeNode3(pools, head, first, second, nullptr);
}

CNod* pMakeNode3(CNodePool& pools, CNod* head, CNod* first, CNod* second, CNod* third) noexcept {
  CNod* node = pools.pAlloc24();
  if (node) SetSyntaxRecord20(node, nullptr, head, first, second, third);
  return node;
}

CNod* pMakeLeafNode(CNodePool& pools, const CLeaf& record, const char16_t* text, uint32_t flags) noexcept {
  CLeaf* leaf = pNewLeaf(pools, record.kind);
  if (!leaf) return nullptr;
  leaf->span = record.span;
  if (text) SetLeafText(leaf, text, flags);
  return pools.pNewNode(leaf);
}

CNod* pMakeLeafNodeUtf8(CNodePool& pools, const CLeaf& record, const char* text, uint32_t flags) noexcept {
  CLeaf* leaf = pNewLeaf(pools, record.kind);
  if (!leaf) return nullptr;
  leaf->span = record.span;
  if (text) SetLeafTextUtf8(leaf, text, flags);
  return pools.pNewNode(leaf);
}

CLeaf* pMakeValueRecord(CNodePool& pools, const CLeaf& record, CAny* value) noexcept {
  CLeaf* leaf = pNewLeaf(pools, record.kind);
  if (!leaf) return nullptr;
  CopyLeaf(leaf, &record);
  SetLeafValue(leaf, value);
  return leaf;
}

CNod* pMakeRecordNode(CNodePool& pools, CLeaf* record, CNod* head, CNod* child) noexcept {
  CNod* node = pools.pAlloc24();
  if (node) SetSyntaxRecord20(node, record, head, child, nullptr, nullptr);
  return node;
}

CLeaf* pLeafOf(CNodePool& pools, CNod* node) noexcept {
  if (!node) return nullptr;
  if (!node->leaf) node->leaf = pNewLeaf(pools, 0);
  return node->leaf;
}

void SetPositions(CNodePool& pools, CNod* node, int32_t firstLine, int32_t firstColumn, int32_t lastLine,
                  int32_t lastColumn) noexcept {
  CLeaf* leaf = pLeafOf(pools, node);
  if (!leaf) return;
  leaf->span = {uint16_t(firstLine), uint16_t(lastLine), uint16_t(firstColumn), uint16_t(lastColumn)};
}

CNod* pMakeEmptyStringNode(CScanner& state) noexcept {
  CAny* value = pNewValue(kTypeOwnWideText);
  if (!value) return nullptr;
  value->value.nSetTextWZ(u"");
  CLeaf* leaf = pMakeValueRecord(state.pools, state.tokenRecord, value);
  if (!leaf) {
    ++value->nRefCount;
    ReleaseValue(value);
    return nullptr;
  }
  return state.pools.pNewNode(leaf);
}

CNod* pMakeSpecialNode(CScanner& state, CNod* child) noexcept {
  return pMakeNode(state.pools, pMakeTokenNode(state, TK_SPECIAL), child, nullptr);
}

CNod* pMakePlaceholderName(CScanner& state, int32_t number) noexcept {
  char text[16];
  std::snprintf(text, sizeof text, "<%d>", number);
  CLeaf record{};
  return pMakeLeafNodeUtf8(state.pools, record, text, 0);
}

CNod* pMakeNameExpression(CScanner& state, const char16_t* name, CNod* arguments) noexcept {
  CNodePool& pools = state.pools;
  CLeaf record = state.tokenRecord;
  record.text = nullptr;
  record.kind = TK_IDENTIFIER;
  CNod* identifier = pMakeNode(pools, pMakeTokenNode(state, TK_IDENTIFIER), pMakeLeafNode(pools, record, name, 0),
                               pEmptyNode(pools));
  return pMakeNode(pools, pMakeTokenNode(state, kKindReference), identifier,
                   arguments ? arguments : pEmptyNode(pools));
}

CNod* pMakeNameCall(CScanner& state, const char16_t* name) noexcept {
  CNod* reference = pMakeNode(state.pools, pMakeTokenNode(state, kKindReference),
                              pMakeNameExpression(state, name, nullptr), nullptr);
  return pMakeNode(state.pools, pMakeTokenNode(state, kKindExpression), reference, nullptr);
}

void PushTokenRecord(CScanner& state, const CTokenLocation& location, CNod* value) noexcept {
  state.savedRecords.push_back({location, value, 0});
}

void PopTokenRecord(CScanner& state) noexcept {
  if (!state.savedRecords.empty()) state.savedRecords.pop_back();
}

CNod* pMakeDeleteStatement(CScanner& state, CNod* operand, const CTokenLocation& first,
                           const CTokenLocation& last) noexcept {
  CNodePool& pools = state.pools;
  if (!operand || operand->nKind() != kKindValueList)
    return pMakeNode(pools, pMakeTokenNode(state, KW_DELETE), operand, nullptr);
  CNod* object = pMakeNode(pools, pMakeTokenNode(state, TK_LPAREN), operand, pEmptyNode(pools));
  CLeaf record = state.tokenRecord;
  record.text = nullptr;
  record.kind = TK_IDENTIFIER;
  CNod* method = pMakeLeafNode(pools, record, u"Delete", 0);
  CNod* member = pMakeNode(pools, pMakeTokenNode(state, kKindReference), object, method);
  CNod* call = pMakeNode(pools, pMakeTokenNode(state, kKindReference), member, nullptr);
  SetSpan(pools, call, first, last);
  return call;
}

int32_t bRewriteAssignment(CScanner& state, CNod* node) noexcept {
  if (!node || !node->child[0] || node->child[0]->nKind() != kKindReference || node->child[3]) return 0;
  CNod* name = node->child[1];
  CNod* modifiers = node->child[2];
  if (!name || !name->child[0] || !bIsEmptyArgument(name->child[2])) return 0;
  int32_t nameKind = name->child[0]->nKind();
  if (nameKind != TK_IDENTIFIER && nameKind != TK_QUOTED) return 0;
  if (!modifiers || !modifiers->child[0] || modifiers->child[0]->nKind() != kKindMemberModifiers) return 0;
  CNod* literal = modifiers->child[1];
  if (!literal || literal->nKind() != TK_COLON_NAME) return 0;
  CLeaf* nameLeaf = name->child[1] ? name->child[1]->leaf : nullptr;
  name->child[0]->leaf->kind = TK_COLON;
  if (nameLeaf) {
    nameLeaf->kind = TK_IDENTIFIER;
    CLeaf* span = pLeafOf(state.pools, name);
    if (span) span->span = nameLeaf->span;
  }
  node->child[0] = literal;
  node->child[2] = nullptr;
  return 1;
}

void NotifyNodeValue(CScanner& state, CNod* node) noexcept {
  CAny* value = node && node->leaf ? node->leaf->value : nullptr;
  if (!value) return;
  uint8_t type = value->value.nLowType();
  if (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) value->value.nGetInt32(&state.nPpTarget);
}
