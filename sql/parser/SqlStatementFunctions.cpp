// The builders of built-in function calls: each makes the call node of its
// kind over the arguments in the order the function takes them. A builder
// given a kind that is not its own makes no node.
#include <algorithm>
#include <vector>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/functions/SqlCallNodes.h"
#include "sql/tree/functions/SqlFunctionNode.h"
#include "sql/tree/functions/SqlStringFunc1Node.h"

using sql::CSqlQueryNode;

namespace {

// Tests the scattered kind numbers of a builder; consecutive runs go through bInRange instead.
bool bIsOneOf(int32_t kind, std::initializer_list<int32_t> kinds) noexcept {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Both ends count, so bInRange(kind, 80, 83) accepts 80, 81, 82 and 83.
bool bInRange(int32_t kind, int32_t first, int32_t last) noexcept { return kind >= first && kind <= last; }

}  // namespace

// Puts the fixed arguments first and the list's nodes after them: an argument a with a list of b
// and c gives a, b, c. The pieces stay pending until the new node is built and kept, and a refused
// call leaves them pending.
CSqlQueryNode* CSqlStatement::pCall(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments,
                                    sql::CSqlExprList* list) {
  std::vector<CSqlQueryNode*> all(arguments);
  // A null argument or an incomplete list means some piece of the call could not be built, so the
  // call is refused before a node is made.
  if (std::find(all.begin(), all.end(), nullptr) != all.end() || (list && list->bIncomplete())) return nullptr;
  if (list) all.insert(all.end(), list->Nodes().begin(), list->Nodes().end());
  CSqlQueryNode* node = pLocated(pKeptNew(new sql::CSqlFunctionNode(kind, all)), span, span);
  for (CSqlQueryNode* argument : arguments) ReleasePending(argument);
  // The ownership Unlink hands back is discarded, which destroys the list; its node pointers were
  // copied into all beforehand.
  if (list) Unlink(list);
  return node;
}

CSqlQueryNode* CSqlStatement::pStringFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments) {
  const bool bOwn = bIsOneOf(kind, {90, 91, 92, 93, 108, 121, 150, 151, 45, 46, 118, 119, 122, 145, 42, 43, 44, 75, 50,
                                    51, 76, 84, 85, 86, 87, 147, 149});
  if (!bOwn) return nullptr;
  // The one-argument node needs a kind of its own sort and exactly one non-null argument. Other
  // calls go to pCall, which also answers a null argument with a null node.
  if (!sql::bIsStringFunc1Kind(kind) || arguments.size() != 1 || !arguments.begin()[0]) return pCall(kind, span, arguments);
  CSqlQueryNode* argument = arguments.begin()[0];
  CSqlQueryNode* node = pLocated(pKeptNew(new sql::CSqlStringFunc1Node(kind, argument)), span, span);
  ReleasePending(argument);
  return node;
}

CSqlQueryNode* CSqlStatement::pConcatFunction(int32_t kind, const SqlLocation& span, CSqlQueryNode* first,
                                              sql::CSqlExprList* rest) {
  // The list's incompleteness is left for pCall to find; only a null list is caught here, because
  // pCall would read it as a call with no further arguments.
  return kind == 88 && first && rest ? pCall(kind, span, {first}, rest) : nullptr;
}

CSqlQueryNode* CSqlStatement::pTrimFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments) {
  const bool bOwn = kind == 52 || kind == 53 || bInRange(kind, 80, 83) || kind == 146;
  return bOwn ? pCall(kind, span, arguments) : nullptr;
}

CSqlQueryNode* CSqlStatement::pLengthFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments) {
  const bool bOwn = bIsOneOf(kind, {54, 55, 56, 57, 77, 78, 79, 89, 148});
  return bOwn ? pCall(kind, span, arguments) : nullptr;
}

CSqlQueryNode* CSqlStatement::pSoundexFunction(int32_t kind, const SqlLocation& span, CSqlQueryNode* argument) {
  return kind == 95 || kind == 96 ? pCall(kind, span, {argument}) : nullptr;
}

CSqlQueryNode* CSqlStatement::pFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments) {
  // The gaps between these ranges matter: 103 lies between 102 and 104 but belongs to
  // pListFunction, which passes its arguments as a list.
  const bool bOwn = bInRange(kind, 34, 39) || bInRange(kind, 59, 72) || bInRange(kind, 111, 117) || kind == 134 ||
                    bInRange(kind, 97, 102) || kind == 104 || kind == 109 || kind == 123 || kind == 126 ||
                    bInRange(kind, 127, 129) || kind == 120 || kind == 130 || kind == 143;
  return bOwn ? pCall(kind, span, arguments) : nullptr;
}

CSqlQueryNode* CSqlStatement::pListFunction(int32_t kind, const SqlLocation& span, sql::CSqlExprList* list) {
  const bool bOwn = bIsOneOf(kind, {94, 103, 106, 107, 124, 125, 131, 132});
  return bOwn && list ? pCall(kind, span, {}, list) : nullptr;
}

// Wraps both sides in a call of the same kind and compares the two calls for equality. With kind
// 95, a and b become call 95 over a, kOpEqual, call 95 over b. Any kind but 95 and 96 ends in null
// through pSoundexFunction.
CSqlQueryNode* CSqlStatement::pSoundLikeNode(int32_t kind, CSqlQueryNode* left, CSqlQueryNode* right,
                                             const SqlLocation& span, const SqlLocation& endSpan) {
  CSqlQueryNode* soundLeft = pSoundexFunction(kind, span, left);
  CSqlQueryNode* soundRight = soundLeft ? pSoundexFunction(kind, span, right) : nullptr;
  if (!soundRight) return nullptr;
  CSqlQueryNode* node = pLocated(pKeptNew(new CSqlQueryNode(sql::kOpEqual, soundLeft, soundRight)), span, endSpan);
  // Both calls were made pending by pCall and are released only once the comparison over them is
  // kept.
  ReleasePending(soundLeft);
  ReleasePending(soundRight);
  return node;
}

CSqlQueryNode* CSqlStatement::pRegexpNode(int32_t kind, CSqlQueryNode* operand, CSqlQueryNode* pattern,
                                          const SqlLocation& span, const SqlLocation& endSpan, int32_t bNegated) {
  if (!bInRange(kind, 152, 155)) return nullptr;
  // pCall gives the node span for both its start and its end; the end is moved to endSpan below,
  // so that the node covers the whole predicate.
  CSqlQueryNode* node = pCall(kind, span, {operand, pattern});
  if (!node) return nullptr;
  // Negation is a flag on the call node itself, not a node around it.
  node->SetFlagsB(sql::kNodeNegated, bNegated != 0);
  node->SetEndLocation(endSpan);
  return node;
}

// The arguments of a call by name (none without a list); false when the
// list misses an argument the grammar could not build.
static bool bCallArguments(const sql::CSqlExprList* list, std::vector<CSqlQueryNode*>& arguments) {
  if (!list) return true;
  if (list->bIncomplete()) return false;
  arguments = list->Nodes();
  return true;
}

// Makes a call known only by its name, with no kind number to check. A null list gives a call
// without arguments, while an incomplete one gives no node and stays pending.
CSqlQueryNode* CSqlStatement::pLanguageCall(const char16_t* name, sql::CSqlExprList* list) {
  std::vector<CSqlQueryNode*> arguments;
  if (!bCallArguments(list, arguments)) return nullptr;
  CSqlQueryNode* node = pKeptNew(new sql::CSqlLanguageCallNode(name ? name : u"", arguments));
  if (list) Unlink(list);
  return node;
}

CSqlQueryNode* CSqlStatement::pProcedureCall(sql::CSqlNameToken* token, sql::CSqlExprList* list) {
  if (!token) return nullptr;
  // Holding the token here keeps it readable to the end of the method although it is no longer
  // pending, and destroys it on each way out.
  const std::unique_ptr<sql::CSqlPendingObject> taken = Unlink(token);
  // Zero is a subscript too; only a negative number means that none was written.
  if (token->nSubscript >= 0) {
    ReportErrorAt(sql::kMsgProcedureSubscript, token->NameSpan);
    return nullptr;
  }
  std::vector<CSqlQueryNode*> arguments;
  if (!bCallArguments(list, arguments)) return nullptr;
  CSqlQueryNode* node =
      pKeptNew(new sql::CSqlProcedureCallNode(token->Base, token->Table, token->Name, arguments));
  if (list) Unlink(list);
  return node;
}

CSqlQueryNode* CSqlStatement::pCastFunction(int32_t kind, const SqlLocation& span, CSqlQueryNode* expression,
                                            sql::CSqlTypeDescriptor* type) {
  if (kind != sql::kOpCast || !expression || !type) return nullptr;
  CSqlQueryNode* node =
      pLocated(pKeptNew(new sql::CSqlCastNode(expression, type->nType, type->nSize, type->nScale)), span, span);
  ReleasePending(expression);
  // This destroys the descriptor, so its type, size and scale have to be read into the node first.
  Unlink(type);
  return node;
}
