#pragma once
// The pieces the grammar's builders hand each other before they become
// nodes: a literal's value, a possibly qualified name, and the lists that
// collect literals, names, column references and expressions. Each is kept
// by the parse object until a builder takes it over.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "sql/parser/SqlPendingObject.h"
#include "sql/parser/SqlValue.h"

namespace sql {

class CSqlQueryNode;

// The value of a literal before it becomes a node.
class CSqlLiteralValue : public CSqlPendingObject {
 public:
  CSqlLiteralValue() = default;
  explicit CSqlLiteralValue(const CTypedValue& value) : Value(value) {}
  CTypedValue Value;
};

// A name as the parser reads it: base.table.name[subscript], the parts not
// written left empty.
class CSqlNameToken : public CSqlPendingObject {
 public:
  std::u16string Base;
  std::u16string Table;
  std::u16string Name;
  int32_t nSubscript = -1;
  SqlLocation BaseSpan{};
  SqlLocation TableSpan{};
  SqlLocation NameSpan{};
};

// The items of an IN list: each a value with its span, or a parameter.
class CSqlLiteralList : public CSqlPendingObject {
 public:
  struct Entry {
    CTypedValue value;
    SqlLocation span{};
    CSqlQueryNode* parameter = nullptr;  // one reference
  };
  CSqlLiteralList() = default;
  CSqlLiteralList(const CSqlLiteralList&) = delete;
  CSqlLiteralList& operator=(const CSqlLiteralList&) = delete;
  ~CSqlLiteralList() override;

  void AddValue(const CTypedValue& value, const SqlLocation& span);
  // Appends a parameter with a reference of the list's.
  void AddListParameter(CSqlQueryNode* parameter);
  std::vector<Entry> Entries;
};

// Nodes held by reference: function arguments, CASE lists, column lists.
class CSqlNodeList : public CSqlPendingObject {
 public:
  CSqlNodeList() = default;
  CSqlNodeList(const CSqlNodeList&) = delete;
  CSqlNodeList& operator=(const CSqlNodeList&) = delete;
  ~CSqlNodeList() override;

  // Appends with a reference of the list's.
  void Add(CSqlQueryNode* node);
  const std::vector<CSqlQueryNode*>& Nodes() const noexcept { return m_nodes; }
  // An entry the grammar could not build leaves the list incomplete.
  void MarkIncomplete() noexcept { m_bIncomplete = true; }
  bool bIncomplete() const noexcept { return m_bIncomplete; }

 private:
  std::vector<CSqlQueryNode*> m_nodes;
  bool m_bIncomplete = false;
};

class CSqlExprList : public CSqlNodeList {};
// Column references (USING lists, MATCH column lists).
class CSqlColumnList : public CSqlNodeList {};

// A column type as written: the engine's item type, a size (characters,
// bytes or digits) and a scale.
class CSqlTypeDesc : public CSqlPendingObject {
 public:
  CSqlTypeDesc(int32_t type, int32_t size, int32_t scale) noexcept : nType(type), nSize(size), nScale(scale) {}
  int32_t nType;
  int32_t nSize;
  int32_t nScale;
};

// Names the list owns.
class CSqlNameTokenList : public CSqlPendingObject {
 public:
  std::vector<std::unique_ptr<CSqlNameToken>> Names;
};

}  // namespace sql
