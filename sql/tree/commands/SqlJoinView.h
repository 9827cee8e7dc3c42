#pragma once
// How other parts of the engine read the join trees of a command's FROM
// clause without knowing their class: read-only views of the join nodes,
// and the list of the views of a command's root joins.
#include <cstdint>

namespace sql {

class CSqlJoin;
class ISqlCommand;
class ISqlExprView;
struct SqlTableSource;

class ISqlJoinView {
 public:
  // Gives up the view, which holds its join.
  virtual int32_t Release() noexcept = 0;
  virtual bool bLeftIsSource() const noexcept = 0;
  // The FROM source of the left operand in command, null when the operand is a join.
  virtual const SqlTableSource* pLeftSource(ISqlCommand* command) const = 0;
  // A new view of the left join (one reference), null when the operand is a source.
  virtual ISqlJoinView* pLeftJoin() const = 0;
  virtual bool bRightIsSource() const noexcept = 0;
  virtual const SqlTableSource* pRightSource(ISqlCommand* command) const = 0;
  virtual ISqlJoinView* pRightJoin() const = 0;
  // A new view of the ON condition, null without one.
  virtual ISqlExprView* pCondition() const = 0;
  virtual int32_t nKind() const noexcept = 0;

 protected:
  ~ISqlJoinView() = default;
};

// The views of a command's root joins, one reference each.
class ISqlJoinViewList {
 public:
  virtual int32_t nGetCount() const noexcept = 0;
  // The view at index (the list keeps its reference), null out of range.
  virtual ISqlJoinView* pGetItem(int32_t index) const noexcept = 0;
  // Releases every view, then the list.
  virtual void Release() noexcept = 0;

 protected:
  ~ISqlJoinViewList() = default;
};

// A new view of join, with one reference.
ISqlJoinView* pNewJoinView(CSqlJoin* join);

}  // namespace sql
