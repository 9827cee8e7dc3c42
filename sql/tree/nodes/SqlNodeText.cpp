// The operators of the base node written back as text: the SQL form that
// a regenerated statement carries, and the spaced text form.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

bool bIsNvl(int32_t op) noexcept { return op >= kOpNvl && op <= kOpIfNull; }

// The codes written "(left op right )" in the text form.
bool bIsInfixText(int32_t op) noexcept {
  // Codes 9 to 21 form one block here, so codes the enum leaves unnamed, such as 15 for ]=, are
  // infix too, while IN and BETWEEN at 22 and 23 fall outside it.
  return op == kOpAdd || op == kOpSubtract || op == kOpMultiply || op == kOpDivide ||
         (op >= kOpEqual && op <= kOpLooseEqual) || op == kOpAnd || op == kOpOr || op == kOpXor;
}

}  // namespace

bool CSqlQueryNode::WriteOperandSql(CSqlQueryNode* operand, std::u16string& out, int32_t mode) {
  if (!operand) {
    out += u"NULL ";
    return true;
  }
  return operand->WriteSql(out, mode);
}

void CSqlQueryNode::WriteOperandText(CSqlQueryNode* operand, std::u16string& out) {
  if (operand) operand->WriteText(out);
}

bool CSqlQueryNode::WriteSql(std::u16string& out, int32_t mode) {
  const char16_t* name = pszOperatorName(m_op);
  if (m_left && m_right) {
    if (bIsNvl(m_op)) out += name;
    out += u"( ";
    // False from an operand ends the writing at once and out keeps what was appended so far, so
    // the text is usable only after true.
    if (!WriteOperandSql(m_left, out, mode)) return false;
    // With operands that write just a and b, code 11 gives "( a< b) " and NVL gives "NVL( a, b) ",
    // its name already standing in front.
    out += bIsNvl(m_op) ? u", " : name;
    if (!bIsNvl(m_op)) out += u" ";
    if (!WriteOperandSql(m_right, out, mode)) return false;
    out += u") ";
  } else if (m_left) {
    out += name;
    out += u"( ";
    if (!WriteOperandSql(m_left, out, mode)) return false;
    out += u") ";
  } else {
    out += name;
  }
  return true;
}

void CSqlQueryNode::WriteText(std::u16string& out) {
  const char16_t* name = pszOperatorName(m_op);
  out += u" ";
  if (bIsInfixText(m_op)) {
    out += u"(";
    WriteOperandText(m_left, out);
    out += u" ";
    out += name;
    // No space is added before the right operand, since a base node's text begins with its own.
    WriteOperandText(m_right, out);
    out += u" )";
  } else if (m_op == kOpUnaryPlus || m_op == kOpUnaryMinus || m_op == kOpNot) {
    out += name;
    WriteOperandText(m_left, out);
  } else if (bIsNvl(m_op)) {
    out += name;
    out += u"(";
    WriteOperandText(m_left, out);
    out += u",";
    WriteOperandText(m_right, out);
    out += u" )";
  } else {
    // For the remaining codes the name is dropped and just the operands' texts appear.
    WriteOperandText(m_left, out);
    WriteOperandText(m_right, out);
  }
}

}  // namespace sql
