#pragma once
// CTableColumn: one column of a table, a language object without a window
// of its own. It holds the column's name, widths, title, options and bound
// item, and an embedded cell field of a control kind that shows and edits
// the column's cells. Control kind 56 makes a stand-alone column whose cell
// is an edit field.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Types.h"

class CBinaryStream;
class CColumnInterface;
class CField;
class CTable;
struct FontDescription;

// The item of a data source that a column of a bound table shows; bit 0 of
// the flags marks a column the table made at run time.
struct STableColumnLink {
  uint32_t source = 0;
  std::u16string item;
  uint32_t flags = 0;
};

// A property the column passes to its cell field.
#define KP_CELL_PROPERTY(id)                                                                                 \
  ILanguageObject* SetProperty##id(CTypedValue* value) noexcept override { return SetThroughCell(id, value); } \
  ILanguageObject* GetProperty##id(CTypedValue* out) noexcept override { return GetThroughCell(id, out); }

class CTableColumn : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 56;
  enum CellKind : uint32_t {
    kEditCell = 2, kStaticCell = 3, kCheckCell = 5, kImageCell = 8, kGaugeCell = 10, kComboCell = 14,
    kDrawnCell = 31, kDialogCell = 40, kStarsCell = 85, kTextCell = 110,
  };
  static constexpr int32_t kWrittenVersion = 614, kOldestVersion = 601, kNewestVersion = 705;
  static constexpr uint32_t kTrailer = 0xABBAABBA;
  static constexpr int32_t kDefaultWidth = 100, kNarrowWidth = 20, kMaximumWidth = 0xFFFF;
  static constexpr uint32_t kGeneratedLink = 0x1;
  // The column's title flags.
  static constexpr uint32_t kJoinedTitle = 0x1, kNoTitleWidth = 0x2;
  static constexpr int32_t kOptionCount = 11;
  // The value types of the cells.
  static constexpr uint16_t kBooleanValue = 1, kRealValue = 12, kDrawnValue = 31, kTextValue = 110;

  // The creator of kind 56: no table, no name, an edit cell.
  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  // A column with one reference for the caller; null without memory. The
  // table, when given, is the column's owner.
  static CTableColumn* pMake(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override;
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The kind's name in error texts.
  uint32_t nTypeNameMessage() noexcept override { return kTypeNameColumn; }

  // The stored form of the column, read in versions 601 to 705 and written
  // in version 614. A version outside them, a cut record or a cell of a
  // kind the library cannot make leaves the error pending.
  virtual bool bWriteDescription(CBinaryStream& stream) noexcept;
  virtual void ReadDescription(CBinaryStream& stream) noexcept;

  CTable* pTable() const noexcept { return table_; }
  // The language object of the column's cell in the row, with one
  // reference for the caller; null for a column without a table or
  // without memory.
  ILanguageObject* pCellObject(int32_t row) noexcept;
  // The cell of row `number` - 1, as the language writes COL_X[number];
  // error 10038 for a number outside 1 to the table's row count, 10027 for
  // a cell that memory cannot hold.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  // One cell's value: the editor's while the cell is edited, else the
  // stored one, the column's own value for a row without one, an empty
  // text outside the rows. A write shows in the
  // editor while the row is edited; false for a row or column outside the
  // table.
  void GetCellValue(int32_t row, CTypedValue* out) noexcept;
  bool bWriteCellValue(int32_t row, CTypedValue* value) noexcept;
  CField* pCell() const noexcept { return cell_; }
  uint32_t nCellKind() const noexcept { return cellKind_; }
  // The type under which its table's column list stores the column: the
  // cell's kind.
  virtual uint32_t nStoredType() const noexcept { return cellKind_; }
  // Puts another cell field and kind in place, as while a record of a
  // kind the column cannot keep is read; answers the cell it held, whose
  // reference passes to the caller.
  CField* pExchangeCell(CField* cell, uint32_t kind) noexcept;
  // The type of the values of the column's cells.
  virtual uint16_t nValueType() noexcept;
  // The column's own value, which a row without a value of its own reads:
  // an empty text converted to the value type.
  virtual void GetValue(CTypedValue* out) noexcept;
  // The text a cell of the column shows for a value.
  virtual std::u16string DisplayText(const CTypedValue& value) noexcept;
  // The value type of a property (the type of the value its holder
  // answers): the cell field's; 0 when it has none.
  virtual uint16_t nPropertyType(uint32_t id) noexcept;
  static uint16_t nTypeOfProperty(CField* holder, uint32_t id) noexcept;
  // The column's external interface, made on first request and kept.
  CColumnInterface* pInterface() noexcept;
  // The kind of the column's values by its cell: text (a static cell or a
  // text edit), numbers (a numeric or currency edit), dates or times.
  bool bIsTextColumn() noexcept;
  bool bIsNumericColumn() noexcept;
  bool bIsDateTimeColumn() noexcept;
  // An edit cell of durations, and the mask its values are shown with.
  bool bIsDurationColumn() noexcept;
  std::u16string DurationDisplayMask() noexcept;
  // The display mask of a numeric column (its edit cell's mask), empty
  // for other columns and for a mask given by its predefined number.
  std::u16string NumericDisplayMask() noexcept;
  // Sets a property of the cell field; with bit 0 or 1 of the flags the
  // table redraws (when it has a window and its redraw is not suspended).
  // True when the table has a window.
  bool SetInnerProperty(uint32_t id, CTypedValue* value, uint32_t flags) noexcept;

  // The name without a trailing "[n]"; a name matches the column when it
  // equals the name or the base name, ignoring case.
  std::u16string BaseName() const;
  bool bAnswersName(const std::u16string& name) const noexcept;
  std::u16string Name() const;
  // The table's full name, ".", the column's name.
  void GetFullName(char16_t** text) noexcept override;

  int32_t nWidth() const noexcept { return width_; }
  int32_t nInitialWidth() const noexcept { return initialWidth_; }
  int32_t nMinimumWidth() const noexcept { return options[2]; }
  // Clamped to the minimum width and to 0xFFFF.
  void SetWidth(int32_t width) noexcept;

  // The header's text: stored when it differs, then the table repaints.
  void SetTitle(const std::u16string& text) noexcept;
  void SetVisible(bool shown) noexcept;
  // The table repaints when it has a window.
  void RepaintTable() noexcept;
  // A value's text: its own, else its conversion to text.
  static std::u16string TextOf(const CTypedValue& value);

  // The column's value (property 1): its cell in the table's current row;
  // while that row is in edit a write shows in the editor too.
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  // The column's own properties; the others are the base's.
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty35(CTypedValue* value) noexcept override { return SetProperty5(value); }
  ILanguageObject* GetProperty35(CTypedValue* out) noexcept override { return GetProperty5(out); }
  ILanguageObject* SetProperty11(CTypedValue* value) noexcept override;
  int32_t nGetWidthDirect() noexcept override { return width_; }
  ILanguageObject* SetProperty32(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty32(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty69(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty69(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  int32_t bGetVisibleDirect() noexcept override { return visible; }
  ILanguageObject* SetProperty74(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty74(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty83(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty83(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty84(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty84(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty93(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty93(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty154(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty154(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty170(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty170(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty181(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty181(CTypedValue* out) noexcept override;
  // The column's own colours, drawn over its rows' looks: a colour value,
  // or 0xFF000000, -1 or -3 for the default. The own style is made on the
  // first colour and dropped when both are the default again.
  void SetTextColour(uint32_t colour) noexcept;
  void SetBackgroundColour(uint32_t colour) noexcept;
  const CTextStyle* pOwnStyle() const noexcept { return ownStyle_.get(); }
  bool bHasOwnFont() const noexcept { return ownFont_; }
  // The font the language gives the column (and its colour unless
  // omitted) goes into its own style; the font it reads is that one, else
  // the table's.
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  void* pGetFont() noexcept override;
  // The colours as RGB, -1 for the default.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // 2 when the column is marked, else 0.
  ILanguageObject* SetProperty157(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty157(CTypedValue* out) noexcept override;
  // 2 marks the column and 0 clears the mark; any other value raises
  // error 10620. The table repaints.
  void SetMarkFlag(int32_t value) noexcept;
  bool bMarked() const noexcept { return (markWord & kMarkBit) != 0; }
  // The value of the current row's cell; without a current row an empty
  // text converted to the column's value type.
  void GetCurrentValue(CTypedValue* out) noexcept;
  // The current row's cell value appended to the text.
  void WriteCurrentValue(std::u16string* sink) noexcept;
  // The column's cell in the table's current row, clipped to the table's
  // client area, in screen coordinates; false without a shown cell.
  bool GetCellScreenRect(platform::ui::Rect* out) noexcept;
  // A value made fit for the column's cells before it is stored.
  virtual CTypedValue ConvertForAssign(const CTypedValue& value) noexcept;
  CTypedValue ConvertForCellKind(const CTypedValue& value, uint32_t cellKind) noexcept;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;

  // The cell field's properties: read with a default when the cell does not
  // have them; some writes repaint the table.
  ILanguageObject* GetThroughCell(uint32_t id, CTypedValue* out) noexcept;
  ILanguageObject* SetThroughCell(uint32_t id, CTypedValue* value) noexcept;
  KP_CELL_PROPERTY(3) KP_CELL_PROPERTY(6) KP_CELL_PROPERTY(7) KP_CELL_PROPERTY(48) KP_CELL_PROPERTY(59)
  KP_CELL_PROPERTY(62) KP_CELL_PROPERTY(75) KP_CELL_PROPERTY(79) KP_CELL_PROPERTY(160)
  KP_CELL_PROPERTY(16) KP_CELL_PROPERTY(17) KP_CELL_PROPERTY(18) KP_CELL_PROPERTY(19) KP_CELL_PROPERTY(23)
  KP_CELL_PROPERTY(29) KP_CELL_PROPERTY(56) KP_CELL_PROPERTY(57) KP_CELL_PROPERTY(61) KP_CELL_PROPERTY(85)
  KP_CELL_PROPERTY(175)
  KP_CELL_PROPERTY(43) KP_CELL_PROPERTY(68) KP_CELL_PROPERTY(142) KP_CELL_PROPERTY(155) KP_CELL_PROPERTY(159)
  // Image columns answer 8 for property 2; the others their cell's answer.
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override { return GetThroughCell(4, out); }
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty28(CTypedValue* out) noexcept override { return GetThroughCell(28, out); }
  ILanguageObject* GetProperty66(CTypedValue* out) noexcept override { return GetThroughCell(66, out); }
  ILanguageObject* GetProperty44(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty44(CTypedValue* value) noexcept override;
  // The cell's tab word with flags A, B and C as bits 16, 17 and 18.
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  void SetTabFlags(int32_t word) noexcept;
  // 0x4000 shows the column first and 2 hides it; the other states go to
  // the cell field, whose editor takes input only in state 0 while the
  // column is shown in an editable table.
  void SetState(int32_t value) noexcept;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  // The horizontal alignment, passed to the cell; image columns refuse it
  // with error 10069.
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;
  // The value of a text edit cell's property 42; other cells have none.
  ILanguageObject* SetProperty42(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty42(CTypedValue* out) noexcept override;
  // Option word 8, a flag.
  ILanguageObject* SetProperty39(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty39(CTypedValue* out) noexcept override;
  // The table's property 131.
  ILanguageObject* SetProperty131(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty131(CTypedValue* out) noexcept override;

  // The bound item's text; an empty text unbinds.
  void SetBinding(const std::u16string& text) noexcept { boundItem = text; }
  bool bIsGenerated() const noexcept { return (link.flags & kGeneratedLink) != 0; }

  // Option words 1 to 11: the vertical and horizontal alignments, the
  // minimum width, flags A and B, ... and word 8 the property 39 flag.
  int32_t options[kOptionCount] = {0, 1, 14, 1, 1, 1, 0, 0, 1, 0, 1};
  std::u16string title;
  std::u16string boundItem;
  int32_t visible = 1, visibleAtStart = 1;
  // The footer calculations made for the column (1 sum, 2 count, 4
  // average), and those of them made without being shown in the band.
  uint32_t calculationBits = 0, hiddenCalculationBits = 0;
  int32_t columnState = 0;
  int32_t flagC = 0, optionFlag = 1, property93 = 0, property154 = 0, inverted = 0;
  std::u16string property181;
  static constexpr uint32_t kMarkBit = 0x1;
  uint32_t markWord = 0;
  // Option words of the stored form that no property names.
  int32_t keptOptions[3] = {0, 0, 0};
  uint32_t titleFlags = 0;
  // The share of a change of the table's width the column takes (0: a
  // fixed width), and its width at the table's design width.
  int32_t widthWeight = 0, baseWidth = kDefaultWidth;
  STableColumnLink link;
  // Another control of the window whose value, or horizontal (kind 8) or
  // vertical (kind 9) position, the column follows; a reference is held.
  std::u16string linkedControlName;
  CField* linkedControl = nullptr;
  int32_t linkedKind = 0;
  // The editor's own values of the properties that the cell of the row in
  // edit gave it, by id, put back when the row leaves edit.
  std::vector<std::pair<uint32_t, CTypedValue>> savedEditorValues;

 protected:
  CTableColumn(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept;
  ~CTableColumn() override;

 private:
  void MakeCell() noexcept;
  bool bGetEditedValue(int32_t column, int32_t row, CTypedValue* out) noexcept;
  // The cell's settings for column use, once made and after each reading.
  void ConfigureCell() noexcept;
  bool bReadCell(CBinaryStream& stream) noexcept;
  void ReadTail(CBinaryStream& stream, int32_t v) noexcept;
  bool bWriteTail(CBinaryStream& stream) noexcept;
  // The own style, made on demand from the table's cells style with both
  // colours the default; null without memory.
  CTextStyle* pGetOwnStyle() noexcept;
  // One of the own colours; the style goes when both are the default and
  // the column has no font of its own.
  void SetOwnColour(uint32_t CTextStyle::*colour, uint32_t value) noexcept;

  CTable* table_;
  CColumnInterface* interface_ = nullptr;
  CField* cell_ = nullptr;
  uint32_t cellKind_;
  int32_t width_ = kDefaultWidth, initialWidth_ = kDefaultWidth;
  std::unique_ptr<CTextStyle> ownStyle_;
  bool ownFont_ = false;
  std::unique_ptr<FontDescription> fontDescription_;
};

#undef KP_CELL_PROPERTY

// A text that reads as a number: an optional sign, digits and at most one
// decimal separator, blanks around.
bool bIsNumericText(const std::u16string& text) noexcept;

// Installs the stand-alone column as the creator of kind 56.
void InstallTableColumnKind() noexcept;
