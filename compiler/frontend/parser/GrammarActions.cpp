#include "compiler/frontend/parser/GrammarActions.h"

#include "compiler/frontend/lexer/Tokens.h"

namespace {

constexpr int32_t kTrueValue = 1;

}  // namespace

CNod* N(CScanner& s, CNod* head, CNod* first, CNod* second, CNod* third) noexcept {
  return pMakeNode3(s.pools, head, first, second, third);
}

CNod* K(CScanner& s, int32_t kind) noexcept { return pMakeTokenNode(s, kind); }

CNod* Empty(CScanner& s) noexcept { return s.pools.pNewNode(nullptr); }

CNod* NR(CScanner& s, int32_t kind, CNod* head, CNod* child) noexcept {
  CLeaf* record = s.pools.pAlloc20();
  if (!record) return nullptr;
  record->kind = kind;
  return pMakeRecordNode(s.pools, record, head, child);
}

CNod* At(CScanner& s, CNod* node, const CTokenLocation& where) noexcept { return At(s, node, where, where); }

CNod* At(CScanner& s, CNod* node, const CTokenLocation& first, const CTokenLocation& last) noexcept {
  SetPositions(s.pools, node, first.first_line, first.first_column, last.last_line, last.last_column);
  return node;
}

CNod* Rekind(CScanner& s, CNod* node, int32_t kind) noexcept {
  if (!node) return nullptr;
  CLeaf* record = s.pools.pAlloc20();
  if (record) record->kind = kind;
  node->leaf = record;
  return node;
}

CNod* TextLeaf(CScanner& s, CNod* token) noexcept {
  if (!token || !token->leaf) return nullptr;
  CLeaf* leaf = s.pools.pAlloc20();
  if (!leaf) return nullptr;
  CopyLeaf(leaf, token->leaf);
  return s.pools.pNewNode(leaf);
}

CNod* TrueLeaf(CScanner& s) noexcept {
  CAny* value = pNewValue(kTypeInt32);
  if (!value) return nullptr;
  value->value.SetInt32(kTrueValue);
  CLeaf* leaf = pMakeValueRecord(s.pools, s.tokenRecord, value);
  if (!leaf) {
    ++value->nRefCount;
    ReleaseValue(value);
    return nullptr;
  }
  return s.pools.pNewNode(leaf);
}

void TypeWordsOn(CScanner& s) noexcept { s.bTypeWords = s.bTypeWordsExtra = 1; }

void TypeWordsOff(CScanner& s) noexcept {
  s.bTypeWords = s.bTypeWordsExtra = 0;
  s.nKeywordContext = 1;
}

void LineMark(CScanner& s, const CTokenLocation& lineEnd) noexcept {
  s.nPrevLineStart = s.nLineStart;
  s.nLineStart = lineEnd.first_line;
}

void OpenBlock(CScanner& s, BlockCode code, const CTokenLocation& where) noexcept {
  PushTokenRecord(s, where, nullptr);
  if (!s.savedRecords.empty()) s.savedRecords.back().blockCode = code;
}

void CloseBlock(CScanner& s) noexcept { PopTokenRecord(s); }

void SetLineFromLiteral(CScanner& s, CNod* literal) noexcept {
  CAny* value = literal && literal->leaf ? literal->leaf->value : nullptr;
  int32_t line = 0;
  if (value && value->value.nGetInt32(&line) == kResultOk) s.lineCounter = line - 1;
}

void RewritePendingOperator(CScanner& s, CNod* op) noexcept {
  if (s.bPlusContinued() && op && op->leaf) SetFirstLeafText(op->leaf, u".");
}

CTokenLocation SpanOfReduction(const CTokenLocation* below, int32_t length, const CTokenLocation& lookahead) noexcept {
  if (length == 0)
    return {lookahead.first_line, lookahead.first_column, below[0].last_line, below[0].last_column};
  return {below[1].first_line, below[1].first_column, below[length].last_line, below[length].last_column};
}
