#pragma once
// The error numbers that the control library's own code raises. Every
// number is an identifier of the library's error table (ErrorTable.cpp).
#include <cstdint>

enum ControlsError : uint32_t {
  kErrWindowNotFound = 10001,            // (window name)
  kErrRecordOverrun = 10011,             // (bytes read, record size)
  kErrUnknownControlKind = 10012,        // (control kind)
  kErrInvalidDescription = 10013,        // (the word that is wrong)
  kErrDescriptionTooOld = 10014,         // (module name "KVOBJ", 9984)
  kErrOperationNotSupported = 10016,     // (object name)
  kErrPropertyNotImplemented = 10017,    // (property name, object name, type name)
  kErrValueWriteNotImplemented = 10020,  // (object name, type name)
  kErrMissingFieldArgument = 10009,      // (argument position)
  kErrDescriptionNotLoaded = 10019,      // (window name, the machine's message)
  kErrValueReadNotImplemented = 10021,   // (object name, type name)
  kErrWindowNotCreated = 10023,          // (window name, system text)
  kErrNoCurrentWindow = 10034,           // no parameters
  kErrMissingArgument = 10051,           // (argument count, argument position)
  kErrArgumentOutOfRange = 10055,        // (argument number, value, minimum, maximum)
  kErrInvalidWindowState = 10059,        // (state value)
  kErrNotAFieldObject = 10063,           // (field name, kind text or "?")
  kErrFieldRefused = 10024,              // (field name, descriptive text, refusal text)
  kErrTimerNotCreated = 10040,           // (system message)
  kErrBadAlignment = 10069,              // (table name, column name, alignment)
  kErrPropertyReadOnly = 10072,          // (property name)
  kErrMandatoryField = 10076,            // (field name)
  kErrOutOfRange = 10083,                // (minimum, maximum)
  kErrBelowMinimum = 10086,              // (minimum)
  kErrAboveMaximum = 10087,              // (maximum)
  kErrThirdStateInUse = 10090,           // (option name)
  kErrNullNotAllowed = 10091,            // (option name)
  kErrBadMaskExpression = 10138,         // (expression)
  kErrDescriptionTooNew = 10084,         // (module name "KVOBJ", 9984)
  kErrBadInputKind = 10152,              // (field name, input kind)
  kErrUnsupportedInput = 10204,          // no parameters
  kErrTimerOtherThread = 10205,          // no parameters
  kErrBadWaitPolicy = 10042,             // (policy)
  kErrNoSystemWindow = 10110,            // (window name)
  kErrInvalidCodePage = 10458,           // (code page, character set)
  kErrVariableNotIterable = 10415,       // (variable name, field name)
  kErrNoMemberRows = 10425,              // (variable name, field name)
  kErrNoBrowseProcedure = 10123,         // (field name)
  kErrStorageFormatNotAvailable = 10617, // no parameters
  kErrInvalidDescriptionBuffer = 10677,  // no parameters
  kErrBadSavedPosition = 10420,          // (10240)
  kErrNotAListField = 10005,             // (field name)
  kErrNotATable = 10010,                 // (field name)
  kErrNoSuchRow = 10015,                 // (row, field name, row count)
  kErrNoSuchElement = 10038,             // (number, field name, element count)
  kErrTableRowText = 10018,              // (field name)
  kErrBrowsingList = 10043,              // (field name, kind text)
  kErrEmptyList = 10060,                 // (row, field name)
  kErrBadDisplayOption = 10049,          // (option)
  kErrNotALinkedList = 10050,            // (field name, kind text)
  kErrDisplayNesting = 10207,            // (language element name)
  kErrNotLinkedToFile = 10037,           // (field name)
  kErrRowWithoutRecord = 10068,          // (row, field name)
  kErrUnknownKeyword = 10070,            // (keyword)
  kErrElementNotReset = 10144,           // (element name, "?" or kind text)
  kErrBadSpecialDay = 10417,             // (the line)
  kErrMenuNameInUse = 10407,             // (item name, menu name)
  kErrItemNotInMenu = 10408,             // (item name, menu name)
  kErrNotAMenuItem = 10409,              // (name, kind text or "Inconnu")
  kErrBadMenuPosition = 10410,           // (position, item count)
  kErrMenuItemWithoutParent = 10411,     // (item name)
  kErrDotInMenuName = 10125,             // (item name)
  kErrUnknownColumn = 10028,             // (column text, table name)
  kErrBrowsingSortColumns = 10029,       // (table name)
  kErrSortArgumentNotText = 10030,       // (argument number)
  kErrNotATableColumn = 10035,           // (name, kind text or "?")
  kErrNoSavedState = 10421,              // (field name)
  kErrBadSelectedRank = 10140,           // (rank, selection count)
  kErrMoveIntoOwnBranch = 10130,         // no parameters
  kErrNotATree = 10300,                  // (field name)
  kErrTreeRowNotFound = 10301,           // (field name)
  kErrInsertInsideBranch = 10302,        // no parameters
  kErrInvalidTreeRow = 10647,            // (row)
  kErrTreePathExpected = 10077,          // no parameters
  kErrBadNodeImage = 10111,              // no parameters
  kErrNotATreeView = 10132,              // (field name)
  kErrBadModifiedImage = 10124,          // no parameters
  kErrNoSourceNode = 10128,              // no parameters
  kErrNodePathNotFound = 10129,          // (path, tabs shown as "+TAB+")
  kErrNodeTextInUse = 10131,             // (text)
  kErrTooManyRows = 10164,               // (the maximum, as the number mask shows it)
  kErrNotADayOfCalendar = 10405,         // (the value)
  kErrNotADateLimit = 10406,             // (the value)
  kErrNotACalendar = 10416,              // (function name, field name, kind text, calendar kind text)
};

// The module name and number that description version errors carry.
inline constexpr char16_t kDescriptionModuleName[] = u"KVOBJ";
inline constexpr uint32_t kDescriptionModuleNumber = 9984;
