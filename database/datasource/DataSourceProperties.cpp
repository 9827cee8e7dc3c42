// The property table and the data-source column: which accessor answers
// each property number for a data source. Most cells hand the property to
// the data source's own getter; the others answer from the source's names,
// its file's entry in the open analysis, its description, its number
// range, its current key and the bounds of its filter.
#include "database/datasource/DataSourceProperties.h"

#include <array>

#include "common/values/CTypedValue.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/FilterBounds.h"
#include "database/datasource/GuardedCall.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/PhysicalFile.h"

namespace {

using Getter = bool (CDataSource::*)(int32_t, CTypedValue*, CXError*);

CDataSource& Source(void* object) noexcept { return *static_cast<CDataSource*>(object); }

void SetWideText(CTypedValue* out, const std::u16string& text) noexcept {
  out->SetType(kTypeOwnWideText);
  out->nSetTextWZ(text.c_str());
}

void SetUInt32(CTypedValue* out, uint32_t value) noexcept {
  out->SetType(kTypeUInt32);
  out->nSetRaw(&value);
}

template <Getter Get>
bool Forward(void* object, int32_t selector, CTypedValue* out, CXError* error) {
  return (Source(object).*Get)(selector, out, error);
}

bool NotApplicable(void* object, int32_t, CTypedValue*, CXError* error) {
  return Source(object).bNotApplicable(error);
}

bool ReadOnly(void* object, int32_t, const CTypedValue&, CXError* error) {
  SetInternalError(error, kModuleDataSourceProperties, 24, kErrPropertyReadOnly, Source(object).pszGetName());
  return false;
}

// The cells of the columns that are not the data source's.
bool RefusedGet(void*, int32_t, CTypedValue*, CXError* error) {
  SetInternalError(error, kModuleDataSourceProperties, 23, kErrPropertyNotApplicable, u"");
  return false;
}
bool RefusedSet(void*, int32_t, const CTypedValue&, CXError* error) {
  SetInternalError(error, kModuleDataSourceProperties, 24, kErrPropertyReadOnly, u"");
  return false;
}

template <uint32_t Property>
bool FromDescription(void* object, int32_t selector, CTypedValue* out, CXError* error) {
  return Source(object).bDescriptionAnswer(Property, selector, out, error);
}

// The file's entry in the open analysis.
bool bAnalysisEntry(CDataSource& source, SAnalysisFileRecord* record) {
  const CAnalysis* analysis = source.Core().pGetAnalysis();
  return analysis && analysis->bGetFileRecord(source.LogicalName(), record);
}

bool Name(void* object, int32_t, CTypedValue* out, CXError*) {
  SetWideText(out, Source(object).LogicalName());
  return true;
}

bool ShortName(void* object, int32_t, CTypedValue* out, CXError*) {
  SetWideText(out, Source(object).SecondName());
  return true;
}

// Texts of the entry that this engine's analysis does not keep: empty,
// with or without an entry.
bool EntryTextNotKept(void*, int32_t, CTypedValue* out, CXError*) {
  SetWideText(out, u"");
  return true;
}

// The kind of the entry (1 and 3 as they are, anything else 2; this
// analysis keeps no kind), else the description's value of 59.
bool EntryKind(void* object, int32_t selector, CTypedValue* out, CXError* error) {
  SAnalysisFileRecord record;
  if (!bAnalysisEntry(Source(object), &record)) return Source(object).bDescriptionAnswer(59, selector, out, error);
  out->SetInt32(2);
  return true;
}

bool EntryNumber(void* object, int32_t, CTypedValue* out, CXError*) {
  SAnalysisFileRecord record;
  if (bAnalysisEntry(Source(object), &record))
    out->SetInt32(int32_t(record.number));
  else
    SetWideText(out, u"");
  return true;
}

// The connection the file was given, else the one of its entry (empty
// without one); writing it changes the file's connection through the
// context.
bool EntryConnection(void* object, int32_t, CTypedValue* out, CXError*) {
  CDataSource& source = Source(object);
  SAnalysisFileRecord record;
  if (const CConnectionDescription* given = source.Core().pGetAssignedConnection(source.LogicalName()))
    SetWideText(out, given->name);
  else
    SetWideText(out, bAnalysisEntry(source, &record) ? record.connection : u"");
  return true;
}

bool SetEntryConnection(void* object, int32_t, const CTypedValue& value, CXError* error) {
  CTypedValue text(value);
  const char16_t* connection = nullptr;
  if (text.nLowType() != kTypeString && text.nConvert(kTypeString, 0, nullptr) != kResultOk) text.SetString(u"");
  if (text.nGetTextW(&connection) != kResultOk) connection = nullptr;
  // The change closes the data source: nothing of it is used after.
  CDatabaseContext& context = Source(object).Core().Owner();
  const std::u16string name = Source(object).LogicalName();
  if (context.ChangeConnection(name, connection ? connection : u"")) return true;
  if (error && error != &context.LastError()) error->CopyFrom(context.LastError());
  return false;
}

template <bool First>
bool NumberRange(void* object, int32_t, CTypedValue* out, CXError*) {
  CDataSource& source = Source(object);
  source.OpenFile(kAccessRead, false);
  int64_t first = 0, last = 0;
  source.GetNumberRange(&first, &last);
  out->SetInt64(First ? first : last);
  return true;
}

bool Property96(void* object, int32_t selector, CTypedValue* out, CXError*) {
  out->SetBoolean(Source(object).bGetProperty96Value(selector));
  return true;
}

bool Property133(void* object, int32_t selector, CTypedValue* out, CXError*) {
  out->SetBoolean(Source(object).bGetProperty133Value(selector));
  return true;
}

bool FileVersion(void* object, int32_t, CTypedValue* out, CXError*) {
  SetUInt32(out, Source(object).nGetFileVersion());
  return true;
}

bool KeyName(void* object, int32_t, CTypedValue* out, CXError*) {
  const CItemDescription* key = Source(object).pGetKeyItem();
  SetWideText(out, key ? key->Name() : u"");
  return true;
}

// The answer from the bounds of the filter in force (null when none is);
// errors give no answer and leave the caller's error object as it is.
template <typename Answer>
bool FilterAnswer(void* object, CTypedValue* out, Answer answer) {
  return Guarded(nullptr, [&] {
    answer(Source(object).pGetFilterBoundsInForce().get(), out);
    return true;
  });
}

bool FilterCondition(void* object, int32_t, CTypedValue* out, CXError*) {
  return FilterAnswer(object, out, [](const CFilterBounds* bounds, CTypedValue* value) {
    if (bounds)
      value->SetString(bounds->condition.c_str());
    else
      *value = CTypedValue();
  });
}

bool FilterActive(void* object, int32_t, CTypedValue* out, CXError*) {
  return FilterAnswer(object, out, [](const CFilterBounds* bounds, CTypedValue* value) {
    value->SetBoolean(bounds && bounds->active);
  });
}

template <bool Lower>
bool FilterBound(void* object, int32_t, CTypedValue* out, CXError*) {
  return FilterAnswer(object, out, [](const CFilterBounds* bounds, CTypedValue* value) {
    *value = bounds ? (Lower ? bounds->lower : bounds->upper) : CTypedValue();
  });
}

bool Setting(void* object, int32_t, CTypedValue* out, CXError*) {
  out->SetString(Source(object).SettingText().c_str());
  return true;
}

// True: a plain source standing on no record answers it, and every other
// answers the mark each data source carries from its construction on.
bool NoRecordMark(void*, int32_t, CTypedValue* out, CXError*) {
  out->SetBoolean(true);
  return true;
}

struct SCell {
  uint32_t property;
  PropertyGetter get;
};

constexpr SCell kDataSourceCells[] = {
    {0, Name},
    {1, Forward<&CDataSource::bGetProperty1>},
    {2, Forward<&CDataSource::bGetProperty2>},
    {3, Forward<&CDataSource::bGetProperty3>},
    {4, Forward<&CDataSource::bGetProperty4>},
    {5, Forward<&CDataSource::bGetProperty5>},
    {6, Forward<&CDataSource::bGetProperty6>},
    {7, Forward<&CDataSource::bGetProperty7>},
    {8, Forward<&CDataSource::bGetProperty8>},
    {9, Forward<&CDataSource::bGetProperty9>},
    {10, Forward<&CDataSource::bGetProperty10>},
    {11, Forward<&CDataSource::bGetProperty11>},
    {12, Forward<&CDataSource::bGetProperty12>},
    {13, Forward<&CDataSource::bGetProperty13>},
    {14, Forward<&CDataSource::bGetProperty14>},
    {15, Forward<&CDataSource::bGetProperty15>},
    {16, Forward<&CDataSource::bGetProperty16>},
    {17, Forward<&CDataSource::bGetProperty17>},
    {18, Forward<&CDataSource::bGetProperty18>},
    {19, Forward<&CDataSource::bGetProperty19>},
    {20, ShortName},
    {21, Forward<&CDataSource::bGetProperty21>},
    {38, Forward<&CDataSource::bGetProperty38>},
    {50, Forward<&CDataSource::bGetProperty50>},
    {51, Forward<&CDataSource::bGetProperty51>},
    {52, EntryTextNotKept},
    {53, FromDescription<53>},
    {55, EntryTextNotKept},
    {56, FromDescription<56>},
    {57, Forward<&CDataSource::bGetProperty57>},
    {58, EntryKind},
    {59, FromDescription<59>},
    {60, EntryTextNotKept},
    {61, FromDescription<61>},
    {62, Forward<&CDataSource::bGetProperty62>},
    {63, Forward<&CDataSource::bGetProperty63>},
    {65, Forward<&CDataSource::bGetProperty65>},
    {66, Forward<&CDataSource::bGetProperty66>},
    {67, Forward<&CDataSource::bGetProperty67>},
    {70, Forward<&CDataSource::bGetProperty70>},
    {82, Forward<&CDataSource::bGetProperty50>},
    {83, Forward<&CDataSource::bGetProperty70>},
    {84, Forward<&CDataSource::bGetProperty84>},
    {85, Forward<&CDataSource::bGetProperty85>},
    {86, EntryTextNotKept},
    {87, EntryTextNotKept},
    {88, EntryNumber},
    {89, Forward<&CDataSource::bGetProperty89>},
    {91, FromDescription<91>},
    {93, EntryConnection},
    {94, NumberRange<true>},
    {95, NumberRange<false>},
    {96, Property96},
    {97, FileVersion},
    {98, KeyName},
    {99, Forward<&CDataSource::bGetProperty99>},
    {100, Forward<&CDataSource::bGetProperty100>},
    {101, FilterCondition},
    {102, FilterActive},
    {103, FilterBound<true>},
    {104, FilterBound<false>},
    {109, EntryTextNotKept},
    {121, Forward<&CDataSource::bGetProperty121>},
    {123, Forward<&CDataSource::bGetProperty123>},
    {124, Setting},
    {128, NoRecordMark},
    {133, Property133},
};

constexpr SPropertyAccessors kDataSourceDefault{NotApplicable, ReadOnly};
constexpr SPropertyAccessors kRefused{RefusedGet, RefusedSet};

constexpr std::array<SPropertyAccessors, kPropertyRows> DataSourceColumn() {
  std::array<SPropertyAccessors, kPropertyRows> column{};
  column.fill(kDataSourceDefault);
  for (const SCell& cell : kDataSourceCells) column[cell.property].get = cell.get;
  column[93].set = SetEntryConnection;
  return column;
}

constexpr std::array<SPropertyAccessors, kPropertyRows> kDataSourceColumn = DataSourceColumn();

}  // namespace

const SPropertyAccessors& PropertyCell(uint32_t column, uint32_t property) noexcept {
  if (column != kColumnDataSource) return kRefused;
  return property < kPropertyRows ? kDataSourceColumn[property] : kDataSourceDefault;
}

bool CallPropertyGetter(void* object, int32_t selector, uint32_t column, uint32_t property, CTypedValue* out,
                        CXError* error) noexcept {
  if (!object || !out) return false;
  return Guarded(error, [&] { return PropertyCell(column, property).get(object, selector, out, error); });
}

bool CallPropertySetter(void* object, int32_t selector, uint32_t column, uint32_t property, const CTypedValue& value,
                        CXError* error) noexcept {
  if (!object) return false;
  return Guarded(error, [&] { return PropertyCell(column, property).set(object, selector, value, error); });
}
