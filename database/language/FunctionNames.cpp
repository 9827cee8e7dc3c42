/*
 * Packs the names of the functions and language types into one byte block, built on the first
 * request and kept for the rest of the run. The block is filled strictly by position: one number
 * for each function slot, named or not, then one for each type. A name is therefore found by
 * counting, and the order of the entries matters as much as their text. A build that throws leaves
 * an empty block, so callers have to accept a size of zero.
 */
#include "database/language/FunctionNames.h"

#include <iterator>
#include <vector>

#include "common/component/NamesBlockWriter.h"
#include "database/language/FunctionRows.h"
#include "database/language/LanguageTypes.h"

namespace {

// By number, the element + 1.
constexpr CNumberedName kNames[] = {
    {1, u"dbAdd"}, {2, u"dbChangeFolder"}, {3, u"dbCreate"}, {4, u"dbWrite"}, {5, u"dbClose"}, {6, u"dbRead"},
    {7, u"dbReadLast"}, {8, u"dbGoLast"}, {9, u"dbReadPrevious"}, {10, u"dbGoPrevious"}, {11, u"dbReadFirst"},
    {12, u"dbGoFirst"}, {13, u"dbSearchFirst"}, {14, u"dbSeekFirst"}, {15, u"dbReadNext"}, {16, u"dbGoNext"},
    {17, u"dbModify"}, {18, u"dbOpen"}, {19, u"dbCrossOut"}, {20, u"dbSubstituteFolder"}, {21, u"dbChangeName"},
    {22, u"dbDelete"}, {23, u"dbLockFile"}, {24, u"dbUnlockFile"}, {25, u"dbUnlockRecord"}, {26, u"dbMode"},
    {27, u"dbMemoMode"}, {28, u"dbManageItem"}, {29, u"dbCreateIfMissing"}, {30, u"dbSavePosition"},
    {31, u"dbRestorePosition"}, {32, u"dbFilter"}, {33, u"dbActivateFilter"}, {34, u"dbDeactivateFilter"},
    {35, u"dbManageIntegrity"}, {36, u"dbIntegrityError"}, {37, u"dbChangeKey"}, {38, u"dbReadForward"},
    {39, u"dbReadBackward"}, {40, u"dbSetPosition"}, {41, u"dbAlias"}, {42, u"dbCopyRecord"},
    {43, u"dbCloseAnalysis"}, {44, u"dbListFiles"}, {45, u"dbListItems"}, {46, u"dbListKeys"}, {47, u"dbDestroyView"},
    {48, u"dbReset"}, {51, u"dbFound"}, {52, u"dbOut"}, {53, u"dbSearchLast"}, {54, u"dbSeekLast"},
    {55, u"dbLockRecord"}, {56, u"dbExecuteQuery"}, {57, u"dbExecuteQueryWithParameters"}, {58, u"dbFreePosition"}, {59, u"dbRecordCount"},
    {60, u"dbInactiveCount"}, {61, u"dbRecordNumber"}, {62, u"dbGetPosition"}, {63, u"dbComputeStatistics"},
    {64, u"dbCountDuplicates"}, {65, u"dbKeyCount"}, {66, u"dbPassword"}, {67, u"dbOpenAnalysis"},
    {68, u"dbAttachMemo"}, {69, u"dbExtractMemo"}, {70, u"dbActiveCount"}, {71, u"dbDeclare"},
    {73, u"dbDeclareExternal"}, {74, u"dbCancelDeclaration"}, {75, u"dbCountBetween"}, {76, u"dbFileExists"},
    {77, u"dbBuildKey"}, {78, u"dbLockError"}, {79, u"dbDuplicateError"}, {80, u"dbRecordState"},
    {81, u"dbCancelSearch"}, {82, u"dbVersion"}, {83, u"dbError"}, {84, u"dbErrorInfo"}, {86, u"dbOnError"},
    {87, u"dbCreateView"}, {88, u"dbViewOption"}, {89, u"dbManageFolders"}, {90, u"dbFreeCrossed"},
    {91, u"dbPasswordError"}, {93, u"dbReadItem"}, {94, u"dbItemValue"}, {95, u"dbRecordValue"}, {103, u"dbUpdate"},
    {104, u"dbItemSearch"}, {105, u"dbResetView"}, {106, u"dbViewValue"}, {107, u"dbManageLocks"},
    {108, u"dbContextText"}, {110, u"dbRefreshFileInfo"}, {119, u"dbSearchFromStart"}, {120, u"dbLockConflict"},
    {121, u"dbDuplicateKey"}, {122, u"dbSeekFromStart"}, {123, u"dbReadLocked"}, {124, u"dbReadWriteLocked"},
    {125, u"dbReadLastLocked"}, {126, u"dbReadLastWriteLocked"}, {127, u"dbReadFirstLocked"},
    {128, u"dbReadFirstWriteLocked"}, {129, u"dbReadPreviousWriteLocked"}, {130, u"dbReadNextWriteLocked"},
    {131, u"dbReadNextLocked"}, {132, u"dbReadPreviousLocked"}, {133, u"dbNumberedView"}, {135, u"dbDescribeTrigger"},
    {137, u"dbRemoteAccess"}, {138, u"dbFreeTransactionLocks"}, {139, u"dbFlushMode"}, {140, u"dbStartTransaction"},
    {141, u"dbEndTransaction"}, {142, u"dbCancelTransaction"}, {144, u"dbLockOnRead"}, {145, u"dbEndLockOnRead"},
    {146, u"dbWriteMode"}, {147, u"dbItemDescription"}, {152, u"dbWriteSwitch"}, {153, u"dbPhysicalName"},
    {154, u"dbFileFolder"}, {155, u"dbSearchLocked"}, {156, u"dbSearchWriteLocked"}, {158, u"dbItemText"},
    {159, u"dbStructureCheck"}, {164, u"dbTrigger"}, {188, u"dbMergeViews"}, {190, u"dbCancelAlias"},
    {191, u"dbFileReserved"}, {194, u"dbEnableTrigger"}, {195, u"dbDisableTrigger"}, {196, u"dbDestroyTrigger"},
    {209, u"dbChangeConnection"}, {210, u"dbCloseConnection"}, {211, u"dbOpenConnection"},
    {213, u"dbDescribeConnection"}, {214, u"dbCopyToFile"}, {215, u"dbConnectionInfo"},
    {216, u"dbAccessProviders"}, {218, u"dbAnalysisFiles"},
    {219, u"dbFileRule"}, {220, u"dbServerTransactionState"}, {224, u"dbManageLocksOn"}, {225, u"dbManageLocksOff"},
    {237, u"dbStartConnection"}, {238, u"dbEndConnection"}, {242, u"dbStatisticsDate"}, {243, u"dbStatisticsTime"},
    {246, u"dbComposeKey"}, {360, u"dbSetRemoteAccess"}, {372, u"dbAppend"},
};

// The type names after the functions', French in column 0 and English in
// column 1 (column 2 reads the English one).
struct STypeName {
  std::u16string_view french, english;
};
// The array takes its length from kDatabaseTypeCount, so a row too many does not compile, while a
// missing row would leave two empty names in its place.
constexpr STypeName kTypeNames[kDatabaseTypeCount] = {
    {u"Enregistrement", u"Record"},
    {u"RubriqueEnregistrement", u"RecordItem"},
};

// Walks the numbers and kNames side by side, like a merge of two sorted lists. The function is
// noexcept, so anything thrown while the block grows has to be caught here, or the program would
// end.
std::vector<uint8_t> SealedNames() noexcept {
  try {
    CNamesBlockWriter writer(kDatabaseNameCount);
    const CNumberedName* next = std::begin(kNames);
    // Numbers start at 1 because a function's number is its element + 1: element 4 is number 5,
    // dbClose. The last function number is 396, so the first type name comes at the 397th step.
    for (uint32_t number = 1; number <= kDatabaseFunctionCount; ++number) {
      writer.NextNumber();
      // A number without a name still had its step above, which keeps later names in place. After
      // 48, next stands on 51: 49 and 50 pass without a name, then 51 matches and next moves on.
      // This needs kNames in strictly ascending order; an entry out of order or repeated would
      // never match, and every name after it would be dropped too.
      if (next == std::end(kNames) || next->number != number) continue;
      for (uint8_t column = 0; column < 3; ++column) writer.AddName(column, next->name);
      ++next;
    }
    // The types continue the same numbering, so this loop has to run after the functions' loop has
    // stepped through its whole range, including the unnamed numbers at its end.
    for (const STypeName& type : kTypeNames) {
      writer.NextNumber();
      writer.AddName(0, type.french);
      writer.AddName(1, type.english);
    }
    return writer.Sealed();
  } catch (...) {
    // Names added before the failure are thrown away with the writer: the result is either the
    // whole block or nothing.
    return {};
  }
}

}  // namespace

std::span<const uint8_t> DatabaseNamesBlock() noexcept {
  // The static vector owns the bytes the span points to, so the span stays valid after the return.
  // An empty result is kept as well: a build that failed is not tried again.
  static const std::vector<uint8_t> sealed = SealedNames();
  return sealed;
}
