#pragma once
// The base of every expression node: an operator code with at most two
// operands, shared by reference count. The base class is itself the node of
// the operators whose behaviour its code alone fixes (arithmetic, NVL,
// comparisons, AND, OR, NOT, IS NULL, XOR); derived classes override the
// operations of the common interface, kept in this order.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/values/CTypedValue.h"
#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/nodes/SqlOperators.h"

class ICollationComparer;
class ISqlLibraryEngine;

namespace sql {

class CSqlColumnRefNode;
class CSqlCommand;
class CSqlCopyMap;
class CSqlParameterSet;
class CSqlQueryCommand;
class CSqlStatus;
class ISqlExprView;
class ISqlNameResolver;
class ISqlTableNameService;

// Bits of the node's first flag byte.
enum SqlNodeFlagsA : uint8_t {
  kNodeRoot = 0x80,             // the root of an expression
  kNodeUntyped = 0x40,          // an operand's type is undetermined
  kNodeUntypedTested = 0x20,
  kNodeConvertedValue = 0x10,   // works on a converted copy of its value
  kNodeCompareTypesSet = 0x08,
  kNodeComparePlain = 0x04,     // operands compared unchanged
};

// Bits of the node's second flag byte.
enum SqlNodeFlagsB : uint8_t {
  kNodeCollation = 0x01,        // texts compared through a collation
  kNodeKeepOrder = 0x02,        // the AND/OR tree is not reordered
  kNodeNegated = 0x04,          // NOT, IS NOT, NOT IN ...
  kNodeSortedValues = 0x08,     // the IN list's values are sorted
};

class CSqlQueryNode {
 public:
  // The count starts at 0; each operand given gets one reference.
  CSqlQueryNode(int32_t op, CSqlQueryNode* left, CSqlQueryNode* right) noexcept;
  CSqlQueryNode(const CSqlQueryNode&) = delete;
  CSqlQueryNode& operator=(const CSqlQueryNode&) = delete;
  virtual ~CSqlQueryNode();

  void AddRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  // Gives up one reference; at 0 the node is destroyed. Answers the count left.
  virtual int32_t Release() noexcept;

  // The cached value, without computing it (null when none).
  virtual const CTypedValue* GetValue() const noexcept { return m_cached.get(); }
  // FoldConstant, then the cached value.
  virtual const CTypedValue* GetValue(uintptr_t a, uintptr_t b);
  virtual const CTypedValue* GetValueForRow(uintptr_t a, uintptr_t b) { return GetValue(a, b); }
  virtual bool HasValue() const noexcept { return m_cached != nullptr; }
  // The value used as the upper bound of a key range, and the value a row
  // is read through; both as GetValue (a, b) unless a node says otherwise.
  virtual const CTypedValue* GetMaxValue() { return GetValue(0, 0); }
  virtual const CTypedValue* FetchValue(uintptr_t a, uintptr_t b) { return GetValue(a, b); }
  // True when the node stands for its value followed by the highest character.
  virtual bool HasMaxValueSuffix() const noexcept { return false; }

  // The next operand (the iterator starts at 0), null after the last.
  virtual CSqlQueryNode* NextChild(int32_t& iterator) noexcept;
  // The holder of the next operand, null after the last.
  virtual CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept;

  // Structural equality, and equality up to the order of the operands of
  // the codes outside 9-23.
  virtual bool IsSame(CSqlQueryNode& other);
  virtual bool IsEquivalent(CSqlQueryNode& other);

  // A new node equal to this one over cloned operands (count 0), and the
  // copy of the state that is not the operands.
  virtual CSqlQueryNode* Clone(uintptr_t a, uintptr_t b);
  virtual void CopyStateTo(CSqlQueryNode& target) const noexcept;

  // Turns the node into its logical negation in place.
  virtual void Negate(uintptr_t a, uintptr_t b);
  // The node that takes this one's place: this node, or another one that
  // carries a reference for the caller while this one has been released.
  virtual CSqlQueryNode* Optimize(uintptr_t a, uintptr_t b);
  // Replaces each operand by what its Optimize answers; a column that
  // names an item of the select list then takes that item's place (an
  // expression item only when a is 0).
  virtual void OptimizeOperands(uintptr_t a, uintptr_t b);

  // Replaces the parameters by literals of their values and drops the parts
  // whose parameters have none: this node, a replacement (the caller takes
  // its reference) or null when the node vanishes.
  virtual CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired);
  // BindParameters of the operand in holder, which takes the answer: false
  // when the operand vanished while the status block records a message.
  static bool BindParametersOfOperand(CSqlQueryNode*& holder, const CSqlParameterSet& parameters, CSqlStatus* status,
                                      bool bRequired);

  // The node's value for the current row; codes without a rule leave out alone.
  virtual void Evaluate(CTypedValue& out, int32_t mode);
  // Computes the cached value once every operand has one: true when a value is at hand.
  virtual bool FoldConstant(uintptr_t a, uintptr_t b);
  // True when every operand is constant (a node without operands is).
  virtual bool IsConstant();

  // Fills this node with a deep copy of source through the map; a failure
  // stops the copy quietly.
  virtual void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map);
  // A new node of the same class filled by CopyFrom; null when the copy fails.
  virtual CSqlQueryNode* Duplicate(CSqlCopyMap& map) const;

  // The item type of the result, computed once (0 is not kept).
  virtual int32_t GetItemType();
  // The value type of the result.
  virtual int32_t GetValueType();
  // True when the result's type depends on a parameter or on NULL.
  virtual bool IsUntyped();
  // Characters needed to show the result (withSign: room for a sign).
  virtual int32_t GetDisplaySize(bool withSign);
  // Sets the precision and the scale of the result.
  virtual void ComputePrecision();

  // The collation comparer that applies to the expression, or null.
  virtual ICollationComparer* GetCollation();

  // The FROM source name of the first column met (null when none), and
  // that column's node.
  virtual const std::u16string* GetFirstSourceName();
  virtual CSqlColumnRefNode* FindFirstColumn();
  // The mark MarkColumnsOutsideSource gives a column (0 for other nodes).
  virtual int32_t GetOutsideMark() const noexcept { return 0; }
  // Gives the outer-join marker to the columns of the FROM sources of
  // query in the set (bit n: source n), or of the one source given.
  virtual void MarkOuterJoinColumns(CSqlCommand* query, uint64_t sources);
  virtual void MarkOuterJoinColumnsOf(CSqlCommand* query, int32_t source);
  // Adds the source names of the columns to names: true when one was there already.
  virtual bool CollectSourceNames(std::vector<std::u16string>& names);
  // True when the columns belong to more than one FROM source; the first
  // source name met is kept in first (empty until then).
  virtual bool UsesSeveralSources(std::u16string& first);

  // ---- the sub-queries inside the expression (each operand in turn) ----
  // Their parameters join command's parameter list, borrowed.
  virtual void CollectSubqueryColumns(CSqlQueryCommand& command);
  // The table names they use join names (each once); bDeep: each first
  // gathers the names of its own FROM sub-queries and expressions.
  virtual void CollectNames(std::vector<std::u16string>& names, bool bDeep);
  // Their FROM table names join names, each once.
  virtual void CollectTableNames(std::vector<std::u16string>& names);
  // Their FROM tables named by an alias take the table the engine gives.
  virtual void ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep);
  // Their FROM tables take the substitute names the service gives.
  virtual void ReplaceTableNames(ISqlTableNameService& names);

  // Verifies the names the expression uses through the resolver (mode 1
  // while a select list is checked) and that each arithmetic operator can
  // combine its operands' types; false when checking stops.
  virtual bool Check(ISqlNameResolver& resolver, int32_t mode);
  // Once old, a sub-query of command's FROM, is merged into command: each
  // operand is bound to command, and one that stands for an item of old
  // is replaced. The answer is the node that takes this one's place (with
  // a reference for the caller), or null when this node stays.
  virtual CSqlQueryNode* Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old);
  // Whether the expression may stand in a grouped query: true when it is
  // one of its query's GROUP BY expressions, else when every operand passes
  // (a column outside GROUP BY does not, an aggregate does).
  virtual bool CheckGrouping(ISqlNameResolver& resolver);
  // True when a GROUP BY expression of the node's query is the same as this node.
  bool bIsGroupedExpression();

  // Appends the SQL form; false when an operand cannot write itself.
  virtual bool WriteSql(std::u16string& out, int32_t mode);
  // Appends the spaced text form.
  virtual void WriteText(std::u16string& out);
  // The operand's SQL form ("NULL " for none) and text form (nothing for none).
  static bool WriteOperandSql(CSqlQueryNode* operand, std::u16string& out, int32_t mode);
  static void WriteOperandText(CSqlQueryNode* operand, std::u16string& out);

  // The FROM sources the expression reads (bit n: source n of its query).
  uint64_t nSourceMask() const noexcept { return m_sources; }
  // Before a run: the source mask rebuilt from the operands' (a column
  // keeps its own).
  virtual void PrepareRun();

  // Binds the node and, through its operands, its whole tree to the command
  // it belongs to (null for none); the command is not held.
  void SetContext(CSqlCommand* command) noexcept;
  CSqlCommand* pContext() const noexcept { return m_context; }

  // A new read-only view of the node, with one reference for the caller.
  ISqlExprView* CreateView();

  // Where the node was written: the first location as its builder sets it
  // (an operator's own span), the second the whole construct, where
  // messages about the node are placed.
  void SetLocation(const SqlLocation& location) noexcept { m_location = location; }
  void SetEndLocation(const SqlLocation& location) noexcept { m_endLocation = location; }
  const SqlLocation& Location() const noexcept { return m_location; }
  const SqlLocation& EndLocation() const noexcept { return m_endLocation; }
  // A location kept on a part of the node, and a second one (a LIKE
  // keeps its pattern's and its escape's); others keep none.
  virtual CSqlQueryNode* SetSubLocation(const SqlLocation&) noexcept { return this; }
  virtual CSqlQueryNode* SetTailLocation(const SqlLocation&) noexcept { return this; }

  int32_t nOperator() const noexcept { return m_op; }
  // The depth of the tree under the node as the parser measured it (0: not measured).
  int32_t nDepth() const noexcept { return m_depth; }
  void SetDepth(int32_t depth) noexcept { m_depth = depth; }
  int32_t nPrecision() const noexcept { return m_precision; }
  int32_t nScale() const noexcept { return m_scale; }
  CSqlQueryNode* pLeft() const noexcept { return m_left; }
  CSqlQueryNode* pRight() const noexcept { return m_right; }
  int32_t nReferences() const noexcept { return m_refs.load(std::memory_order_relaxed); }
  int32_t nCompareType() const noexcept { return m_compareType; }
  uint16_t nCompareValueType() const noexcept { return m_compareValueType; }
  uint8_t FlagsA() const noexcept { return m_flagsA; }
  uint8_t FlagsB() const noexcept { return m_flagsB; }
  void SetFlagsA(uint8_t bits, bool bSet) noexcept { m_flagsA = bSet ? (m_flagsA | bits) : (m_flagsA & ~bits); }
  void SetFlagsB(uint8_t bits, bool bSet) noexcept { m_flagsB = bSet ? (m_flagsB | bits) : (m_flagsB & ~bits); }
  void SwapOperands() noexcept { std::swap(m_left, m_right); }
  // Replaces an operand: the new one gets a reference, the old one is released.
  static void ReplaceOperand(CSqlQueryNode*& holder, CSqlQueryNode* replacement) noexcept;

 protected:
  // An empty node that CopyFrom fills.
  CSqlQueryNode() noexcept : m_op(0) {}
  // The holder takes the map's copy of operand, or a new duplicate of it.
  static void CopyOperand(CSqlQueryNode*& holder, const CSqlQueryNode* operand, CSqlCopyMap& map);
  // Duplicate's common steps over the empty node of the right class.
  CSqlQueryNode* DuplicateInto(CSqlQueryNode* empty, CSqlCopyMap& map) const noexcept;
  // The value evaluated into a scratch value read as a truth value: false
  // for a null value (truth then 0) and true otherwise.
  static bool bReadTruth(const CTypedValue& value, int32_t* truth) noexcept;
  void SetCachedValue(const CTypedValue& value);

  CTypedValue m_scratchA;
  CTypedValue m_scratchB;
  std::unique_ptr<CTypedValue> m_cached;
  int32_t m_op;
  CSqlQueryNode* m_left = nullptr;
  CSqlQueryNode* m_right = nullptr;
  int32_t m_itemType = 0;
  int32_t m_precision = -1;
  int32_t m_scale = -1;
  uint64_t m_sources = 0;
  int32_t m_compareType = 0;        // the item type a comparison compares in
  uint16_t m_compareValueType = 0;  // and its value type
  uint8_t m_flagsA = kNodeRoot;
  uint8_t m_flagsB = 0;
  int32_t m_depth = 0;
  CSqlCommand* m_context = nullptr;
  SqlLocation m_location{};
  SqlLocation m_endLocation{};

 private:
  // Deletes a node whose count reached 0. A node freed while another is
  // being deleted waits in a list the outermost call empties, so a tree of
  // any depth is freed by a loop rather than by recursion.
  static void Destroy(CSqlQueryNode* node) noexcept;
  void EvaluateArithmetic(CTypedValue& out, int32_t mode);
  void EvaluateComparison(CTypedValue& out, int32_t mode);
  // Once per node: whether the operands are texts under a collation, and
  // whether they are compared unchanged.
  void PrepareComparisonTypes();
  void EvaluateAndOr(CTypedValue& out, int32_t mode);
  // An operand of AND, OR or XOR evaluated into out; a full-text match's
  // relevance is turned into a truth value first.
  static void EvaluateTruthOperand(CSqlQueryNode& operand, CTypedValue& out, int32_t mode);
  // Whether the node's query asks for the comparison rewrites.
  bool bRewritesComparisons() const noexcept;
  // "<>" with a boolean and 0 or 1: the node that replaces it; otherwise
  // the node becomes x > '' for an empty text, else (a > b) OR (a < b), and
  // the answer is null.
  CSqlQueryNode* RewriteInequality();
  // A comparison with a literal solved for the other side: the node that
  // replaces this one (count 0 when new), or null.
  CSqlQueryNode* SolveComparison();
  void EvaluateXor(CTypedValue& out, int32_t mode);
  // Both operands evaluated into outA and outB; a boolean above 1 becomes 1.
  void PrepareArithmeticOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode);
  // Both operands evaluated for a comparison and converted to the type the
  // comparison compares in; a literal gives the value it keeps prepared.
  void PrepareComparisonOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode);
  // An operand whose type a parameter or NULL leaves open: both values
  // converted to the type their addition would have.
  void PrepareUntypedOperands(CTypedValue& outA, CTypedValue& outB, int32_t mode);
  void PrepareComparisonOperand(CSqlQueryNode& operand, bool bLeft, CTypedValue& out, int32_t mode);
  // The value computed from the operands' cached values; 0 when it is.
  void CopyStateFrom(const CSqlQueryNode& source, CSqlCopyMap& map);
  int32_t nComputeFolded(const CTypedValue* a, const CTypedValue* b, CTypedValue& out) const;
  int32_t nComputeItemType();
  int32_t nArithmeticItemType();
  // Check's last step: false, with message 55 recorded, for an arithmetic
  // operator whose operands' types do not combine.
  bool bCheckOperandTypes(ISqlNameResolver& resolver);

  std::atomic<int32_t> m_refs{0};
  CSqlQueryNode* m_nextDoomed = nullptr;  // the next node waiting for Destroy
};

// The first operand pointer equal to old below root (depth first, left
// before right) becomes replacement: true when replaced or when old is
// replacement, false when old is not found.
bool ReplaceOperandInTree(CSqlQueryNode* root, CSqlQueryNode* old, CSqlQueryNode* replacement) noexcept;
// 1 for a node without operands, else 1 + the larger depth of its operands.
int32_t GetTreeDepth(CSqlQueryNode* node) noexcept;

// Appends each column reference of the tree to columns, once; the operands
// of a column are not visited.
void CollectColumnNodes(CSqlQueryNode* node, std::vector<CSqlColumnRefNode*>& columns);
// Marks every column of the tree whose source name is not sourceName.
void MarkColumnsOutsideSource(CSqlQueryNode* node, const std::u16string& sourceName);
// True when a column of the tree carries the outer-join marker "(+)".
bool UsesOuterJoinMarker(CSqlQueryNode* node);
// The FROM sources (bit n: source n of the node's query) that must supply
// a row for the predicate to hold (positive) or to fail (not positive).
uint64_t GetNullRejectingSources(CSqlQueryNode* node, bool positive);

// The condition in disjunctive normal form (the node, or a new root that
// carries the node's reference); a condition with more than 19 ORs standing
// under ANDs is left as it is and marked kNodeKeepOrder.
CSqlQueryNode* NormalizeCondition(CSqlQueryNode* node);
inline constexpr int32_t kMaxNormalizedOrs = 19;
// Below node, each operand that is the same expression as a named item of
// the node's query becomes a reference to that item's column; a column
// reference stays, and an operand that matches no item is searched below.
void ReplaceItemExpressions(CSqlQueryNode* node);

// Converts value to valueType for a comparison (no conversion for 0; the
// value stays as it is when the conversion fails); a boolean above 1 becomes 1.
void ConvertForComparison(CTypedValue& value, int32_t valueType);

// The value type that holds values of the item type (0 for an unknown one).
int32_t nValueTypeOfItemType(int32_t itemType) noexcept;

// Sets value to the null boolean.
void SetNullBoolean(CTypedValue& value) noexcept;

}  // namespace sql
