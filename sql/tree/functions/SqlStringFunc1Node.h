#pragma once
// The one-argument functions that turn their argument into a character
// code, a text of digits, a text of blanks or one character: ASCII, BIN,
// HEX, OCT, UNICODE, SPACE, CHAR and CHR. Their text forms and copying are
// those of every function call.
#include "sql/tree/functions/SqlFunctionNode.h"

namespace sql {

class CSqlStringFunc1Node : public CSqlFunctionNode {
 public:
  CSqlStringFunc1Node(int32_t kind, CSqlQueryNode* argument) : CSqlFunctionNode(kind, {argument}) {}

  int32_t GetItemType() override;
  int32_t GetDisplaySize(bool withSign) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  bool IsConstant() override { return CSqlQueryNode::IsConstant(); }

 private:
  CSqlStringFunc1Node() : CSqlFunctionNode(0, {}) {}
  CSqlQueryNode* pArgument() const noexcept { return Arguments().empty() ? nullptr : Arguments().front(); }
  // Turns the argument's value into the function's result, in place.
  void Transform(CTypedValue& value);

  CTypedValue Scratch;  // the argument's value while SPACE's display size is worked out
};

// True for the kinds CSqlStringFunc1Node computes.
bool bIsStringFunc1Kind(int32_t kind) noexcept;

}  // namespace sql
