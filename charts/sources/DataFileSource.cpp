// Kind 2: an item of a data file of the database engine, read through the
// database context of the chart's execution context, record after record
// in the order of a key.
#include <new>

#include "charts/sources/SourceKinds.h"
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace charts {

namespace {

// Positions of the database context as the charts call them.
enum : uint32_t {
  kOpBeginAccess = 281,
  kOpEndAccess = 282,
  kOpItemReader = 260,
  kOpOpenByDescription = 620,
};
// Kinds of a name: a file, a view, a result to be opened first.
constexpr uintptr_t kNameFile = 0, kNameView = 9, kNameToOpen = 8;
constexpr uint32_t kReadFirstOptions = 0x4000, kReadNextOptions = 128;
constexpr uint32_t kPropertyDefaultKey = 98;
constexpr uint16_t kLabelKindTime = 25, kLabelKindDate = 24;
constexpr int32_t kMostRecords = 2000000;

uintptr_t Word(const void* pointer) noexcept { return reinterpret_cast<uintptr_t>(pointer); }

class DatabaseAccess {
 public:
  DatabaseAccess(IDatabaseContextFace* context, IExecContext* caller) noexcept : m_context(context) {
    Run(kOpBeginAccess, Word(caller));
  }
  ~DatabaseAccess() { Run(kOpEndAccess); }
  uintptr_t Run(uint32_t position, uintptr_t a = 0, uintptr_t b = 0, uintptr_t c = 0, uintptr_t d = 0,
                uintptr_t e = 0, uintptr_t f = 0) const noexcept {
    return m_context->pOperations[position](m_context, a, b, c, d, e, f);
  }

 private:
  IDatabaseContextFace* m_context;
};

}  // namespace

void CDataFileSource::SetTexts(const SourceDescription& description) {
  m_text1 = description.sText1;
  m_item = description.sText2;
  m_key = description.sText3;
}

CChartSource* CDataFileSource::pClone(CChartSeries* series) const noexcept { return pCloneOf(*this, series); }

bool CDataFileSource::bBind(const SourceDescription& description, int32_t* error) noexcept {
  try {
    if (description.bDescriptionOnly) {
      SetTexts(description);
      return !m_text1.empty();
    }
    ISourceHost* chart = description.pChart;
    auto* context = static_cast<IDatabaseContextFace*>(chart ? chart->pSourceDataAccess() : nullptr);
    if (!context) {
      *error = kErrSourceContext;
      return false;
    }
    DatabaseAccess access(context, chart->pSourceContext());
    if (description.sText1.empty()) {
      *error = kErrNoDataFile;
      return false;
    }
    if (description.sText2.empty()) {
      *error = kErrNoItem;
      return false;
    }
    const uintptr_t kind = access.Run(kOpClassifyName, Word(description.sText1.c_str()));
    if (kind == kNameToOpen) {
      const char16_t* query[2] = {description.sText1.c_str(), description.sText3.c_str()};
      access.Run(kOpOpenByDescription, 0, Word(query));
    } else if (kind != kNameFile && kind != kNameView) {
      *error = kErrNoDataFile;
      return false;
    }
    if (!access.Run(kOpIsItemOfFile, Word(description.sText1.c_str()), Word(description.sText2.c_str()))) {
      *error = kErrNoItem;
      return false;
    }
    m_text1 = description.sText1;
    m_item = description.sText2;
    m_key.clear();
    // A key that is no item of the file is dropped.
    if (!description.sText3.empty() &&
        access.Run(kOpIsItemOfFile, Word(description.sText1.c_str()), Word(description.sText3.c_str())))
      m_key = description.sText3;
  } catch (...) {
    *error = kErrSourceContext;
    return false;
  }
  return true;
}

bool CDataFileSource::bRead(ISourceHost* chart, int32_t) noexcept {
  IExecContext* caller = chart ? chart->pSourceContext() : nullptr;
  auto* context = static_cast<IDatabaseContextFace*>(chart ? chart->pSourceDataAccess() : nullptr);
  if (!caller || !context) return false;
  BeginRead();
  DatabaseAccess access(context, caller);
  const uintptr_t file = Word(m_text1.c_str());
  int32_t position = -1;
  const bool bSaved = access.Run(kOpSavePosition, Word(&position), file, 0) != 0;
  auto* item = reinterpret_cast<IDatabaseItemFace*>(access.Run(kOpItemReader, file, Word(m_item.c_str())));
  if (!item) {
    if (bSaved) access.Run(kOpRestorePosition, uintptr_t(position), 8);
    return false;
  }
  std::u16string key = m_key;
  if (key.empty()) {
    CTypedValue value;
    if (access.Run(kOpGetNameProperty, file, kPropertyDefaultKey, Word(&value), 0, 0, 0) &&
        value.nConvert(kTypeString, 0, nullptr) == 0) {
      const char16_t* text = nullptr;
      if (value.nGetTextW(&text) == 0 && text) key = text;
    }
  }
  const uint32_t storage = item->pOperations->nStorageKind(item);
  const uint16_t labelKind = storage == kItemStorageTime ? kLabelKindTime : storage == kItemStorageDate ? kLabelKindDate : 0;
  bool bRecord = access.Run(kOpReadFirst, file, Word(key.c_str()), kReadFirstOptions) != 0;
  for (int32_t n = 0; bRecord && n < kMostRecords; ++n) {
    CTypedValue value;
    CTypedValue nullState;
    const bool bRead = item->pOperations->nRead(item, &value, -1) != 0;
    int32_t isNull = 0;
    if (item->pOperations->nReadProperty(item, &nullState, -1, kItemPropertyNull)) nullState.nGetInt32(&isNull);
    const bool bNull = !bRead || isNull != 0 || (value.nType() & kTypeMarkerBits) != 0;
    Append(bNull ? nullptr : &value, labelKind);
    bRecord = access.Run(kOpReadNext, file, 0, kReadNextOptions) != 0;
  }
  item->pOperations->Release(item);
  if (bSaved) access.Run(kOpRestorePosition, uintptr_t(position), 8);
  return true;
}

}  // namespace charts
