#pragma once
// Builders of the syntax tree that the parser's actions and the lexer use:
// nodes and leaf records taken from the scanner state's pools, positions,
// the fixed shapes of name references and deletions, the stack of saved
// token records and the rewrite of a named literal assignment. A builder
// answers null when the pools are out of memory (the parse then stops).
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// A node holding only a leaf of the token (no positions): Kn.
CNod* pMakeTokenNode(CScanner& state, int32_t token) noexcept;
// N(head; first, second) and N(head; first, second, third), without leaf.
CNod* pMakeNode(CNodePool& pools, CNod* head, CNod* first, CNod* second) noexcept;
CNod* pMakeNode3(CNodePool& pools, CNod* head, CNod* first, CNod* second, CNod* third) noexcept;
// A node whose leaf copies the token record's positions and token and holds
// the text (null: no text) processed by the quote flags of SetLeafText.
CNod* pMakeLeafNode(CNodePool& pools, const CLeaf& record, const char16_t* text, uint32_t flags) noexcept;
CNod* pMakeLeafNodeUtf8(CNodePool& pools, const CLeaf& record, const char* text, uint32_t flags) noexcept;
// A leaf record with the token record's positions, token and text and the
// value (one more reference taken), and a node over such a record.
CLeaf* pMakeValueRecord(CNodePool& pools, const CLeaf& record, CAny* value) noexcept;
CNod* pMakeRecordNode(CNodePool& pools, CLeaf* record, CNod* head, CNod* child) noexcept;

// The node's leaf, made (kind 0) when missing.
CLeaf* pLeafOf(CNodePool& pools, CNod* node) noexcept;
void SetPositions(CNodePool& pools, CNod* node, int32_t firstLine, int32_t firstColumn, int32_t lastLine,
                  int32_t lastColumn) noexcept;

CNod* pMakeEmptyStringNode(CScanner& state) noexcept;            // VE
CNod* pMakeSpecialNode(CScanner& state, CNod* child) noexcept;   // N(K295; child)
CNod* pMakePlaceholderName(CScanner& state, int32_t number) noexcept;  // KWTEXT(n): "<n>"
// REF(name; arguments): N(K400; N(K264; L(S(name)), N()), arguments or N()).
CNod* pMakeNameExpression(CScanner& state, const char16_t* name, CNod* arguments) noexcept;
// N(K402; N(K400; REF(name))).
CNod* pMakeNameCall(CScanner& state, const char16_t* name) noexcept;

void PushTokenRecord(CScanner& state, const CTokenLocation& location, CNod* value) noexcept;
void PopTokenRecord(CScanner& state) noexcept;

// The deletion of an operand: the call of Delete on a parenthesised list's
// object (kind 4147), else N(K314; operand).
CNod* pMakeDeleteStatement(CScanner& state, CNod* operand, const CTokenLocation& first,
                           const CTokenLocation& last) noexcept;

// The rewrite of name "=" named literal into the literal over a colon name;
// 1 when it applied.
int32_t bRewriteAssignment(CScanner& state, CNod* node) noexcept;

// Tells a counted value object held by the node's leaf where it stands.
void NotifyNodeValue(CScanner& state, CNod* node) noexcept;
