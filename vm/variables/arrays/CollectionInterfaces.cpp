#include "vm/variables/arrays/CollectionInterfaces.h"

#include <vector>

#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySort.h"
#include "vm/variables/assocarrays/AssociativeCriteria.h"
#include "vm/types/variablemodel/VariableErrors.h"

uint32_t nSortArrayByMembers(CArray& array, const SSortRequest& request, CExecContext* pContext,
                             CXError* pError) noexcept {
  const PFN_ParseMemberCriteria pfnParse = pMemberCriteriaParser();
  if (!pfnParse) return kCollectionNotSupported;
  if (array.nDimensions() != 1) {
    SetVmError(pError, kErrArrayNeedsOneDimension);
    return kCollectionFailed;
  }
  std::vector<SCriterion> fields;
  std::vector<SSortCriterion> criteria;
  if (!ParseCriteria(request.pszText ? request.pszText : u"", &fields)) {
    SetVmError(pError, kErrArrayNoMemory);
    return kCollectionFailed;
  }
  switch (pfnParse(pContext, array.ElementType(), fields, &criteria, request.nOptions, pError)) {
    case kCriteriaParseFailed: return kCollectionFailed;
    case kCriteriaGiven: break;
    default: return kCollectionNotSupported;  // a named procedure: no call of it exists here
  }
  return bSortByCriteria(array, std::move(criteria), request.nOptions, true, pContext, pError) ? kCollectionDone
                                                                                              : kCollectionFailed;
}

// Default bodies: the slot is not available for the collection (counts -1,
// checks 0, objects none).
int32_t ICollectionInfo::nCheck(CXError*) noexcept { return 0; }
int32_t ICollectionInfo::nCount() noexcept { return -1; }
uint32_t ICollectionInfo::nSeek(CStackEntry*, uint32_t, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionInfo::nFind(const CStackEntry&, int32_t, int32_t, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionInfo::nAssignList(const CStackEntry&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionInfo::nSumColumn(int32_t, CStackEntry*, int32_t*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionInfo::nSumMember(const char16_t*, CStackEntry*, int32_t*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionInfo::nSeekWithProcedure(const SProcedureSeek&, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }

int32_t IArrayFunctions::nCheck(CXError*) noexcept { return 0; }
uint32_t IArrayFunctions::nDeleteAll(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByColumn(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByKey(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByCriteria(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortSlot6(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByMembers(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortWithProcedure(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByColumnUnique(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByCriteriaUnique(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortSlot11(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortByMembersUnique(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nSortWithProcedureUnique(const SSortRequest&, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayFunctions::nShuffle(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }

uint32_t IBulkInsert::nAppend(const CStackEntry&, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IBulkInsert::nInsert(const CStackEntry&, int32_t, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }

const CValueType* IElementReader::pElementType() noexcept { return nullptr; }
int32_t IElementReader::nCount() noexcept { return -1; }
IElement* IElementReader::pElementAt(int32_t, CExecContext*, CXError*) noexcept { return nullptr; }

uint32_t IArrayEditor::nAdd(CStackEntry*, IElement**, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nAddValue(const CStackEntry&, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nInsert(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nInsertValue(const CStackEntry&, int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nDelete(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nDeleteAll(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nSwapOrMove(int32_t, int32_t, uint32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayEditor::nFillFrom(void*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }

uint32_t IArrayRowEditor::nAddRow(CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nAddRowValues(const CStackEntry*, uint32_t, CStackEntry*, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nAddColumn(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nAddColumnValues(const CStackEntry*, uint32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nInsertRow(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nInsertRowValues(const CStackEntry*, uint32_t, int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nInsertColumn(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nInsertColumnValues(const CStackEntry*, uint32_t, int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nDeleteRow(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nDeleteColumn(int32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nDeleteAll(CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nSwapOrMoveRows(int32_t, int32_t, uint32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }
uint32_t IArrayRowEditor::nSwapOrMoveColumns(int32_t, int32_t, uint32_t, CExecContext*, CXError*) noexcept { return kCollectionNotSupported; }

uint32_t ICollectionVisit::nWrite(void*, void*) noexcept { return kCollectionNotSupported; }
uint32_t ICollectionVisit::nRead(void*, void*) noexcept { return kCollectionNotSupported; }
