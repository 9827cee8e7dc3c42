#pragma once
// Small operations that the language objects and fields share: a value as
// text, a numbered event handler, the owner's companion, a name in a list,
// the type name, an element's number in its name, and the value operations behind the totals of table
// columns.
#include <cstdint>
#include <string>

class CLanguageObject;
class CTypedValue;
class ILanguageObject;

// The value's text, through a converted copy in work when the value gives
// none directly; never null. Code page -1: none.
const char16_t* pwszGetValueUnicode(CTypedValue& value, CTypedValue& work, int32_t codePage) noexcept;

// Runs the object's handler of the event (the handler's operation 271 with
// the object's identity words); the default when it has none.
uintptr_t bRunEventHandler(CLanguageObject* object, uint32_t event, uintptr_t fallback) noexcept;

// The companion interface of the object's owner window part; null when any
// step gives none.
void* pGetOwnerCompanionInterface(ILanguageObject* object) noexcept;

// The integer a value's storage gives; 0 for none.
int32_t nGetValueStorageInt(const CTypedValue* value) noexcept;

// The name equals the list (no comma) or one of its comma-separated items,
// without regard to case.
bool bNameInList(const char16_t* name, const char16_t* list) noexcept;

// "[n]" with n the element's index + 1, as an element's name ends.
std::u16string ElementNumberSuffix(int32_t index);

// The text of the object's type-name message into a heap string.
char16_t** pszGetTypeNameText(ILanguageObject* object, char16_t** text) noexcept;

// A table column as its totals see it.
class ICalculationColumn {
 public:
  virtual uint8_t nValueType() noexcept = 0;
  // The column's own acceptance of a calculation on its texts.
  virtual bool bAcceptsCalculation() noexcept = 0;
  // Bit 1: sum, bit 2: count, bit 4: average (calculation kinds 0, 1, 2).
  virtual uint32_t nCalculationMask() noexcept = 0;
  // The column's kind: values of kind 5 count when they read as a non-zero
  // integer, of kind 14 when they read as an integer above 0.
  virtual uint32_t nKind() noexcept = 0;

 protected:
  ~ICalculationColumn() = default;
};

class ICalculationTable {
 public:
  // Null when the table has no column at the index.
  virtual ICalculationColumn* pColumn(uint32_t index) noexcept = 0;

 protected:
  ~ICalculationTable() = default;
};

// A calculation over the columns of a table: kind 0 sum, 1 count, 2 average.
struct ColumnCalculation {
  ICalculationTable* table;
  uint32_t kind;
};

// Whether the calculation may run on the column: a text column only when
// it accepts it or for a count, then when the column's mask has the kind's
// bit.
bool bColumnAllowsCalculation(const ColumnCalculation& calculation, uint32_t column) noexcept;

// Column totals: whether a value counts (for the column, when given),
// adding it into a total and a count, and the average.
bool bValueCounts(const CTypedValue& value, ICalculationColumn* column = nullptr) noexcept;
int32_t nAccumulate(const CTypedValue& value, CTypedValue& total, CTypedValue& count) noexcept;
void Average(CTypedValue& total, const CTypedValue& count) noexcept;
