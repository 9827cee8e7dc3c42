/*
 * Turns the text of a window file into a WindowSource, and a WindowSource into the bytes of a
 * window description. Reading splits the text into sections, reads each through a SectionReader
 * that keeps its first failure, and checks what fields say of one another once all are read.
 * Writing walks the flat field list: fields without TAB or IN go in the window's list, while tabs,
 * groups, inline fields and repeaters find theirs by name, so FieldRecordOf and the part writers
 * call each other. One identity counter runs through that recursion. Writing repeats none of the
 * checks, so it expects a window that passed them.
 */
#include "tools/kpack/WindowSource.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/text/Utf8.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/CalendarPartWriter.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/RepeaterDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/TreeTableDescriptionWriter.h"
#include "tools/fixturekit/TreeViewDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"
#include "tools/kpack/ProjectFolder.h"
#include "tools/kpack/TabSource.h"

namespace kpack {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kInitialisationEvent = 0, kClosingEvent = 2, kEvent17 = 17, kClickEvent = 18, kEvent19 = 19,
                   kEvent33 = 33, kValueReadEvent = 42, kValueWrittenEvent = 43;
constexpr uint32_t kEditKind = 2, kStaticKind = 3, kButtonKind = 4, kCheckKind = 5, kRadioKind = 6, kListKind = 7,
                   kImageKind = 8, kTableKind = 9, kGaugeKind = 10, kSpinKind = 11, kSliderKind = 12, kComboKind = 14,
                   kRepeaterKind = 30, kInternalWindowKind = 31, kInlineKind = 32, kFieldGroupKind = 40,
                   kCalendarKind = 47;
// The upper limit of every number in a window file, not just of sizes; negated, it is the lower
// limit of MINIMUM, MAXIMUM and VALUE.
constexpr int32_t kLargestSize = 32767;
// This kind and the next have no KIND word: RecordKind derives them from a TABLE field with TREE
// or TREEVIEW.
constexpr uint32_t kTreeTableKind = 35;
constexpr uint32_t kTreeViewKind = 19;

// Taking off "\r" lets files with CR LF line ends read like those with LF. A text of blanks alone
// gives an empty one.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through whole.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// One section: its name, its keys and the line it starts on.
struct Section {
  std::string name;
  // Keys are kept in upper case, so the readers must ask for them in upper case too.
  std::map<std::string, std::string> keys;
  int line = 0;
};

// Splits the text line by line without judging section names or keys, which is left to the
// readers. A ";" starts a comment only at the head of a line; later in a line it belongs to the
// value. On failure the sections found so far stay in the list.
bool bSplitSections(const std::string& text, std::vector<Section>* sections, std::string* error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // "[ field ]" gives the name "FIELD". The line number is kept because the errors of a
      // section are reported at its heading.
      sections->push_back({Upper(Trim(line.substr(1, line.size() - 2))), {}, number});
      continue;
    }
    // Only the first "=" divides the line, so "CAPTION=a=b" gives CAPTION the value "a=b".
    const size_t equals = line.find('=');
    if (sections->empty() || equals == std::string::npos || Trim(line.substr(0, equals)).empty()) {
      *error = "line " + std::to_string(number) + " is not KEY=value in a section: " + line;
      return false;
    }
    // A key given twice in a section keeps its last value.
    sections->back().keys[Upper(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
  }
  return true;
}

// The reading of one section's values, the first failure kept.
class SectionReader {
 public:
  // The folder and the section are held by reference and the error by pointer, so all three must
  // outlive the reader.
  SectionReader(const fs::path& folder, const Section& section, std::string* error)
      : folder_(folder), section_(section), error_(error) {}

  // A missing key and a key with an empty value both give an empty text; callers cannot tell them
  // apart.
  std::u16string Text(const char* key) const { return Utf8ToUtf16(Value(key)); }
  // A missing or empty key leaves *value as it is, which is how the defaults of the source structs
  // survive. So a default below `low` marks a key that was not given, as with PANE (0) and
  // CURRENCY (-1).
  void Number(const char* key, int32_t low, int32_t* value) {
    const std::string text = Value(key);
    if (text.empty() || failed_) return;
    int32_t parsed = 0;
    // from_chars stops at the first character that is no digit, so the end is compared with the
    // end of the text: "80px" parses as 80 but is refused. A number too large for 32 bits comes
    // back as an error code.
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (code != std::errc() || end != text.data() + text.size() || parsed < low || parsed > kLargestSize)
      Fail(std::string(key) + " is not a number from " + std::to_string(low) + " to " +
           std::to_string(kLargestSize) + ": " + text);
    else
      *value = parsed;
  }
  void Event(const char* key, uint32_t event, std::vector<EventSource>* events) {
    const std::string name = Value(key);
    if (name.empty() || failed_) return;
    fs::path path;
    std::string error;
    // The file name is resolved against the project folder here, so the event holds a path that
    // can be opened without knowing the folder.
    if (!bFolderFile(folder_, key, name, &path, &error)) return Fail(error);
    events->push_back({event, path.string()});
  }
  void Fail(const std::string& message) {
    // Callers go on reading after a failure, so the first message must not be overwritten by those
    // that follow from it.
    if (failed_) return;
    failed_ = true;
    *error_ = "[" + section_.name + "] at line " + std::to_string(section_.line) + ": " + message;
  }
  bool bFailed() const { return failed_; }

 private:
  std::string Value(const char* key) const {
    const auto found = section_.keys.find(key);
    return found == section_.keys.end() ? std::string() : found->second;
  }
  const fs::path& folder_;
  const Section& section_;
  std::string* error_;
  bool failed_ = false;
};

// Reads the keys of all kinds for every field; only BUTTONKIND, TREE, SOURCE and TREEVIEW are
// refused on a wrong kind. The checks do not return early: they record a failure in the reader,
// and the last line turns it into the result.
bool bReadField(SectionReader& reader, FieldSource* field) {
  const std::string kind = Upper(Utf16ToUtf8(reader.Text("KIND")));
  const std::pair<const char*, uint32_t> kinds[] = {
      {"STATIC", kStaticKind}, {"EDIT", kEditKind},   {"BUTTON", kButtonKind}, {"LIST", kListKind},
      {"TABLE", kTableKind},   {"COMBO", kComboKind}, {"CHECK", kCheckKind},   {"RADIO", kRadioKind},
      {"GAUGE", kGaugeKind},   {"SLIDER", kSliderKind}, {"SPIN", kSpinKind}, {"TAB", kTabKind},
      {"CALENDAR", kCalendarKind}, {"FIELDGROUP", kFieldGroupKind}, {"INTERNALWINDOW", kInternalWindowKind},
      {"INLINE", kInlineKind}, {"IMAGE", kImageKind}, {"REPEATER", kRepeaterKind}};
  for (const auto& [word, code] : kinds)
    if (kind == word) field->kind = code;
  // Kind 0 is the struct's default and no word's code, so it means that no word matched.
  if (!field->kind)
    reader.Fail("KIND is not STATIC, EDIT, BUTTON, LIST, TABLE, COMBO, CHECK, RADIO, GAUGE, SLIDER, SPIN, TAB, CALENDAR, "
                "FIELDGROUP, INTERNALWINDOW, INLINE, IMAGE or REPEATER: " +
                kind);
  field->name = reader.Text("NAME");
  if (field->name.empty()) reader.Fail("NAME is missing");
  field->caption = reader.Text("CAPTION");
  field->link = reader.Text("LINK");
  reader.Number("X", 0, &field->x);
  reader.Number("Y", 0, &field->y);
  reader.Number("WIDTH", 1, &field->width);
  reader.Number("HEIGHT", 1, &field->height);
  // Events are stored in the order of these calls, whatever the order of the keys in the file.
  reader.Event("INIT", kInitialisationEvent, &field->events);
  reader.Event("CLICK", kClickEvent, &field->events);
  reader.Event("EVENT17", kEvent17, &field->events);
  reader.Event("EVENT19", kEvent19, &field->events);
  reader.Event("EVENT33", kEvent33, &field->events);
  reader.Event("READ", kValueReadEvent, &field->events);
  reader.Event("WRITE", kValueWrittenEvent, &field->events);
  field->rows = reader.Text("ROWS");
  field->file = reader.Text("FILE");
  field->key = reader.Text("KEY");
  field->item = reader.Text("ITEM");
  field->stored = reader.Text("STORED");
  reader.Number("MEMORY", 0, &field->memory);
  reader.Number("EDITABLE", 0, &field->editable);
  field->popupWindow = reader.Text("POPUP");
  reader.Number("MANDATORY", 0, &field->mandatory);
  reader.Number("BUTTONKIND", 0, &field->buttonKind);
  // Number takes only a lower limit, so a smaller upper one is checked separately, as for TREEVIEW
  // below.
  if (field->buttonKind > 4) reader.Fail("BUTTONKIND is 0 to 4");
  // A given 0 looks like an absent key, so BUTTONKIND=0 passes on any kind of field.
  if (field->buttonKind && field->kind != kButtonKind) reader.Fail("BUTTONKIND is given to a field that is no BUTTON");
  // From 0 on the field counts as a currency field: CURRENCY=0 names a currency, and only the
  // default -1 means none.
  reader.Number("CURRENCY", 0, &field->currency);
  reader.Number("DISPLAYED", 0, &field->displayed);
  field->currencyLink = reader.Text("CURRENCYLINK");
  field->options = reader.Text("OPTIONS");
  reader.Number("COLUMNS", 1, &field->optionColumns);
  reader.Number("THREESTATE", 0, &field->threeState);
  reader.Number("MINIMUM", -kLargestSize, &field->minimum);
  reader.Number("MAXIMUM", -kLargestSize, &field->maximum);
  reader.Number("VALUE", -kLargestSize, &field->value);
  reader.Number("STEP", 1, &field->step);
  field->captions = reader.Text("CAPTIONS");
  field->tab = reader.Text("TAB");
  reader.Number("PANE", 1, &field->pane);
  // PANE is read with 1 as its lowest value, so 0 can only mean that it was not given.
  if (!field->tab.empty() && field->pane == 0) reader.Fail("TAB is given without PANE");
  field->tree = reader.Text("TREE");
  if (!field->tree.empty() && field->kind != kTableKind) reader.Fail("TREE is given to a field that is no TABLE");
  field->groups = reader.Text("GROUPS");
  field->inside = reader.Text("IN");
  // Tabs collect their fields by TAB and groups by IN, so a field with both would be written
  // twice.
  if (!field->inside.empty() && !field->tab.empty()) reader.Fail("IN is given with TAB");
  field->source = reader.Text("SOURCE");
  if (field->kind == kInternalWindowKind && field->source.empty()) reader.Fail("SOURCE is missing");
  if (field->kind != kInternalWindowKind && !field->source.empty())
    reader.Fail("SOURCE is given to a field that is no INTERNALWINDOW");
  reader.Number("TREEVIEW", 0, &field->treeView);
  if (field->treeView > 1) reader.Fail("TREEVIEW is 0 or 1");
  // TREE and TREEVIEW each turn the table into another record kind, so a field can have only one
  // of them.
  if (field->treeView && (field->kind != kTableKind || !field->tree.empty()))
    reader.Fail("TREEVIEW is given to a field that is no TABLE, or with TREE");
  return !reader.bFailed();
}

// Adds the column to the field read last; `table` is null when no [FIELD] came before. Any [FIELD]
// in between ends the run of columns, so a table's columns must follow it directly.
bool bReadColumn(SectionReader& reader, FieldSource* table) {
  if (!table || table->kind != kTableKind) {
    reader.Fail("[COLUMN] follows no TABLE field");
    return false;
  }
  if (table->treeView) {
    reader.Fail("[COLUMN] follows a TREEVIEW table, whose one column is made for it");
    return false;
  }
  // The column joins the table before it is checked. That does no harm on failure, since
  // bParseWindowSource then drops everything it has read.
  ColumnSource& column = table->columns.emplace_back();
  column.name = reader.Text("NAME");
  if (column.name.empty()) reader.Fail("NAME is missing");
  column.title = reader.Text("TITLE");
  column.item = reader.Text("ITEM");
  column.groups = reader.Text("GROUPS");
  reader.Number("WIDTH", 1, &column.width);
  const std::string kind = Upper(Utf16ToUtf8(reader.Text("KIND")));
  // Without KIND the column keeps the struct's default, a static cell.
  if (kind == "EDIT") column.cellKind = kEditKind;
  else if (!kind.empty() && kind != "STATIC") reader.Fail("KIND of a column is not STATIC or EDIT: " + kind);
  return !reader.bFailed();
}

// Works like bReadField: all keys are read, and the first failure decides the result.
bool bReadWindow(SectionReader& reader, WindowSource* window) {
  window->name = reader.Text("NAME");
  if (window->name.empty()) reader.Fail("NAME is missing");
  window->title = reader.Text("TITLE");
  reader.Number("WIDTH", 1, &window->width);
  reader.Number("HEIGHT", 1, &window->height);
  reader.Number("COUNTDOWN", 0, &window->countdown);
  window->countdownButton = reader.Text("COUNTDOWNBUTTON");
  window->groups = reader.Text("GROUPS");
  reader.Number("OWNCONTEXT", 0, &window->ownContext);
  reader.Event("INIT", kInitialisationEvent, &window->events);
  reader.Event("CLOSING", kClosingEvent, &window->events);
  reader.Event("EVENT17", kEvent17, &window->events);
  return !reader.bFailed();
}

// A list's part: its first rows, or the file and items it browses.
fixture::Bytes ListPart(const FieldSource& field) {
  fixture::ListBoxPartSpec list;
  std::u16string rows = field.rows;
  // Each bar becomes a line end: "a|b" turns into "a", CR LF, "b". The search can restart at the
  // front each time because the replacement holds no bar.
  for (size_t at; (at = rows.find(u'|')) != std::u16string::npos;) rows.replace(at, 1, u"\r\n");
  list.initialRows = rows;
  // A list of a data file browses it (fill mode 1) or, with MEMORY=1,
  // holds every record (fill mode 2); a list of a language variable
  // (":name", an at sign may lead) shows its elements (fill mode 3); the
  // program fills the others (fill mode 0).
  const size_t start = !field.file.empty() && field.file.front() == u'@' ? 1 : 0;
  // At least one character must follow the colon: ":rows" and "@:rows" are variables, while ":"
  // alone is taken as a file name.
  const bool variable = field.file.size() > start + 1 && field.file[start] == u':';
  list.notBound = field.file.empty() ? 1 : 0;
  // The tests run from the strongest to the weakest: no file gives 0, ":rows" gives 3 even with
  // MEMORY=1, and a data file gives 2 with MEMORY and 1 without.
  list.fillMode = field.file.empty() ? 0 : variable ? 3 : field.memory ? 2 : 1;
  list.file = field.file;
  list.browseItem = field.key;
  list.displayedItem = field.item;
  list.storedItem = field.stored.empty() ? field.item : field.stored;
  return fixture::ListBoxPart(list);
}

// A tree view of a data file names it in its level source list: the
// file, the key it is read in and the item that gives the nodes' paths.
fixture::Bytes TreeViewPart(const FieldSource& field) {
  fixture::TreeViewPartSpec view;
  // One level is written as "File;Key;Item" closed by a tab character. Without FILE the list of
  // levels is left at its default.
  if (!field.file.empty()) view.levelSources = field.file + u";" + field.key + u";" + field.item + u"\t";
  return fixture::TreeViewPart(view);
}

// The cells of table columns and the edit field of a combo use this part too, with the default:
// they can be left empty.
fixture::Bytes PlainEditPart(bool mandatory = false) { return fixture::EditPart(fixture::PlainEditSpec(mandatory)); }

// A currency edit field's part: amounts with two decimals, its currency
// options with the popup menu and the secondary text on, rounded to two
// decimals, the secondary currency chosen by the field.
fixture::Bytes CurrencyEditPart(const FieldSource& field) {
  fixture::EditPartSpec edit = fixture::PlainEditSpec();
  edit.kind = 1;
  edit.valueType = 10;
  edit.mask = u"999 999 999,99";
  // A DISPLAYED of -1 falls back to the stored currency: CURRENCY=2 alone gives 2 for both. Values
  // read from a file are at most 32767 and fit in 16 bits.
  const uint16_t main = uint16_t(field.currency), shown = uint16_t(field.displayed < 0 ? field.currency : field.displayed);
  // The block is built by appending, so the order of these calls is its layout; the currency shown
  // goes before the one stored.
  fixture::AppendU32(edit.currency, 701);
  fixture::AppendU16(edit.currency, shown);
  fixture::AppendU16(edit.currency, main);
  for (uint32_t flag : {1u, 1u, 0u}) fixture::AppendU32(edit.currency, flag);
  fixture::Append(edit.currency, fixture::StringRecord(field.currencyLink));
  fixture::AppendU32(edit.currency, 0);
  fixture::AppendU32(edit.currency, 2);
  fixture::AppendU16(edit.currency, 0xFFFF);
  return fixture::EditPart(edit);
}

// The cell field of a table column (a static text or an edit field), the
// column's name with "_CELL".
fixture::Bytes CellRecord(const ColumnSource& column) {
  fixture::FieldRecordSpec cell;
  cell.kind = column.cellKind;
  cell.base.name = column.name + u"_CELL";
  // Only an edit cell can take the focus by the tab key.
  cell.tabStop = column.cellKind == kEditKind ? 1 : 0;
  cell.appearance = fixture::DefaultAppearanceRecord(column.cellKind);
  cell.kindPart = column.cellKind == kEditKind ? PlainEditPart() : fixture::PlainStaticPart();
  cell.note = column.groups;
  return fixture::FieldRecord(cell);
}

// Joins two blocks: the list part with the table's rows and binding, then the table's own part
// with its columns. TreeTablePart adds a third block behind them, so the order must hold.
fixture::Bytes TablePart(const FieldSource& field) {
  fixture::TablePartSpec table;
  table.addRow = 0;
  for (const ColumnSource& source : field.columns) {
    fixture::TableColumnSpec column;
    column.name = source.name;
    column.title = source.title;
    column.width = source.width;
    column.boundItem = source.item;
    column.cellKind = source.cellKind;
    column.cellRecord = CellRecord(source);
    // The kind and the name are given beside the finished record and must agree with what
    // CellRecord and the column hold.
    table.columns.push_back({int32_t(source.cellKind), source.name, fixture::TableColumnRecord(column)});
  }
  fixture::Bytes part = ListPart(field);
  const fixture::Bytes own = fixture::TablePart(table);
  part.insert(part.end(), own.begin(), own.end());
  return part;
}

// A combo's part: its list part and, editable, its edit part as whole
// records, its options at their defaults.
fixture::Bytes ComboPart(const FieldSource& field) {
  fixture::FieldRecordSpec list;
  list.kind = kListKind;
  list.base.name = field.name + u"_LIST";
  list.base.width = field.width;
  list.appearance = fixture::DefaultAppearanceRecord(kListKind);
  list.kindPart = ListPart(field);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  combo.editable = field.editable ? 1 : 0;
  combo.popupWindow = field.popupWindow;
  // Without EDITABLE no edit record is made, and the part's field for it stays at its default.
  if (combo.editable) {
    fixture::FieldRecordSpec edit;
    edit.kind = kEditKind;
    edit.base.name = field.name + u"_EDIT";
    edit.appearance = fixture::DefaultAppearanceRecord(kEditKind);
    edit.kindPart = PlainEditPart();
    combo.editRecord = fixture::FieldRecord(edit);
  }
  return fixture::ComboPart(combo);
}

// A check box's or radio button's part: one option per caption.
fixture::Bytes OptionsPart(const FieldSource& field) {
  fixture::OptionsPartSpec options;
  options.columns = field.optionColumns;
  options.threeState = field.kind == kCheckKind ? field.threeState : 0;
  // Leaves at once when there are no options; otherwise the break after the last caption ends the
  // loop. "Yes|No" gives "Yes" from 0, moves to 4 and gives "No". A bar at the end adds an empty
  // caption.
  for (size_t from = 0; !field.options.empty();) {
    const size_t bar = field.options.find(u'|', from);
    options.captions.push_back(field.options.substr(from, bar - from));
    if (bar == std::u16string::npos) break;
    from = bar + 1;
  }
  return fixture::OptionsPart(options);
}

// A gauge takes its value as third number, a slider or a spin button its step. Whatever is neither
// gauge nor slider becomes a spin button, so callers must pass only these three kinds.
fixture::Bytes RangePart(const FieldSource& field) {
  if (field.kind == kGaugeKind)
    return fixture::GaugePart({double(field.minimum), double(field.maximum), double(field.value)});
  if (field.kind == kSliderKind) return fixture::SliderPart({field.minimum, field.maximum, field.step});
  return fixture::SpinPart({field.minimum, field.maximum, field.step});
}

// A tree table's part: the table's, then the tree's block naming the
// column that shows the tree.
fixture::Bytes TreeTablePart(const FieldSource& field) {
  fixture::Bytes part = TablePart(field);
  fixture::TreeTablePartSpec tree;
  // The tree column is stored as its index from 0. bTreeColumnExists has made sure that a read
  // window has a match.
  for (size_t n = 0; n < field.columns.size(); ++n)
    if (field.columns[n].name == field.tree) tree.treeColumn = int32_t(n);
  const fixture::Bytes own = fixture::TreeTablePart(tree);
  part.insert(part.end(), own.begin(), own.end());
  return part;
}

// The kind a field's record carries: a table with a tree column is a tree
// table, a table shown as a tree view a tree view.
uint32_t RecordKind(const FieldSource& field) {
  if (field.kind == kTableKind && field.treeView) return kTreeViewKind;
  return field.kind == kTableKind && !field.tree.empty() ? kTreeTableKind : field.kind;
}

// A field without TREE passes, whatever its kind and even with no columns.
bool bTreeColumnExists(const FieldSource& field) {
  for (const ColumnSource& column : field.columns)
    if (column.name == field.tree) return true;
  return field.tree.empty();
}

// Writes the parts that need nothing but the field itself; FieldRecordOf handles the kinds that
// hold other fields or name a source window. The order matters: the tests for TREEVIEW and TREE
// come before the plain table, and the currency test before the plain edit field.
fixture::Bytes KindPart(const FieldSource& field) {
  const uint32_t kind = field.kind;
  if (kind == kCheckKind || kind == kRadioKind) return OptionsPart(field);
  if (kind == kGaugeKind || kind == kSliderKind || kind == kSpinKind) return RangePart(field);
  if (kind == kTableKind && field.treeView) return TreeViewPart(field);
  if (kind == kTableKind && !field.tree.empty()) return TreeTablePart(field);
  if (kind == kComboKind) return ComboPart(field);
  if (kind == kListKind) return ListPart(field);
  if (kind == kTableKind) return TablePart(field);
  if (kind == kStaticKind) return fixture::PlainStaticPart();
  if (kind == kImageKind) return fixture::PlainImagePart();
  if (kind == kButtonKind) return fixture::ButtonPart({.caption = field.caption, .kind = field.buttonKind});
  if (kind == kCalendarKind) return fixture::CalendarPart({});
  if (kind == kEditKind && field.currency >= 0) return CurrencyEditPart(field);
  if (kind == kEditKind) return PlainEditPart(field.mandatory != 0);
  return fixture::EmptyKindPart();
}

// The kinds of field that hold the fields IN them.
bool bHoldsFields(const FieldSource& field) {
  return field.kind == kFieldGroupKind || field.kind == kInlineKind || field.kind == kRepeaterKind;
}

// A field IN a field group names a FIELDGROUP, INLINE or REPEATER field
// written before it (so that no group holds itself).
bool bCheckGroupFields(const std::vector<FieldSource>& fields, std::string* error) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].inside.empty()) continue;
    bool found = false;
    // The search stops short of the field itself, so a group that names itself in IN is refused
    // unless an earlier holder has that name.
    for (size_t j = 0; j < i && !found; ++j)
      found = bHoldsFields(fields[j]) && fields[j].name == fields[i].inside;
    if (!found) {
      *error = "[FIELD] " + Utf16ToUtf8(fields[i].name) + ": IN names no FIELDGROUP, INLINE or REPEATER before it: " +
               Utf16ToUtf8(fields[i].inside);
      return false;
    }
  }
  return true;
}

}  // namespace

bool bReadWindowSource(const std::string& folder, const std::string& name, WindowSource* window,
                       std::string* error) {
  fs::path path;
  fixture::Bytes bytes;
  if (!bFolderFile(folder, "WINDOWS", name, &path, error)) return false;
  if (!fixture::ReadFileBytes(path.string(), bytes)) {
    *error = "WINDOWS names a file that cannot be read: " + path.string();
    return false;
  }
  if (bParseWindowSource(folder, std::string(bytes.begin(), bytes.end()), window, error)) return true;
  *error = name + ": " + *error;
  return false;
}

bool bParseWindowSource(const std::string& folderText, const std::string& text, WindowSource* window,
                        std::string* error) {
  const fs::path folder(folderText);
  std::vector<Section> sections;
  std::string failure;
  // A failed split brings its own message. An empty text or a wrong first section leaves `failure`
  // empty, which is how the next line picks the message.
  if (!bSplitSections(text, &sections, &failure) || sections.empty() || sections.front().name != "WINDOW") {
    *error = failure.empty() ? "the first section is not [WINDOW]" : failure;
    return false;
  }
  // Everything is read into a local window and moved out at the end, so *window is unchanged when
  // parsing fails.
  WindowSource read;
  for (size_t i = 0; i < sections.size(); ++i) {
    SectionReader reader(folder, sections[i], &failure);
    const std::string& name = sections[i].name;
    bool ok = false;
    // Only the first section is read as the window; a second [WINDOW] falls through to the last
    // branch and is refused.
    if (i == 0)
      ok = bReadWindow(reader, &read);
    else if (name == "FIELD")
      ok = bReadField(reader, &read.fields.emplace_back());
    else if (name == "COLUMN")
      ok = bReadColumn(reader, read.fields.empty() ? nullptr : &read.fields.back());
    else
      failure = "[" + name + "] is neither [WINDOW] first, [FIELD] nor [COLUMN]";
    if (!ok) {
      *error = failure;
      return false;
    }
  }
  // These checks need the complete list, since TAB may name a tab written further down.
  if (!bCheckPageFields(read.fields, error) || !bCheckGroupFields(read.fields, error)) return false;
  // The columns come after their table's section, so TREE can be compared with them only now.
  for (const FieldSource& field : read.fields)
    if (!bTreeColumnExists(field)) {
      *error = "[FIELD] " + Utf16ToUtf8(field.name) + ": TREE names no [COLUMN] of the table";
      return false;
    }
  *window = std::move(read);
  return true;
}

namespace {

// The window's group names, each followed by CR LF as the window keeps them.
std::u16string GroupLines(const std::u16string& names) {
  std::u16string lines;
  for (size_t start = 0; start < names.size();) {
    size_t end = names.find(u',', start);
    if (end == std::u16string::npos) end = names.size();
    if (end > start) lines.append(names, start, end - start).append(u"\r\n");
    start = end + 1;
  }
  return lines;
}

// Declared ahead because a field's record contains the lists of its children, whose entries are
// again field records.
fixture::Bytes FieldRecordOf(const WindowSource& window, const FieldSource& field, uint64_t* next, int32_t order);

// The list of the fields IN a field group or an inline field.
fixture::Bytes ChildListOf(const WindowSource& window, const FieldSource& group, uint64_t* next) {
  fixture::FieldListSpec list;
  int32_t order = 0;
  for (const FieldSource& field : window.fields)
    if (field.inside == group.name) list.entries.push_back({FieldRecordOf(window, field, next, ++order), {}, {}});
  return fixture::FieldList(list);
}

fixture::Bytes FieldGroupPartOf(const WindowSource& window, const FieldSource& group, uint64_t* next) {
  fixture::FieldGroupPartSpec spec;
  spec.children = ChildListOf(window, group, next);
  return fixture::FieldGroupPart(spec);
}

// A repeater's part: its list part, a table without columns, and the
// fields IN it as its template, laid out in one item.
fixture::Bytes RepeaterPartOf(const WindowSource& window, const FieldSource& repeater, uint64_t* next) {
  fixture::RepeaterPartSpec spec;
  spec.table.addRow = 0;
  spec.templateFields = ChildListOf(window, repeater, next);
  return fixture::RepeaterPart(spec);
}

// An internal window names its source window; an inline field holds the
// fields IN it.
fixture::Bytes InternalWindowPartOf(const WindowSource& window, const FieldSource& field, uint64_t* next) {
  fixture::InternalWindowPartSpec spec;
  spec.source = field.source;
  // Both kinds share one form of part, told apart by this flag. An inline field has an empty
  // source, as bReadField refuses SOURCE on it; an internal window gets no children.
  spec.inlineFlag = field.kind == kInlineKind ? 1 : 0;
  if (spec.inlineFlag) spec.children = ChildListOf(window, field, next);
  return fixture::InternalWindowPart(spec);
}

// One field's record; a tab's holds its pages with the fields on them, a
// field group's the fields in it.
fixture::Bytes FieldRecordOf(const WindowSource& window, const FieldSource& field, uint64_t* next, int32_t order) {
  fixture::FieldRecordSpec record;
  record.kind = RecordKind(field);
  record.base.name = field.name;
  // The number is taken before the field's part is built, because children advance the same
  // counter. With window 100, a group gets 101, its two fields 102 and 103, and the next field
  // 104.
  record.base.identity = ++*next;
  record.base.x = field.x, record.base.y = field.y;
  record.base.width = field.width, record.base.height = field.height;
  record.caption = field.caption;
  record.binding = field.link;
  // The order counts within the list that holds the field, while the identity counts through the
  // whole window.
  record.order = order;
  record.note = field.groups;
  record.tabStop = field.kind == kStaticKind || field.kind == kGaugeKind || field.kind == kImageKind ? 0 : 1;
  // Plain combos keep no appearance object: their records carry none.
  if (field.kind == kTabKind)
    record.appearance = TabAppearanceOf(field);
  else if (record.kind == kEditKind)
    record.appearance = fixture::EditAppearanceRecord(!field.caption.empty());
  else if (record.kind == kButtonKind)
    record.appearance = fixture::ButtonAppearanceRecord();
  else if (record.kind == kGaugeKind)
    record.appearance = fixture::SunkenGaugeAppearanceRecord();
  else if (field.kind != kComboKind)
    record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  // Kinds that hold fields need the window and the counter, so they are handled here; the others
  // go to KindPart.
  if (field.kind == kFieldGroupKind)
    record.kindPart = FieldGroupPartOf(window, field, next);
  else if (field.kind == kRepeaterKind)
    record.kindPart = RepeaterPartOf(window, field, next);
  else if (field.kind == kInternalWindowKind || field.kind == kInlineKind)
    record.kindPart = InternalWindowPartOf(window, field, next);
  else if (field.kind == kTabKind)
    record.kindPart = TabPartOf(field, window.fields, [&](const FieldSource& onPage, int32_t position) {
      // TabPartOf knows neither the window nor the counter; this callback supplies both, so fields
      // on pages are numbered like all others.
      return FieldRecordOf(window, onPage, next, position);
    });
  else
    record.kindPart = KindPart(field);
  return fixture::FieldRecord(record);
}

}  // namespace

// Builds the description from the fields inwards: the list of records first, then the window
// around it. The events play no part in it; their paths stay in the WindowSource.
fixture::Bytes WindowDescriptionOf(const WindowSource& window, uint64_t identity) {
  fixture::FieldListSpec list;
  uint64_t next = identity;
  int32_t order = 0;
  // Fields with TAB or IN are passed over here, since the record of their tab or group writes
  // them.
  for (const FieldSource& field : window.fields)
    if (field.tab.empty() && field.inside.empty()) list.entries.push_back({FieldRecordOf(window, field, &next, ++order), {}, {}});
  fixture::WindowSpec spec;
  spec.base.name = window.name;
  spec.base.identity = identity;
  // WIDTH and HEIGHT serve both as the window's own size and, below, as that of its client area.
  spec.base.width = window.width, spec.base.height = window.height;
  spec.appearance = fixture::WriteImagePairDescRecord({});
  spec.title = window.title;
  spec.clientWidth = window.width, spec.clientHeight = window.height;
  spec.countdownDelay = window.countdown;
  spec.countdownButton = window.countdownButton;
  spec.groups = GroupLines(window.groups);
  // Any OWNCONTEXT other than 0 is stored as 1.
  spec.independentContext = uint32_t(window.ownContext != 0);
  // This must come after the loop over the fields, which has used up the numbers before: with
  // identity 100 and four fields the menu gets 105.
  spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_" + window.name, ++next);
  spec.fieldList = fixture::FieldList(list);
  return fixture::WindowDescription(spec);
}

}  // namespace kpack
