#pragma once
// The control library's message texts: the records of its message table
// (error texts and the type names of its objects), built once into the
// stored table layout that the common message table reads.
#include <cstdint>

#include "common/component/MessageTable.h"

// Type-name messages of the control library's objects.
enum ControlsTypeName : uint32_t {
  kTypeNameWindow = 737,
  kTypeNameObject = 740,
  kTypeNameApplicationHook = 741,
  kTypeNameColumn = 745,
  kTypeNameListBox = 746,
  kTypeNameApplication = 747,
  kTypeNameComboBox = 749,
  kTypeNameTable = 752,
  kTypeNameTreeView = 757,
  kTypeNameButton = 7265,
  kTypeNameFieldGroup = 986,
  kTypeNameShape = 1246,
  kTypeNameFieldGroupField = 2171,
  kTypeNameImageListBox = 3460,
  kTypeNameInternalWindow = 7299,
  kTypeNameRepeater = 7368,
  kTypeNameFieldGroup43 = 7370,
  kTypeNameHierarchicalTable = 7374,
};

// Texts of the application's image description.
enum ControlsImageMessage : uint32_t {
  kMessageImageDescription = 1092,    // (depth, width, height, format)
  kMessageNoImageDescription = 1093,
};

// Captions of the edit field's context menu (their numbers are the menu's commands).
enum ControlsEditMenuMessage : uint32_t {
  kMessageEditUndo = 31908,
  kMessageEditCut = 31916,
  kMessageEditCopy = 31917,
  kMessageEditPaste = 31918,
  kMessageEditDelete = 31919,
  kMessageEditSelectAll = 31920,
};

// Captions of a table's automatic context menu.
enum ControlsTableMenuMessage : uint32_t {
  kMessageCutRows = 1947,
  kMessagePaste = 1948,
  kMessageCopyTable = 2639,
  kMessageCopyRow = 4101,
  kMessageCopyCell = 4102,  // (the cell's text)
  kMessageCopyRows = 4166,
  kMessageCopyItem = 4634,
  kMessageCopyItems = 4635,
  kMessageCopyColumns = 5618,
  kMessageCopyOneColumn = 5619,
  kMessageCopyColumn = 7323,
  kMessageCopyLine = 7324,
};

// Display names of the animation kinds and of the animation settings.
enum ControlsAnimationMessage : uint32_t {
  kMessageAnimationKindImage = 3347,
  kMessageAnimationKindScrolling = 3348,
  kMessageAnimationSteps = 3371,
  kMessageAnimationDirection = 3372,
  kMessageAnimationLoop = 3373,
  kMessageAnimationReverse = 3374,
  kMessageAnimationTwoWays = 3375,
  kMessageAnimationDuration = 3376,
  kMessageAnimationImagesX = 3377,
  kMessageAnimationImagesY = 3378,
  kMessageAnimationKindBlinking = 3398,
};

// The question a list asks before it selects many rows of a data file.
enum ControlsListMessage : uint32_t { kMessageLargeSelection = 4319 };  // (the number of rows)

// The two buttons of a dialog box given no captions.
enum ControlsBoxMessage : uint32_t {
  kMessageFirstBoxButton = 4543,
  kMessageSecondBoxButton = 4544,
};

// Why a popup window has no owner: no current window, or no field of the
// name given in it.
enum ControlsPopupMessage : uint32_t {
  kMessagePopupFieldMissing = 988,    // (field name)
  kMessagePopupWithoutWindow = 3557,
};

// The file a recording goes to when none is named.
enum ControlsRecorderMessage : uint32_t { kMessageDefaultRecording = 5093 };

// The soft keys of the full-screen field editor.
enum ControlsEditorMessage : uint32_t {
  kMessageEditorAccept = 5276,
  kMessageEditorCancel = 5277,
};

// A data file, item or variable a field names that cannot be found.
enum ControlsLookupMessage : uint32_t { kMessageNotFound = 5842 };  // (name)

// The countdown a timed window's default button shows after its caption.
enum ControlsWindowMessage : uint32_t {
  kMessageCountdown = 7532,  // (seconds)
  kMessageCheckAll = 8187,
  kMessageUncheckAll = 8188,
};

// Month names (January first) and day names (Monday first, then Sunday)
// of the date masks.
enum ControlsDateNameMessage : uint32_t {
  kMessageFirstMonthName = 28192,
  kMessageMondayName = 28204,
  kMessageSundayName = 28210,
};

// The calendar's today bar caption and its kind text.
enum ControlsCalendarMessage : uint32_t { kMessageCalendarToday = 25589, kMessageCalendarKind = 25590 };

// The names of the size units of number masks, bytes first, separated by ';'.
enum ControlsSizeUnitMessage : uint32_t { kMessageSizeUnits = 25202 };

// The 24 texts of relative dates, one a line.
enum ControlsRelativeDateMessage : uint32_t { kMessageRelativeDates = 25888 };

// The table, built on first use; it lives as long as the library.
const CMessageTable& ControlsMessageTable() noexcept;
// The message lookup of the library's module descriptor.
bool bLookUpControlsMessage(MessageLookup* request) noexcept;
