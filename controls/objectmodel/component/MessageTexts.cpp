#include "controls/objectmodel/component/MessageTexts.h"

#include <vector>

#include "common/component/WideMessageTable.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {kTypeNameWindow, u"window"},
    {kTypeNameObject, u"object"},
    {kTypeNameApplicationHook, u"application hook"},
    {kTypeNameApplication, u"application"},
    {kTypeNameFieldGroup, u"group of fields"},
    {kMessageImageDescription, u"%1!d! bits per pixel, %2!d! x %3!d! pixels, format %4!d!"},
    {kMessageNoImageDescription, u"No description of the image is available."},
    {kMessageCutRows, u"Cut the selected rows"},
    {kTypeNameFieldGroupField, u"field group"},
    {kMessageCopyTable, u"Copy the whole table"},
    {kMessageAnimationKindImage, u"Kelvara Animation"},
    {kMessageAnimationKindScrolling, u"Scrolling"},
    {kMessageAnimationSteps, u"Number of steps"},
    {kMessageAnimationDirection, u"Direction"},
    {kMessageAnimationLoop, u"Loop"},
    {kMessageAnimationReverse, u"Reverse"},
    {kMessageAnimationTwoWays, u"Two ways"},
    {kMessageAnimationDuration, u"Duration"},
    {kMessageAnimationImagesX, u"Number of images across"},
    {kMessageAnimationImagesY, u"Number of images down"},
    {kMessageAnimationKindBlinking, u"Blinking"},
    {kMessageCopyRow, u"Copy the row"},
    {kMessageCopyCell, u"Copy \"%1\""},
    {kMessageCopyRows, u"Copy the selected rows"},
    {kMessageFirstBoxButton, u"OK"},
    {kMessageSecondBoxButton, u"Cancel"},
    {kMessageDefaultRecording, u"Recording.wav"},
    {kMessageEditorAccept, u"Done"},
    {kMessageEditorCancel, u"Cancel"},
    {kMessageCopyColumns, u"Copy the selected columns"},
    {kMessageCopyOneColumn, u"Copy the column"},
    {kMessageCopyColumn, u"Copy the whole column"},
    {kMessageCopyLine, u"Copy the whole line"},
    {kTypeNameFieldGroup43, u"field group with validation"},
    {kMessageCountdown, u" (%1!d!)"},
    {kMessageCheckAll, u"Check all"},
    {kMessageUncheckAll, u"Uncheck all"},
    {kErrWindowNotFound, u"The window %1 is not open."},
    {kErrNotAListField, u"%1 is not a list field."},
    {kErrMissingFieldArgument, u"Argument %1!d! is not of a kind this function takes."},
    {kErrNotATable, u"%1 is not a table."},
    {kErrNotARepeater, u"%1 (%2) is not a repeater."},
    {kErrNoRepeaterColumn, u"%1 (%2) is neither a column nor a field of a repeater."},
    {kErrMoveNotARepeater, u"%1 is not a repeater: its rows cannot be moved here."},
    {kErrRecordOverrun, u"A description record was read over its end (%1!d! bytes read, %2!d! expected)."},
    {kErrUnknownControlKind, u"The control type %1!d! is unknown or cannot be created."},
    {kErrInvalidDescription, u"The description is damaged or of another kind (%1!d!)."},
    {kErrDescriptionTooOld, u"The description of module %1 (%2!d!) is too old to be read by this version."},
    {kErrNoSuchRow, u"The row %1!d! of %2 does not exist: it has %3!d! rows."},
    {kErrOperationNotSupported, u"The operation is not supported by the object %1."},
    {kErrPropertyNotImplemented, u"The property %1 is not available for the object %2 (%3)."},
    {kErrTableRowText, u"The text of a row of the table %1 cannot be changed this way."},
    {kErrDescriptionNotLoaded, u"The description of the window %1 could not be loaded. %2"},
    {kErrValueWriteNotImplemented, u"The value of the object %1 (%2) cannot be written."},
    {kErrValueReadNotImplemented, u"The value of the object %1 (%2) cannot be read."},
    {kErrFieldRefused, u"The field %1 (%2) was refused: %3"},
    {kErrUnknownColumn, u"%1 is not a column of the table %2."},
    {kErrBrowsingSortColumns, u"The table %1 browses a data file: it sorts on one column only."},
    {kErrSortArgumentNotText, u"The sort argument %1!d! is not a text."},
    {kErrNoCurrentWindow, u"No window is current: the code does not run in a window."},
    {kErrNotATableColumn, u"%1 is not a column of a table (%2)."},
    {kErrTimerNotCreated, u"The timer could not be created: %1"},
    {kErrNoSuchEventTarget, u"%1 names no field, window or group for an event."},
    {kErrBadWaitPolicy, u"The wait mode %1!d! is not valid."},
    {kErrBrowsingList, u"This operation is not allowed on %1 (%2), which browses a data file."},
    {kErrNotAnImageField, u"%1 (%2) does not show an image: its picture cannot be saved or tinted."},
    {kErrBadDisplayOption, u"The display option %1 is not valid."},
    {kErrNotALinkedList, u"%1 (%2) is not linked to a data file."},
    {kErrMissingArgument, u"%1!d! arguments were given: argument %2!d! is missing."},
    {kErrArgumentOutOfRange, u"The argument %1!d! (%2!d!) is out of range: from %3!d! to %4!d!."},
    {kErrInvalidWindowState, u"The window state %1!d! is not valid."},
    {kErrEmptyList, u"The row %1!d! was asked of %2, which is empty."},
    {kErrNotAFieldObject, u"%1 is not a field of the window (%2)."},
    {kErrBadAlignment, u"The alignment %3!d! of the column %2 of the table %1 is not valid."},
    {kErrPropertyReadOnly, u"The property %1 is read-only."},
    {kErrBadBindingText, u"The binding %1 is not valid: a file, a point and an item are expected."},
    {kErrMandatoryField, u"The field %1 must be filled in."},
    {kErrOutOfRange, u"The value must lie between %1 and %2."},
    {kErrDescriptionTooNew, u"The description of module %1 (%2!d!) was written by a newer version."},
    {kErrBelowMinimum, u"The value must be at least %1."},
    {kErrAboveMaximum, u"The value must be at most %1."},
    {kErrThirdStateInUse, u"The option %1 shows its third state, which therefore cannot be switched off."},
    {kErrNullNotAllowed, u"The option %1 has no third state: -1 is not one of its values."},
    {kErrTreePathExpected, u"The path of a node is expected, or 0 for the whole tree."},
    {kErrBadNodeImage, u"A node's image is given by its name, by 0 (none) or by 7 (the default image)."},
    {kErrBadModifiedImage, u"A node's new image is given by its name, by 0 (unchanged) or by 7 (the default image)."},
    {kErrDotInMenuName, u"The name %1 of a menu option cannot hold a dot."},
    {kErrNoSourceNode, u"The node to copy is not given."},
    {kErrNodePathNotFound, u"No node of the tree view has the path %1."},
    {kErrMoveIntoOwnBranch, u"A row cannot be moved into its own branch."},
    {kErrNodeTextInUse, u"The destination already has a node named %1."},
    {kErrNotATreeView, u"%1 is not a tree view."},
    {kErrBadMaskExpression, u"The regular expression %1 of the input mask is empty or not valid."},
    {kErrBadSelectedRank, u"%1!d! is not the rank of a selected row: %2!d! rows are selected."},
    {kErrElementNotReset, u"%1 (%2) is not a field that holds other fields: it cannot be reset."},
    {kErrBadInputKind, u"The input kind %2!d! of the field %1 is not valid."},
    {kErrNoDeviceSearch, u"The device offers no search of its devices."},
    {kErrTooManyRows, u"The list shows no more than %1 rows: the rows after them are not shown."},
    {kErrUnsupportedInput, u"The input box needs a variable of a simple type to fill."},
    {kErrTimerOtherThread, u"A timer of this procedure cannot run on another thread."},
    {kErrDisplayNesting, u"The displays of a list nest too deeply (%1)."},
    {kErrWindowIncludesItself, u"The window %1 would show itself: an internal window cannot show a window it lies in."},
    {kErrChangeUnderWay, u"The source window of %1 is already being changed."},
    {kErrEmptySourceName, u"No source window is given to %1."},
    {kErrNotATree, u"%1 is not a hierarchical table."},
    {kErrTreeRowNotFound, u"The row or the path given does not exist in %1."},
    {kErrInsertInsideBranch, u"A row can only be inserted before a row of the top level."},
    {kErrNotADayOfCalendar, u"%1 is not a date: no day of the calendar answers it."},
    {kErrNotADateLimit, u"%1 is not a date: the limit of the calendar is unchanged."},
    {kErrMenuNameInUse, u"The menu %2 already has an option named %1."},
    {kErrItemNotInMenu, u"The option %1 is not in the menu %2."},
    {kErrNotAMenuItem, u"%1 (%2) is not a menu option."},
    {kErrBadMenuPosition, u"The position %1!d! is not valid in a menu of %2!d! options."},
    {kErrMenuItemWithoutParent, u"The option %1 belongs to no menu."},
    {kErrVariableNotIterable, u"The variable %1 shown by %2 has no elements to walk."},
    {kErrNotACalendar, u"%1: %2 (%3) is not a %4."},
    {kErrBadSpecialDay, u"The special day %1 must have 2 or 4 to 8 characters."},
    {kErrNoSavedState, u"The table %1 keeps no saved position and selection."},
    {kErrNoMemberRows, u"The variable %1 shown by %2 has no rows of members."},
    {kErrNoBrowseProcedure, u"The list %1 is browsed by its procedures but has no code for its first-record event."},
    {kErrInvalidCodePage, u"The code page %1!d! of the character set %2!d! is not available."},
    {kErrStorageFormatNotAvailable, u"Only date, time and duration fields have a storage format."},
    {kErrEditStateRefused, u"The field %1 cannot take this state."},
    {kErrBadItemBreadth, u"The size given as argument %1!d! must be at least 1."},
    {kErrInvalidTreeRow, u"The row %1!d! is not valid."},
    {kErrInvalidDescriptionBuffer, u"The value is not a description of a field of this kind."},
    {kErrNotACombo, u"%1 is not a combo box."},
    {kErrRowArgumentNotInteger, u"The row argument %1!d! is not an integer."},
    {kErrNotAValueList, u"%1 is not a list that keeps a value for each row."},
    {kErrNotAListBox, u"%1 (%2) is not a list box."},
    {kErrNoSelectedRow, u"No row of %1 is selected."},
    {kErrBadMoveMode, u"The move mode given as argument %1!d! is not valid."},
    {kErrMultipleSelectionRow, u"%1 allows several selected rows: give the row to move."},
    {kErrNoCaptureEngine, u"The camera's capture engine is not available."},
    {kErrRecordingNotStarted, u"The video recording could not be started.%1"},
    {kErrPhotoNotTaken, u"The photo could not be taken into %1."},
    {kErrRecordingInProgress, u"The camera is recording a video."},
    {kErrPreviewNotStopped, u"The camera's preview could not be stopped."},
    {kErrPreviewNotStarted, u"The camera's preview could not be started."},
    {kErrBadPhotoFormat, u"The photo format %1!d! is not valid."},
    {kErrPhotoNotConverted, u"The photo could not be converted into %1."},
    {kErrNotACamera, u"%1 (%2) is not a camera field."},
    {kErrBadSize, u"The width and the height must be at least 1."},
    {kErrHardwareKeyRefused, u"The hardware key could not be registered (%1!d!)."},
    {kErrNoVoiceRecorder, u"The voice recorder of the device is not available: %1 cannot be loaded."},
    {kErrRecorderNotCreated, u"The voice recorder could not be created (%1!d!)."},
    {kErrNoMediaName, u"No media is open."},
    {kErrNoDateCalendar, u"%1 is not a date field: it has no calendar to open."},
    {kMessageCalendarToday, u"Today"},
    {kMessageCalendarKind, u"calendar"},
    {kMessageSizeUnits, u"byte(s);KB;MB;GB;TB"},
    {kMessageRelativeDates,
     u"RAA years ago\n"
     u"a year ago\n"
     u"RMM months ago\n"
     u"a month ago\n"
     u"RWW weeks ago\n"
     u"a week ago\n"
     u"RJJ days ago\n"
     u"yesterday\n"
     u"RHH hour(s) ago\n"
     u"Rmm minute(s) ago\n"
     u"RSS second(s) ago\n"
     u"now\n"
     u"in RSS second(s)\n"
     u"in Rmm minute(s)\n"
     u"in RHH hour(s)\n"
     u"tomorrow\n"
     u"in RJJ days\n"
     u"in a week\n"
     u"in RWW weeks\n"
     u"in a month\n"
     u"in RMM months\n"
     u"in a year\n"
     u"in RAA years\n"
     u"today"},
    {28192, u"January"},
    {28193, u"February"},
    {28194, u"March"},
    {28195, u"April"},
    {28196, u"May"},
    {28197, u"June"},
    {28198, u"July"},
    {28199, u"August"},
    {28200, u"September"},
    {28201, u"October"},
    {28202, u"November"},
    {28203, u"December"},
    {28204, u"Monday"},
    {28205, u"Tuesday"},
    {28206, u"Wednesday"},
    {28207, u"Thursday"},
    {28208, u"Friday"},
    {28209, u"Saturday"},
    {28210, u"Sunday"},
    {kMessageEditUndo, u"Undo"},
    {kMessageEditCut, u"Cut"},
    {kMessageEditCopy, u"Copy"},
    {kMessageEditPaste, u"Paste"},
    {kMessageEditDelete, u"Delete"},
    {kMessageEditSelectAll, u"Select all"},
};

}  // namespace

const CMessageTable& ControlsMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpControlsMessage(MessageLookup* request) noexcept { return ControlsMessageTable().Search(request); }
