#pragma once
// A window of a project written as source: a text file of the project
// folder (named in project.ini's WINDOWS key) of "KEY=value" lines in
// sections, ";" comments:
//   [WINDOW]  NAME (required), TITLE, WIDTH and HEIGHT (its client area,
//             default 240 by 160), COUNTDOWN (milliseconds after which the
//             window presses COUNTDOWNBUTTON, or closes without one), INIT
//             and CLOSING (its initialisation and closing code, Kelscript
//             source files of the folder; the initialisation code may
//             start with "PROCEDURE <window name>(<parameters>)", which
//             declares the parameters the window is opened with),
//             EVENT17 (the code of its event 17, run when one of its
//             fields takes the focus)
//   [FIELD]   one section per field, in their tab order: KIND (STATIC, EDIT,
//             BUTTON, LIST, TABLE, COMBO, CHECK, RADIO, GAUGE, SLIDER,
//             SPIN, TAB, CALENDAR, FIELDGROUP, INTERNALWINDOW, INLINE,
//             IMAGE, an image field showing no image, or REPEATER), NAME
//             (required), X, Y, WIDTH, HEIGHT,
//             CAPTION, LINK (the item the field is bound to, "File.Item"),
//             INIT and CLICK (its initialisation and click code, source
//             files), EVENT17 (the code of its event 17: an edit runs it
//             when its text changes, a field group when a field inside
//             takes the focus), EVENT19 (a table's row-entry code: its
//             False keeps the row from being edited), EVENT33 (a field's
//             selection code); a combo also POPUP (the window it opens in
//             place of its list); an edit also MANDATORY (1: it cannot be left
//             empty; it can by default); a button also BUTTONKIND (0 normal, 1
//             validation, 2 without key, 3 cancel: Escape presses it, 4
//             help: F1 presses it); a list or a table also ROWS (its first rows,
//             separated by "|"), or FILE (the data file it browses), KEY (the
//             item it browses by), ITEM (the item it shows) and STORED (the
//             item its value is, ITEM when absent); a combo also ROWS (its
//             drop-down's rows) and EDITABLE (1: the user types into it);
//             a check box or a radio button also OPTIONS (its options'
//             captions, separated by "|"), COLUMNS (1 by default) and, a
//             check box, THREESTATE (1: an option can be indeterminate); a
//             gauge, a slider or a spin button also MINIMUM and MAXIMUM
//             (0 and 100 by default), a gauge VALUE, a slider or a spin
//             button STEP (1 by default);
//             a tab (kind TAB) also CAPTIONS (its pages' captions, separated
//             by "|"); a field with TAB (the tab's name) and PANE (the page's
//             number, from 1) lies on that page, its X and Y in the page;
//             a field group (kind FIELDGROUP) also READ and WRITE (the code
//             computing its value when read, taking it when written); an
//             internal window (kind INTERNALWINDOW) also SOURCE (required:
//             the window whose content it shows, a window made of one
//             INLINE field); a field with IN (the name of a field group,
//             an inline field or a repeater, written before it) lies in it,
//             its X and Y in it (in a repeater: in its template, one item)
//   [COLUMN]  one section per column of the table field before it: NAME
//             (required), TITLE, WIDTH, ITEM (the item the column shows)
//             and GROUPS (the window's groups the column belongs to)
// kpack writes the window's description with the fixture kit and compiles
// its event code into the window's element.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace kpack {

// An event's code: its event number and its source file (a host path).
struct EventSource {
  uint32_t event;
  std::string path;
};

struct ColumnSource {
  std::u16string name, title, item;
  int32_t width = 80;
  // The control type of the column's cells: a static text or an edit field.
  uint32_t cellKind = 3;
  // The window's groups the column belongs to ("," between names), which
  // its cell names.
  std::u16string groups;
};

// The control type of a tab field.
constexpr uint32_t kTabKind = 16;

struct FieldSource {
  uint32_t kind = 0;  // the control type
  std::u16string name, caption, link;
  int32_t x = 0, y = 0, width = 80, height = 24;
  // A button's kind.
  int32_t buttonKind = 0;
  std::vector<EventSource> events;
  // A list's or a table's rows and binding.
  std::u16string rows, file, key, item, stored;
  // A list of a data file holding every record in its own rows (1).
  int32_t memory = 0;
  std::vector<ColumnSource> columns;
  // A combo the user types into; the window a combo opens in place of its
  // drop-down list.
  int32_t editable = 0;
  std::u16string popupWindow;
  // An edit field that cannot be left empty.
  int32_t mandatory = 0;
  // A currency edit field: the currency it stores its amount in (-1: not
  // one), the one it shows (-1: the same) and the field kept in step.
  int32_t currency = -1, displayed = -1;
  std::u16string currencyLink;
  // A check box's or a radio button's options ("|" between captions).
  std::u16string options;
  int32_t optionColumns = 1, threeState = 0;
  // A range kind's bounds, a gauge's value, a slider's or spin's step.
  int32_t minimum = 0, maximum = 100, value = 0, step = 1;
  // A tab's page captions; the tab and the page (from 1) a field lies on.
  std::u16string captions, tab;
  int32_t pane = 0;
  // A table whose rows form a tree: the name of the column showing it.
  std::u16string tree;
  // A table shown as a tree view (1): one column of nodes, no [COLUMN].
  int32_t treeView = 0;
  // The window's groups the field belongs to ("," between names).
  std::u16string groups;
  // The field group or inline field the field lies in, its X and Y in it.
  std::u16string inside;
  // An internal window's source window.
  std::u16string source;
};

struct WindowSource {
  std::u16string name, title;
  int32_t width = 240, height = 160;
  int32_t countdown = 0;
  std::u16string countdownButton;
  std::vector<EventSource> events;
  std::vector<FieldSource> fields;
  // The names of the window's groups of fields ("," between names).
  std::u16string groups;
  // 1: the window's code works on a copy of the opener's database context.
  int32_t ownContext = 0;
};

// Reads the window file `name` of the folder; false with a message naming
// the file, the line and what is wrong.
bool bReadWindowSource(const std::string& folder, const std::string& name, WindowSource* window, std::string* error);

// The same for the text of a window file whose code files lie in the folder.
bool bParseWindowSource(const std::string& folder, const std::string& text, WindowSource* window, std::string* error);

// The window's description; its own identity is `identity`, its fields'
// follow it, and its main menu (empty) after them.
fixture::Bytes WindowDescriptionOf(const WindowSource& window, uint64_t identity);

}  // namespace kpack
