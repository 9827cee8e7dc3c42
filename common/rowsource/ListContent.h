#pragma once
#include <cstdint>

class CTypedValue;
class IListContent;
class ILanguageObject;

// A control object of the control library as the row source uses it:
// controls, columns and the cells of a column. Counted: pRowObject hands out
// one reference that the caller releases.
class IControlObject {
 public:
  virtual int32_t AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  // The control kind (7, 9, 19, 27, 30, 35 and 102 show rows).
  virtual int32_t nKind() noexcept = 0;
  // The control's language object, for the gate's property access.
  virtual ILanguageObject* pLanguageObject() noexcept = 0;
  // The list-content interface of a control that shows rows; null for
  // other objects.
  virtual IListContent* pListContent() noexcept = 0;
  // A column's object at a row number (also the special row numbers of the
  // extra rows); null when there is none.
  virtual IControlObject* pRowObject(int32_t row) noexcept = 0;

 protected:
  ~IControlObject() = default;
};

// Moves of the list-content interface.
enum ListMove : int32_t {
  kMoveFirst = 0,
  kMoveNext = 1,
  kMovePrevious = 2,
  kMoveEndOfWalk = 3,
  kMoveNextExtraRow = 4,
};

// Special row numbers that mark the extra rows of a control.
constexpr int32_t kSpecialRowFirst = 0x7fff0002;
constexpr int32_t kSpecialRowSecond = 0x7fff0003;

// The list-content interface of a row-showing control.
class IListContent {
 public:
  // The row selected at a rank, -1 after the last.
  virtual int32_t nSelectedRow(int32_t rank) noexcept = 0;
  // 1 when the rows must be counted by walking them.
  virtual int32_t nMustCountByWalking() noexcept = 0;
  // A move (ListMove); nonzero on success.
  virtual int32_t nMove(int32_t code) noexcept = 0;
  // Makes a row the control's current row; -1 clears it.
  virtual void SetCurrentRow(int32_t row) noexcept = 0;
  // The special row number of the extra row the control stands on.
  virtual int32_t nSpecialRowCode() noexcept = 0;
  virtual int32_t nColumnCount() noexcept = 0;
  // The column object at an index, one reference given; null when none.
  virtual IControlObject* pColumn(int32_t index) noexcept = 0;
  // The index of a column by name, -1 when none.
  virtual int32_t nColumnIndex(const char16_t* name) noexcept = 0;
  virtual int32_t nRowCount() noexcept = 0;
  virtual int32_t nExtraRowCount() noexcept = 0;
  // The title of a column as a wide text: its header (code 0) or its text on
  // the extra rows marked with code 1 or 2.
  virtual bool bColumnTitle(IControlObject* column, int32_t code, CTypedValue* title) noexcept = 0;
  // The row shown at a display position.
  virtual int32_t nRowAtDisplayPosition(int32_t position) noexcept = 0;
  // The name of a column and the property it carries; a looper answers with
  // its attributes (its columns), whose kind is that property.
  virtual bool bColumnNameAndKind(int32_t index, const char16_t** name, uint32_t* kind) noexcept = 0;
  // The looper kind's own row count, and its row object at an index (one
  // reference given; null when none).
  virtual int32_t nLooperRowCount() noexcept = 0;
  virtual IControlObject* pLooperRowObject(int32_t index) noexcept = 0;

 protected:
  ~IListContent() = default;
};

// An object of the control library that shows rows and hands out its
// list-content interface (alive as long as the object).
class IListContentSource {
 public:
  virtual IListContent* pListContent() noexcept = 0;

 protected:
  ~IListContentSource() = default;
};
