// The context's operations on the language's record variables: a variable
// loaded from or stored into a file's current record, records copied
// between variables and files by item lists, the items of a variable
// reset, its text, and a record added from it.
#include "database/context/DatabaseContext.h"

#include "common/values/CTypedValue.h"
#include "database/context/ContextOptions.h"
#include "database/records/ItemNullProperties.h"
#include "database/context/RecordCall.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordView.h"

namespace {

// The copies take the reset and the automatic identifiers; 0x1000 is
// ignored.
constexpr uint32_t kCopyIgnored = 0x1000;
constexpr uint32_t kCopyTaken = kCopyResetFirst | kCopyAutoIds;

uint32_t CheckedCopyOptions(uint32_t options) { return CheckedOptions(options & ~kCopyIgnored, kCopyTaken, 31); }

// The record of a lookup, given back on every path.
struct SLookedUpRecord {
  CRecordObject* record;
  ~SLookedUpRecord() {
    if (record) record->Release();
  }
};

}  // namespace

CFileDescription* CDatabaseContext::pGetRecordDescription(const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  CFileDescription* description = m_core.pGetDescriptionOfName(name, nullptr);
  if (!description) RaiseCoreError(kErrNoDescription, 17, name.c_str());
  return description;
}

CFileDataSource& CDatabaseContext::VariableSource(const std::u16string& name, int32_t need) {
  return FileSource(pGetOperationSource(name, need, false, u""));
}

bool CDatabaseContext::bTransferVariable(const std::u16string& name, IRecordLookup* lookup, CXError* error,
                                         bool store) noexcept {
  SLookedUpRecord found{lookup ? lookup->pFindRecordObject(name) : nullptr};
  if (!found.record) return false;
  try {
    std::lock_guard<std::recursive_mutex> lock(m_csCall);
    CFileDataSource& source = VariableSource(name, kNeedNoCheck);
    if (store) found.record->StoreIntoRecord(source, this);
    else if (found.record->nFlags() & kRecordBoundByName) found.record->AssignFromDataSourceChecked(source, this);
    else found.record->AssignFromDataSource(source);
    return true;
  } catch (...) {
    ReportRecordFailure(error, 3, store ? 150 : 149);
    return false;
  }
}

bool CDatabaseContext::bAssignVariableFromSource(const std::u16string& name, IRecordLookup* lookup,
                                                 CXError* error) noexcept {
  return bTransferVariable(name, lookup, error, false);
}

bool CDatabaseContext::bStoreVariableIntoSource(const std::u16string& name, IRecordLookup* lookup,
                                                CXError* error) noexcept {
  return bTransferVariable(name, lookup, error, true);
}

bool CDatabaseContext::CopyRecordBetweenSources(CRecordObject& destination, CRecordObject& source,
                                                const std::u16string* destinationList,
                                                const std::u16string* sourceList, uint32_t options) {
  FramedCall call;
  call.fileName = destination.FileName();
  return bRunFramed(call, [&] {
    const uint32_t checked = CheckedCopyOptions(options);
    CRecordView to, from;
    destination.BindView(to, this);
    source.BindView(from, this);
    CopyRecordItems(to, from, destinationList, sourceList, checked, destination.FileName(), source.FileName());
    return true;
  });
}

bool CDatabaseContext::CopyVariableIntoFileRecord(CRecordObject& record, const std::u16string& name,
                                                  const std::u16string* destinationList,
                                                  const std::u16string* sourceList, uint32_t options) {
  return bCopyWithFileRecord(record, name, destinationList, sourceList, options, true);
}

bool CDatabaseContext::CopyFileRecordIntoVariable(CRecordObject& record, const std::u16string& name,
                                                  const std::u16string* destinationList,
                                                  const std::u16string* sourceList, uint32_t options) {
  return bCopyWithFileRecord(record, name, destinationList, sourceList, options, false);
}

bool CDatabaseContext::bCopyWithFileRecord(CRecordObject& record, const std::u16string& name,
                                           const std::u16string* destinationList, const std::u16string* sourceList,
                                           uint32_t options, bool intoFile) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t checked = CheckedCopyOptions(options);
    CFileDataSource& file = VariableSource(name, kNeedNoCheck);
    CRecordView fileView, variableView;
    BindCurrentRecord(fileView, file);
    record.BindView(variableView, this);
    if (intoFile)
      CopyRecordItems(fileView, variableView, destinationList, sourceList, checked, file.LogicalName(),
                      record.FileName());
    else
      CopyRecordItems(variableView, fileView, destinationList, sourceList, checked, record.FileName(),
                      file.LogicalName());
    return true;
  });
}

bool CDatabaseContext::ResetItemsOfVariable(CRecordObject& record, const std::u16string* items) {
  FramedCall call;
  call.fileName = record.FileName();
  return bRunFramed(call, [&] {
    if (record.pGetDescription() || record.bMayLoadDescription()) record.ResetItems(items, this);
    return true;
  });
}

bool CDatabaseContext::ResetItemsOfSource(CRecordItemObject& item) {
  FramedCall call;
  return bRunFramed(call, [&] {
    item.Reset(this);
    return true;
  });
}

bool CDatabaseContext::GetRecordValueOfVariable(std::u16string* out, CRecordObject& record,
                                                const std::u16string& itemSeparator,
                                                const std::u16string& elementSeparator, uint32_t options) {
  if (out) out->clear();
  FramedCall call;
  call.fileName = record.FileName();
  return bRunFramed(call, [&] {
    const std::u16string text = record.ToText(options, this, itemSeparator, elementSeparator, nullptr);
    if (out) *out = text;
    return true;
  });
}

// Element -1 is the item itself, 1 to its dimension one of its elements.
template <class Work>
bool CDatabaseContext::bRecordItemCall(CRecordItemObject& item, int32_t element, Work&& work) {
  FramedCall call;
  if (CRecordObject* record = item.pRecord()) call.fileName = record->FileName();
  return bRunFramed(call, [&] {
    if (element < 0) {
      work(item);
      return true;
    }
    CRecordItemObject* chosen = item.pGetElement(element - 1);
    struct SGiveBack {
      CRecordItemObject* element;
      ~SGiveBack() { element->ReleaseExternal(); }
    } giveBack{chosen};
    work(*chosen);
    return true;
  });
}

bool CDatabaseContext::GetRecordItemValue(CTypedValue* out, CRecordItemObject& item, int32_t element) {
  return bRecordItemCall(item, element, [&](CRecordItemObject& target) { target.GetValue(out, this); });
}

bool CDatabaseContext::SetRecordItemValue(CRecordItemObject& item, int32_t element, const CTypedValue& value) {
  return bRecordItemCall(item, element, [&](CRecordItemObject& target) { target.SetValue(value, this); });
}

bool CDatabaseContext::GetRecordItemProperty(CTypedValue* out, CRecordItemObject& item, int32_t element, int32_t property) {
  return out && bRecordItemCall(item, element, [&](CRecordItemObject& target) {
    ReadNullProperty(property, target.Item(), target.bMayBeNull(this), !target.bIsNull(this), out);
  });
}

bool CDatabaseContext::SetRecordItemProperty(CRecordItemObject& item, int32_t element, int32_t property,
                                              const CTypedValue& value) {
  return bRecordItemCall(item, element, [&](CRecordItemObject& target) {
    target.SetNull(bNullAskedBy(property, target.Item(), value), this);
  });
}

bool CDatabaseContext::GetRecordItem(CRecordItemObject** out, CRecordObject& record, const std::u16string& name) {
  *out = nullptr;
  FramedCall call;
  call.fileName = record.FileName();
  return bRunFramed(call, [&] {
    *out = record.pGetItemByName(name, 0, this);
    return true;
  });
}
