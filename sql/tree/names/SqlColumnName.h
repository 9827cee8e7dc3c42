#pragma once
// A column reference as written: its qualifier (T of T.col, empty when
// none), its name, its array subscript (-1 when none) and where each was
// written; the name of the FROM source it is bound to (the qualifier until
// resolution changes it), the entry of the command's column list it is
// bound to, the outer-join marker "(+)" and whether the name stands for an
// alias of the select list. Owned by one holder at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlPendingObject.h"
#include "sql/tree/pieces/SqlValue.h"

namespace sql {

class CSqlCommand;
class CSqlQueryCommand;
struct SqlSelectItem;
class ISqlNameResolver;

class CSqlColumnName : public CSqlPendingObject {
 public:
  CSqlColumnName(std::u16string qualifier, std::u16string name, int32_t subscript,
                 const SqlLocation& qualifierLocation, const SqlLocation& nameLocation);

  const std::u16string& Qualifier() const noexcept { return m_qualifier; }
  const std::u16string& Name() const noexcept { return m_name; }
  int32_t nSubscript() const noexcept { return m_subscript; }
  // The reference has a qualifier (as written, or given by resolution).
  bool bQualified() const noexcept { return !m_qualifier.empty(); }
  // The reference was written with a qualifier.
  bool bWrittenQualified() const noexcept { return m_bWrittenQualified; }
  const std::u16string& SourceName() const noexcept { return m_sourceName; }
  void SetQualifier(std::u16string qualifier) { m_qualifier = std::move(qualifier); }
  void SetName(std::u16string name) { m_name = std::move(name); }
  void SetSubscript(int32_t subscript) noexcept { m_subscript = subscript; }
  void SetSourceName(std::u16string sourceName) { m_sourceName = std::move(sourceName); }
  bool bOuterMark() const noexcept { return m_bOuterMark; }
  void SetOuterMark(bool bMarked) noexcept { m_bOuterMark = bMarked; }
  bool bAliasBound() const noexcept { return m_bAliasBound; }
  void SetAliasBound(bool bBound) noexcept { m_bAliasBound = bBound; }
  // The bound entry of the command's column list, -1 until bound.
  int32_t nColumnIndex() const noexcept { return m_columnIndex; }
  const SqlLocation& QualifierLocation() const noexcept { return m_qualifierLocation; }
  const SqlLocation& NameLocation() const noexcept { return m_nameLocation; }

  // Binds the reference to a FROM source of command, or of the command
  // that encloses it; mode is 1 while the select list is checked. False
  // when checking stops (the resolver's status block holds the message).
  bool bResolve(ISqlNameResolver& resolver, CSqlCommand* command, int32_t mode);
  // Resolves the qualifier alone (T of T.*).
  bool bResolveTable(ISqlNameResolver& resolver, CSqlCommand* command);
  // Binds the reference to the entry of command's column list for its
  // source and name (a new entry when there is none); the entry's index.
  int32_t nBindColumn(CSqlCommand* command);
  // Once derived (a sub-query of command's FROM) is merged into command:
  // for a name of derived's source, the item of derived it names, whose
  // column or expression is bound to command; null otherwise, the name
  // itself then bound to command.
  const SqlSelectItem* pRebind(CSqlQueryCommand& command, CSqlQueryCommand* derived);

  // The description of the bound column entry (0 when unbound).
  int32_t nGetItemType(CSqlCommand* command) const noexcept;
  int32_t nGetDisplaySize(CSqlCommand* command) const noexcept;
  void GetPrecision(CSqlCommand* command, int32_t& precision, int32_t& scale) const noexcept;
  int32_t nGetCollation(CSqlCommand* command) const noexcept;

  // The name as SQL text: qualified when written so, then " (+) " with the
  // outer-join marker, else a blank.
  void WriteSql(std::u16string& out) const;
  // "source.name[subscript]" without trailing blank.
  void WriteQualifiedName(std::u16string& out) const;
  // "qualifier.name".
  std::u16string GetDottedName() const;

 private:
  // The source found for a qualified reference: its index and command.
  bool bFindQualifiedSource(ISqlNameResolver& resolver, CSqlQueryCommand*& searched, int32_t& source);
  bool bResolveQualified(ISqlNameResolver& resolver, CSqlQueryCommand* command);
  bool bResolveUnqualified(ISqlNameResolver& resolver, CSqlQueryCommand* command, int32_t mode);
  // The subscript check; false with the status block's answer in *passed.
  bool bSubscriptValid(ISqlNameResolver& resolver, CSqlCommand* command, bool& passed);
  // Binds to the column list; with bDescribe the entry takes the column's description.
  void Bind(ISqlNameResolver& resolver, CSqlQueryCommand* command, bool bDescribe);

  SqlLocation m_qualifierLocation;
  SqlLocation m_nameLocation;
  std::u16string m_qualifier;
  std::u16string m_name;
  std::u16string m_sourceName;
  int32_t m_columnIndex = -1;
  int32_t m_subscript;
  bool m_bOuterMark = false;
  bool m_bAliasBound = false;
  bool m_bWrittenQualified;
};

// The same column of the same source, with the same subscript.
bool bSameColumn(const CSqlColumnName& a, const CSqlColumnName& b) noexcept;
// SQL names are one name when they differ only in case and accents.
bool bSameSqlName(const std::u16string& a, const std::u16string& b) noexcept;
// Appends name to names unless an equal name (bSameSqlName) is there.
void AddNameOnce(std::vector<std::u16string>& names, const std::u16string& name);
// Appends the name bare when it is a plain identifier, else in brackets.
void WriteIdentifier(const std::u16string& text, std::u16string& out);
// The identifier test of the check pass.
bool bIsValidIdentifier(const char16_t* text) noexcept;
// The text with every character a name cannot hold (anything but letters,
// digits, "_", "%", "#", "$" and non-ASCII characters) replaced by "_".
std::u16string NameCharsOnly(const std::u16string& text);

}  // namespace sql
