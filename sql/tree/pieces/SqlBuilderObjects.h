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
#include "sql/tree/pieces/SqlPendingObject.h"
#include "sql/tree/pieces/SqlValue.h"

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
class CSqlTypeDescriptor : public CSqlPendingObject {
 public:
  CSqlTypeDescriptor(int32_t type, int32_t size, int32_t scale) noexcept : nType(type), nSize(size), nScale(scale) {}
  int32_t nType;
  int32_t nSize;
  int32_t nScale;
};

// A column of CREATE TABLE or ALTER TABLE ... ADD, made from its type, with
// the options written after the type. A text option (comment, collation)
// keeps the value of its string literal.
class CSqlColumnDefinition : public CSqlPendingObject {
 public:
  explicit CSqlColumnDefinition(const CSqlTypeDescriptor& type) noexcept
      : nType(type.nType), nSize(type.nSize), nScale(type.nScale) {}
  void SetColumnName(const char16_t* name, const SqlLocation& span) { Name = name ? name : u"", Span = span; }
  // The literal's value, or NULL when there is none (DEFAULT NULL).
  void SetColumnDefault(const CSqlLiteralValue* literal) {
    bHasDefault = true;
    if (literal) {
      Default = literal->Value;
    } else {
      Default = CTypedValue();
      Default.SetMarkerBits(kTypeNullBit);
    }
  }
  void SetColumnUnique() noexcept { bUnique = true; }
  void SetColumnPrimaryKey() noexcept { bPrimaryKey = true; }
  void SetColumnKey() noexcept { bKey = true; }
  void SetColumnNotNull() noexcept { bNotNull = true; }
  void SetColumnAutoIncrement() noexcept { bAutoIncrement = true; }
  void SetColumnComment(const CSqlLiteralValue* text) { if (text) Comment = text->Value; }
  void SetColumnCollation(const CSqlLiteralValue* text) { if (text) Collation = text->Value; }

  int32_t nType;
  int32_t nSize;
  int32_t nScale;
  std::u16string Name;
  SqlLocation Span{};
  bool bHasDefault = false;
  CTypedValue Default;
  bool bUnique = false;
  bool bPrimaryKey = false;
  bool bKey = false;
  bool bNotNull = false;
  bool bAutoIncrement = false;
  CTypedValue Comment;
  CTypedValue Collation;
};

// The new type of a column that ALTER TABLE changes, with its options.
class CSqlAlterTypeDescriptor : public CSqlPendingObject {
 public:
  explicit CSqlAlterTypeDescriptor(const CSqlTypeDescriptor& type) noexcept
      : nType(type.nType), nSize(type.nSize), nScale(type.nScale) {}
  void SetTypeAutoIncrement() noexcept { bAutoIncrement = true; }
  void SetTypeCollation(const CSqlLiteralValue* text) { if (text) Collation = text->Value; }
  int32_t nType;
  int32_t nSize;
  int32_t nScale;
  std::u16string ColumnName;  // the column whose type changes
  bool bAutoIncrement = false;
  CTypedValue Collation;
};

// An index: its name (empty when none), its kind (0 primary key, 1 unique,
// 2 plain), its key text (the column names joined by '+') and the option
// bits of each column (0x800 ascending, 0x400 descending, 0x80 without
// case, 0x20 without accents, 0x40 without punctuation).
class CSqlIndexDefinition : public CSqlPendingObject {
 public:
  explicit CSqlIndexDefinition(std::u16string name) : Name(std::move(name)) {}
  void AddIndexComponent(const std::u16string& column, int32_t options) {
    if (!KeyText.empty()) KeyText += u'+';
    KeyText += column;
    Options.push_back(options);
  }
  std::u16string Name;
  int32_t nKind = 2;
  SqlLocation Span{};  // where the definition stands in a CREATE TABLE
  std::u16string KeyText;
  std::vector<int32_t> Options;
};

// Names the list owns.
class CSqlNameTokenList : public CSqlPendingObject {
 public:
  std::vector<std::unique_ptr<CSqlNameToken>> Names;
};

}  // namespace sql
