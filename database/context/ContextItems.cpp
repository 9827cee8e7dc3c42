// The item values of a file's current record, read and written by item
// number through the context's frame, and the bindings of items by name
// that the language reaches them by.
#include "database/context/DatabaseContext.h"

#include <new>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/context/ItemBinding.h"
#include "database/context/RecordCall.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/SourceItem.h"

namespace {

// The item of the number (from 1) in the source's description.
const CItemDescription& ItemOfNumber(const CDataSource& source, int32_t number) {
  const auto* file = dynamic_cast<const CFileDataSource*>(&source);
  const CItemDescription* item = file && number >= 1 ? file->pGetItemDescriptionAt(uint32_t(number - 1)) : nullptr;
  if (!item) {
    const std::string digits = std::to_string(number);
    const std::u16string text(digits.begin(), digits.end());
    throw _CXErrorModule7(kErrItemDisabled, text.c_str(), source.LogicalName().c_str());
  }
  return *item;
}

// A name that is no known name of the core.
constexpr int32_t kErrNotAKnownName = 72123;

// The causes nGetItem answers 1 for: the file or the item does not exist.
bool bIsAbsence(int32_t code) noexcept {
  return code == kErrNoDescription || code == kErrFileNotInAnalysis || code == kErrItemDisabled ||
         code == kErrNotAKnownName;
}

}  // namespace

// The calls on a file's record buffer: the file's data source becomes
// current and the work runs on a view of its current record; for the item
// calls the locator first finds the item in the description.
template <class Work>
bool CDatabaseContext::bRecordViewCall(const std::u16string& name, Work&& work) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    m_core.SetCurrentDataSource(opened);
    CFileDataSource& source = FileSource(opened);
    CRecordView view;
    BindCurrentRecord(view, source);
    return work(source, view);
  });
}

template <class Locate, class Work>
bool CDatabaseContext::bItemCall(const std::u16string& name, Locate&& locate, Work&& work) {
  return bRecordViewCall(name, [&](const CDataSource& source, CRecordView& view) {
    return work(source, locate(source), view);
  });
}

namespace {

// The data source's own object of the item.
CSourceItem& SourceItemOf(const CDataSource& source, const CItemDescription& item) {
  const auto* file = dynamic_cast<const CFileDataSource*>(&source);
  CSourceItem* found = file ? file->pGetSourceItem(item) : nullptr;
  if (!found) throw _CXErrorModule7(kErrItemDisabled, item.Name().c_str(), source.LogicalName().c_str());
  return *found;
}

// An item call that failed raises what its item reported.
bool bRaiseUnless(bool done, const CXError& error) {
  if (done) return true;
  _CXErrorModule7 raised;
  raised.Error().CopyFrom(error);
  throw raised;
}

// The read and the write of one element of an item: by number the item
// gives and takes typed values, by name (the language's bindings) it hands
// its bytes to the language value and takes the value from it.
auto Reader(CTypedValue* out, int32_t element) {
  return [=](const CDataSource& source, const CItemDescription& item, CRecordView&) {
    CXError error;
    return bRaiseUnless(SourceItemOf(source, item).bGetValue(*out, element, &error), error);
  };
}
auto Writer(const CTypedValue& value, int32_t element) {
  return [&value, element](const CDataSource& source, const CItemDescription& item, CRecordView&) {
    CXError error;
    return bRaiseUnless(SourceItemOf(source, item).bSetValue(value, element, &error), error);
  };
}
auto NamedReader(CTypedValue* out, int32_t element) {
  return [=](const CDataSource& source, const CItemDescription& item, CRecordView&) {
    CXError error;
    CLanguageValue into(*out);
    return bRaiseUnless(SourceItemOf(source, item).bGetValueTo(into, element, &error), error);
  };
}
auto NamedWriter(const CTypedValue& value, int32_t element) {
  return [&value, element](const CDataSource& source, const CItemDescription& item, CRecordView&) {
    CXError error;
    CTypedValue own(value);
    CLanguageValue from(own);
    return bRaiseUnless(SourceItemOf(source, item).bSetValueFrom(&from, element, &error), error);
  };
}
auto ByNumber(int32_t number) {
  return [=](const CDataSource& source) -> const CItemDescription& { return ItemOfNumber(source, number); };
}
auto ByName(const std::u16string& name) {
  return [&name](const CDataSource& source) -> const CItemDescription& {
    // A binding names its item: an empty name is no item.
    const auto* file = dynamic_cast<const CFileDataSource*>(&source);
    if (!file || name.empty()) throw _CXErrorModule7(kErrItemDisabled, name.c_str(), source.LogicalName().c_str());
    return *file->pFindItemWithValue(name).pGetDescription();
  };
}

}  // namespace

bool CDatabaseContext::GetItemValue(CTypedValue* out, const std::u16string& name, int32_t item, int32_t element,
                                    const std::u16string&) {
  return bItemCall(name, ByNumber(item), Reader(out, element));
}

// An array read whole gives its elements' texts joined by the separator
// (a tab when it is empty).
bool CDatabaseContext::ReadItemByIndex(const std::u16string& file, int32_t item, int32_t index,
                                       const std::u16string& separator, CTypedValue* out) {
  if (!out) return false;
  return bRecordViewCall(file, [&](CFileDataSource& source, CRecordView&) {
    source.nGetItemArrayValue(item, index, separator, out);
    return true;
  });
}

bool CDatabaseContext::GetRecordValue(CTypedValue* out, const std::u16string& name,
                                      const std::u16string& itemSeparator, const std::u16string& elementSeparator,
                                      uint32_t flags) {
  if (pGetExecContext()) flags |= 1;
  const bool done = bRecordViewCall(name, [&](CFileDataSource& source, CRecordView&) {
    source.GetRecordAsText(out, itemSeparator, elementSeparator, flags);
    return true;
  });
  if (!done) out->SetString(u"");
  return done;
}

bool CDatabaseContext::CompareItemValue(int32_t* out, const std::u16string& name, const std::u16string& item,
                                        const CTypedValue& value, const CTypedValue& other) {
  if (out) *out = 0;
  return bRecordViewCall(name, [&](CFileDataSource& source, CRecordView&) {
    const CItemDescription& found = *source.pGetItemByNameOrNumber(item).pGetDescription();
    const int32_t order = source.nCompareItemValues(found, value, other);
    if (out) *out = order < 0 ? -1 : order > 0 ? 1 : 0;
    return true;
  });
}

bool CDatabaseContext::SetItemValue(const std::u16string& name, int32_t item, int32_t element,
                                    const std::u16string&, const CTypedValue& value) {
  return bItemCall(name, ByNumber(item), Writer(value, element));
}

bool CDatabaseContext::GetNamedItemValue(CTypedValue* out, const std::u16string& file, const std::u16string& item,
                                         int32_t element) {
  return bItemCall(file, ByName(item), NamedReader(out, element));
}

bool CDatabaseContext::BuildKeyValue(CTypedValue* out, const std::u16string& file, const std::u16string& key) {
  constexpr uint32_t kErrNotComposite = 71027;
  const auto build = [out](const CDataSource& source, const CItemDescription& item, CRecordView& view) {
    if (!item.bIsComposite()) throw _CXErrorModule7(kErrNotComposite, item.Name().c_str(), source.LogicalName().c_str());
    return NamedReader(out, -1)(source, item, view);
  };
  if (bItemCall(file, ByName(key), build)) return true;
  out->SetString(u"");
  return false;
}

bool CDatabaseContext::BuildKeyValueOfValues(CTypedValue* out, const std::u16string& file,
                                             const std::u16string& key, const std::vector<CTypedValue>& values) {
  const bool built = bRecordCall(file, kNeedRead, [&](CFileDataSource& source) {
    const std::vector<uint8_t> bytes = source.BuildKeyValueByName(key, values);
    out->SetType(kTypeBuffer);
    if (IsFailure(out->nSetContent(bytes.data(), uint32_t(bytes.size())))) throw std::bad_alloc();
    return true;
  }, kKeepsBuffer);
  if (!built) out->SetString(u"");
  return built;
}

bool CDatabaseContext::SetNamedItemValue(const std::u16string& file, const std::u16string& item, int32_t element,
                                         const CTypedValue& value) {
  return bItemCall(file, ByName(item), NamedWriter(value, element));
}

bool CDatabaseContext::GetNamedItemProperty(CTypedValue* out, const std::u16string& file, const std::u16string& item,
                                            int32_t element, int32_t property) {
  return out && bItemCall(file, ByName(item), [&](const CDataSource& source, const CItemDescription& found, CRecordView&) {
    CXError error;
    return bRaiseUnless(SourceItemOf(source, found).bGetProperty(property, *out, element, &error), error);
  });
}

bool CDatabaseContext::SetNamedItemProperty(const std::u16string& file, const std::u16string& item, int32_t element,
                                            int32_t property, const CTypedValue& value) {
  return bItemCall(file, ByName(item), [&](const CDataSource& source, const CItemDescription& found, CRecordView&) {
    CXError error;
    return bRaiseUnless(SourceItemOf(source, found).bSetProperty(property, value, element, &error), error);
  });
}

bool CDatabaseContext::ResetRecord(const std::u16string& name, const std::u16string* item) {
  return bRecordViewCall(name, [&](const CDataSource& source, CRecordView& view) {
    if (item && !item->empty() && *item != u"*") {
      // One item, named or numbered as every item operation finds it.
      const auto& file = dynamic_cast<const CFileDataSource&>(source);
      view.ResetItem(*file.pGetItemByNameOrNumber(*item).pGetDescription());
      return true;
    }
    view.ResetItems(nullptr);
    // Every item emptied: the buffer holds a record not in the file yet.
    if (!item || *item == u"*") m_newRecords.insert(&source);
    return true;
  });
}

bool CDatabaseContext::bIsItemOfFile(const std::u16string& file, const std::u16string& item) noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  return m_core.bIsItemOfFile(file, item);
}

int32_t CDatabaseContext::nClassifyName(const std::u16string& name) noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  try {
    return m_core.nClassifyName(name);
  } catch (...) {
    return -1;
  }
}

uint32_t CDatabaseContext::nGetItem(const std::u16string& file, const std::u16string& item, IDatabaseItemFace** out) {
  if (out) *out = nullptr;
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  int32_t cause = 0;
  IDatabaseItemFace* binding = nullptr;
  const bool done = bRunFramed(call, [&] {
    try {
      CDataSource* source = pGetOperationSource(file, kNeedRead, false, u"");
      const CItemDescription& found = ByName(item)(*source);
      binding = pNewItemBinding(*this, source->LogicalName(), found.Name(), found.nValueType());
      return true;
    } catch (const _CXErrorModule7& error) {
      cause = error.Error().nCode;
      throw;
    }
  });
  if (done && binding) {
    if (out) *out = binding;
    else binding->pOperations->Release(binding);
    return 0;
  }
  return bIsAbsence(cause) ? 1 : 2;
}
