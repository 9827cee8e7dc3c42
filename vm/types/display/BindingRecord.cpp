#include "vm/types/display/BindingRecord.h"

void SetBindingRecord(SBindingRecord& record, IBindingTarget* target, void* owner, int32_t number,
                      IBoundProcedure* procedure) noexcept {
  if (record.pTarget) record.pTarget->Rebound(target, owner, number);
  if (procedure) procedure->AddRef();
  IBoundProcedure* previous = record.pProcedure;
  record.pTarget = target;
  record.pOwner = owner;
  record.nNumber = number;
  record.pProcedure = procedure;
  record.nCachedAnswer = 0;
  if (procedure && !procedure->bIsDirect()) {
    if (IProcedureCode* code = procedure->pCode()) {
      record.nCachedAnswer = code->nBindingAnswer();
      code->Release();
    }
  }
  if (previous) previous->Release();
}

void ClearBindingRecord(SBindingRecord& record) noexcept {
  if (record.pProcedure) record.pProcedure->Release();
  record = SBindingRecord{};
}
