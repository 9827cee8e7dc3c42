// The answers every data source gives to its property getters unless its
// class answers them: most come from the file's description, the storage
// kind from the file's entry in the analysis, and the ones a description
// does not answer are not applicable. The bounds of the filter given last
// are kept here for the filter's properties.
#include <array>

#include "common/values/CTypedValue.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/DataSourceProperties.h"
#include "database/datasource/FilterBounds.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/settings/FileSettings.h"

namespace {

// Bits of the description's option word that properties answer.
constexpr uint32_t kBitProperty66 = 1u << 29;
constexpr uint32_t kBitProperty67 = 1u << 26;
constexpr uint32_t kBitProperty96 = 0x01000000;
constexpr uint32_t kBitProperty133 = 0x00800000;

// The storage kind codes of property 12 by the storage type of the file's
// analysis entry (0 to 19; past them the last code): the first map, and
// the second one under query option 0.
constexpr std::array<uint8_t, 21> kFirstStorageMap = {60, 51, 60, 61, 62, 54, 53, 72, 73, 74, 75,
                                                      77, 79, 81, 83, 84, 88, 89, 91, 93, 58};
constexpr std::array<uint8_t, 21> kSecondStorageMap = {64, 57, 64, 65, 66, 67, 68, 69, 70, 71, 76,
                                                       78, 80, 82, 85, 86, 87, 90, 92, 94, 58};
// Without an entry under query option 0.
constexpr int32_t kStorageKindWithoutEntry = 57;
// This engine's analysis and descriptions keep no storage type: every
// file is of the first one.
constexpr uint32_t kStorageTypeOfFiles = 0;

int32_t nStorageKindCode(uint32_t storageType, bool second) noexcept {
  const auto& map = second ? kSecondStorageMap : kFirstStorageMap;
  return map[storageType < map.size() ? storageType : map.size() - 1];
}

void SetWideChar(CTypedValue* out, uint16_t character) noexcept {
  out->SetType(kTypeWideChar);
  out->nSetRaw(&character);
}

void SetBytes(CTypedValue* out, const uint8_t* bytes, uint32_t length) noexcept {
  out->SetType(kTypeBuffer);
  out->nSetContent(bytes, length);
}

void SetText(CTypedValue* out, const std::u16string& text) noexcept { out->SetString(text.c_str()); }

void SetWideText(CTypedValue* out, const std::u16string& text) noexcept {
  out->SetType(kTypeOwnWideText);
  out->nSetTextWZ(text.c_str());
}

// What the description answers: its physical name, record size, folder,
// extension and option bits, and the values it keeps for 53, 56, 59, 61
// and 91 (this engine's descriptions keep none: empty values). False for
// the properties it does not answer.
bool bDescriptionProperty(const CFileDescription& description, uint32_t property, CTypedValue* out) {
  switch (property) {
    case 4: SetText(out, description.PhysicalName()); return true;
    case 11: out->SetInt32(int32_t(description.nGetStoredRecordSize())); return true;
    case 53: case 56: case 61: SetText(out, u""); return true;
    case 59: out->SetInt32(0); return true;
    case 91: SetWideText(out, u""); return true;
    case 66: out->SetBoolean((description.nOptions() & kBitProperty66) != 0); return true;
    case 67: out->SetBoolean((description.nOptions() & kBitProperty67) != 0); return true;
    case 99: SetText(out, description.Folder()); return true;
    case 100: SetText(out, description.Extension()); return true;
    default: return false;
  }
}

}  // namespace

void CFilterBounds::Store(const CTypedValue* low, const CTypedValue* high, const std::u16string& conditionText,
                          uint32_t optionWord, const std::u16string& key) {
  active = low || high;
  keyName = active ? key : std::u16string();
  lower = CTypedValue();
  upper = CTypedValue();
  if (active) {
    if (low) lower = *low; else SetWideChar(&lower, 0);
    if (high) upper = *high; else SetWideChar(&upper, 255);
  }
  condition = conditionText;
  option = optionWord;
}

void CDataSource::RecordFilterBoundValues(const CItemDescription& key, const CTypedValue* lower,
                                          const CTypedValue* upper, const std::u16string& condition,
                                          uint32_t option) {
  auto bounds = std::make_shared<CFilterBounds>();
  bounds->Store(lower, upper, condition, option, key.Name());
  m_pFilterBounds = std::move(bounds);
}

void CDataSource::RecordFilterBounds(const CItemDescription& key, const uint8_t* lower, uint32_t lowerLength,
                                     const uint8_t* upper, uint32_t upperLength, const std::u16string& condition) {
  CTypedValue low, high;
  if (lower) SetBytes(&low, lower, lowerLength);
  if (upper) SetBytes(&high, upper, upperLength);
  RecordFilterBoundValues(key, lower ? &low : nullptr, upper ? &high : nullptr, condition, 1);
}

void CDataSource::GetNumberRange(int64_t* first, int64_t* last) {
  *first = 0;
  *last = 0;
}

bool CDataSource::bNotApplicable(CXError* error) const {
  SetInternalError(error, kModuleDataSourceProperties, 23, kErrPropertyNotApplicable, pszGetName());
  return false;
}

bool CDataSource::bDescriptionAnswer(uint32_t property, int32_t, CTypedValue* out, CXError* error) const {
  if (m_description && bDescriptionProperty(*m_description, property, out)) return true;
  return bNotApplicable(error);
}

#define KP_DESCRIPTION_GETTER(N)                                                          \
  bool CDataSource::bGetProperty##N(int32_t selector, CTypedValue* out, CXError* error) { \
    return bDescriptionAnswer(N, selector, out, error);                                   \
  }
KP_DESCRIPTION_GETTER(3)
KP_DESCRIPTION_GETTER(4)
KP_DESCRIPTION_GETTER(5)
KP_DESCRIPTION_GETTER(6)
KP_DESCRIPTION_GETTER(8)
KP_DESCRIPTION_GETTER(9)
KP_DESCRIPTION_GETTER(10)
KP_DESCRIPTION_GETTER(11)
KP_DESCRIPTION_GETTER(13)
KP_DESCRIPTION_GETTER(14)
KP_DESCRIPTION_GETTER(15)
KP_DESCRIPTION_GETTER(16)
KP_DESCRIPTION_GETTER(17)
KP_DESCRIPTION_GETTER(18)
KP_DESCRIPTION_GETTER(19)
KP_DESCRIPTION_GETTER(21)
KP_DESCRIPTION_GETTER(38)
KP_DESCRIPTION_GETTER(50)
KP_DESCRIPTION_GETTER(51)
KP_DESCRIPTION_GETTER(57)
KP_DESCRIPTION_GETTER(62)
KP_DESCRIPTION_GETTER(63)
KP_DESCRIPTION_GETTER(66)
KP_DESCRIPTION_GETTER(67)
KP_DESCRIPTION_GETTER(70)
KP_DESCRIPTION_GETTER(85)
KP_DESCRIPTION_GETTER(89)
KP_DESCRIPTION_GETTER(99)
KP_DESCRIPTION_GETTER(100)
KP_DESCRIPTION_GETTER(121)
#undef KP_DESCRIPTION_GETTER

// The file classes and the remote classes answer these.
bool CDataSource::bGetProperty1(int32_t, CTypedValue*, CXError* error) { return bNotApplicable(error); }
bool CDataSource::bGetProperty2(int32_t, CTypedValue*, CXError* error) { return bNotApplicable(error); }
bool CDataSource::bGetProperty7(int32_t, CTypedValue*, CXError* error) { return bNotApplicable(error); }
bool CDataSource::bGetProperty65(int32_t, CTypedValue*, CXError* error) { return bNotApplicable(error); }
bool CDataSource::bGetProperty84(int32_t, CTypedValue*, CXError* error) { return bNotApplicable(error); }

bool CDataSource::bGetProperty123(int32_t, CTypedValue* out, CXError*) {
  out->SetBoolean(1);
  return true;
}

bool CDataSource::bGetProperty12(int32_t, CTypedValue* out, CXError*) {
  const CAnalysis* analysis = m_core.pGetAnalysis();
  SAnalysisFileRecord record;
  const bool entry = analysis && analysis->bGetFileRecord(m_settings->LogicalName(), &record);
  if (bGetQueryOption0())
    out->SetInt32(entry ? nStorageKindCode(kStorageTypeOfFiles, true) : kStorageKindWithoutEntry);
  else
    out->SetInt32(nStorageKindCode(kStorageTypeOfFiles, false));
  return true;
}

bool CDataSource::bGetProperty96Value(int32_t) {
  return m_description && (m_description->nOptions() & kBitProperty96) != 0;
}

bool CDataSource::bGetProperty133Value(int32_t) {
  return m_description && (m_description->nOptions() & kBitProperty133) != 0;
}
