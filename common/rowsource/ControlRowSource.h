#pragma once
#include <cstdint>
#include <vector>

class CTypedValue;
class CXError;
class IComponentManager;
class IControlObject;
class IListContent;

// Flags of CControlRowSource::bGetValue.
enum RowValueFlags : uint32_t {
  kRowValueDates = 0x1,          // convert date columns and durations
  kRowValueRawKinds = 0x2,       // kinds 20002 and 20003 give their value, not their text
  kRowValueKeepBinary = 0x4,     // keep binary values (else an empty text)
  kRowValueDisplayed = 0x8,      // read the displayed text
  kRowValueUtf8 = 0x20,          // convert the 8-bit text of UTF-8 columns
};

// Property ids the row source reads through the gate.
enum RowSourceProperty : uint32_t {
  kPropValue = 1,
  kPropColumnKind = 2,
  kPropRowCount = 26,
  kPropDisplayedText = 46,
  kPropDateKind = 61,
  kPropRowVisible = 73,
  kPropUtf8Text = 155,
  kPropInputMask = 218,
};

// Walks the rows of a control that shows rows and reads the value of a
// column at the current row as a typed value. All control-side work goes
// through the control library's gate and the control's list-content
// interface.
class CControlRowSource {
 public:
  // Holds one reference on the control and asks its kind at once.
  explicit CControlRowSource(IControlObject* control) noexcept;
  virtual ~CControlRowSource();
  CControlRowSource(const CControlRowSource&) = delete;
  CControlRowSource& operator=(const CControlRowSource&) = delete;

  // Settings, made before bOpen.
  void SetAllRows(bool all) noexcept { allRows_ = all; }
  void SetSkippedRows(int32_t n) noexcept { skip_ = n; }
  void SetHeader(bool header) noexcept { header_ = header; }
  void SetExtraRows(bool extra) noexcept { extraRows_ = extra; }
  void SetSelectionOnly(bool selection) noexcept { selection_ = selection; }
  void SetDisplayOrder(bool displayOrder) noexcept { displayOrder_ = displayOrder; }

  // Binds the gate (once per library) and counts the rows; false when the
  // gate cannot be bound or the control shows no rows.
  bool bOpen(IComponentManager* manager, CXError* error) noexcept;
  bool bFirst(CXError* error) noexcept;
  bool bNext() noexcept;
  bool bPrevious(CXError* error) noexcept;
  // Ends the walk on the control.
  void Close() noexcept;
  // The value of a column at the current row (flags RowValueFlags).
  bool bGetValue(IControlObject* column, int32_t columnIndex, CTypedValue* value, CXError* error,
                 uint32_t flags) noexcept;
  bool bGetValueByName(const char16_t* columnName, CTypedValue* value, CXError* error, uint32_t flags) noexcept;
  bool bGetValueDefault(IControlObject* column, CTypedValue* value, CXError* error, uint32_t flags) noexcept {
    return bGetValue(column, -1, value, error, flags);
  }
  // Any property of a column at the current row. A looper's column (given by
  // its index) is read through the attribute of its name that carries the
  // property.
  bool bGetColumnProperty(IControlObject* column, uint32_t property, CTypedValue* value, CXError* error,
                          int32_t columnIndex = -1) noexcept;
  // The same through a column found by name (a looper: through its attributes).
  bool bReadThroughColumn(const char16_t* columnName, uint32_t property, CTypedValue* value, CXError* error) noexcept;
  // Sets the current row; with select, makes it the control's current row,
  // else clears the control's current row.
  void GoToRow(int32_t row, bool select) noexcept;
  // Makes the current row (or selected row) the control's current row.
  void SelectCurrentRow() noexcept;
  // The current row number (the rank in selection mode); 0 when not open.
  int32_t nCurrentRow() const noexcept;
  int32_t nRowCount() const noexcept { return keptCount_; }
  // The row number at a kept-row index: the index itself when no rows are
  // kept, 0 when out of range.
  int32_t GetRowObject(int32_t index) const noexcept;
  // A looper's row object at a kept-row index, one reference given; null out
  // of range or for other kinds.
  IControlObject* GetLooperRowObject(int32_t index) const noexcept;
  // The column object at an index, one reference given.
  IControlObject* GetColumn(int32_t index) const noexcept;
  // The object of the current row in a column, one reference given.
  IControlObject* GetCell(IControlObject* column, CXError* error) const noexcept;
  bool bIsLooper() const noexcept { return kind_ == kLooperKind; }

  int32_t nRowsToWalk() const noexcept { return toWalk_; }
  int32_t nDataRows() const noexcept { return dataRows_; }

 protected:
  // The source's own property operation, asked before the gate; false lets
  // the gate answer.
  virtual bool bOwnProperty(IControlObject* object, uint32_t property, CTypedValue* value, CXError* error) noexcept;

 private:
  static constexpr int32_t kLooperKind = 30;

  bool bReadProperty(IControlObject* object, uint32_t property, CTypedValue* value, CXError* error) noexcept;
  bool bReadInt(IControlObject* object, uint32_t property, int32_t* result, CXError* error) noexcept;
  bool bWriteProperty(IControlObject* object, uint32_t property, const CTypedValue& value, CXError* error) noexcept;
  void CountRows(CXError* error);
  void KeepRows(CXError* error);
  bool bRowVisible(int32_t row, CXError* error) noexcept;
  // The control's row number of the current row.
  int32_t nControlRow() const noexcept;
  // The looper attribute of a name (case and accents ignored) that carries a
  // property; -1 when none.
  int32_t nFindLooperAttribute(const char16_t* name, uint32_t property) const noexcept;
  bool bReadLooperAttribute(const char16_t* name, uint32_t property, CTypedValue* value, CXError* error) noexcept;
  const char16_t* pszColumnName(int32_t columnIndex) const noexcept;
  // The object values are read from at the current row, one reference given.
  IControlObject* pValueCell(IControlObject* column) const noexcept;
  bool bReadExtraRowTitle(IControlObject* column, CTypedValue* value) noexcept;
  bool bReadCellValue(IControlObject* cell, CTypedValue* value, CXError* error, uint32_t flags) noexcept;
  bool bIsDateTimeColumn(IControlObject* cell, CXError* error) noexcept;
  bool bReadDateColumn(IControlObject* cell, CTypedValue* value, CXError* error) noexcept;
  bool bReadUtf8Text(IControlObject* cell, CTypedValue* value, CXError* error) noexcept;

  IControlObject* control_;
  int32_t kind_;
  IListContent* list_ = nullptr;
  int32_t row_ = -1;
  int32_t toWalk_ = 0;
  bool open_ = false;
  bool allRows_ = true;
  int32_t skip_ = 0;
  bool header_ = false;
  bool onHeader_ = false;
  bool extraRows_ = false;
  bool inExtraRows_ = false;
  bool selection_ = false;
  std::vector<int32_t> selected_;
  int32_t selectedRank_ = -1;
  int32_t selectedRow_ = -1;
  int32_t dataRows_ = 0;
  std::vector<int32_t> kept_;
  bool displayOrder_ = false;
  int32_t keptCount_ = 0;
  bool gateBound_ = false;
};
