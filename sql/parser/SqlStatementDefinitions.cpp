// The builders of the pieces of data definition: column types, column
// definitions, ALTER types and index definitions.
#include "sql/parser/SqlStatement.h"

// Each builder creates its object in a unique_ptr and gives it to Link, which returns the plain
// pointer the caller goes on with. A column definition or ALTER type is built from a pending type
// descriptor, which is then unlinked and must not be used again.
sql::CSqlTypeDescriptor* CSqlStatement::pTypeDesc(int32_t type, int32_t size, int32_t scale) {
  return Link(std::make_unique<sql::CSqlTypeDescriptor>(type, size, scale));
}

sql::CSqlColumnDefinition* CSqlStatement::pColumnDef(sql::CSqlTypeDescriptor* type) {
  if (!type) return nullptr;
  sql::CSqlColumnDefinition* column = Link(std::make_unique<sql::CSqlColumnDefinition>(*type));
  // Unlink comes after the construction because the constructor still reads the descriptor, and
  // the dropped result destroys it.
  Unlink(type);
  return column;
}

sql::CSqlAlterTypeDescriptor* CSqlStatement::pAlterTypeDesc(sql::CSqlTypeDescriptor* type) {
  if (!type) return nullptr;
  sql::CSqlAlterTypeDescriptor* alter = Link(std::make_unique<sql::CSqlAlterTypeDescriptor>(*type));
  Unlink(type);
  return alter;
}

sql::CSqlIndexDefinition* CSqlStatement::pIndexDef(const char16_t* name) {
  return Link(std::make_unique<sql::CSqlIndexDefinition>(name ? name : u""));
}

sql::CSqlIndexDefinition* CSqlStatement::pIndexDef(const char16_t* name, int32_t kind, const char16_t* column,
                                                   int32_t options) {
  // The overload with the name alone does the creation and linking, so the index is already
  // pending when its first component is added.
  sql::CSqlIndexDefinition* index = pIndexDef(name);
  index->nKind = kind;
  index->AddIndexComponent(column ? column : u"", options);
  return index;
}
