// The numbered options of a whole file and of one item of a file: the
// value checked, the option kept by the core's settings and applied to an
// open file at once, the previous value handed back.
#include <algorithm>
#include <string>

#include "database/component/EngineManager.h"
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/settings/FileSettings.h"

namespace {

enum : uint32_t {
  kFileOptionLock = 7,
  kFileOptionFlush = 9,
  kFileOptionWriteMode = 16,
  kFileOptionStructureCheck = 17,
  kItemOptionEnabled = 0,
  kItemOptionSearch = 15,
  kItemOptionFlagged = 19,
  kItemOptionHalfSize = 20,
  kItemOptionSize = 21,
};
constexpr uint32_t kModuleValues = 3;
constexpr uint32_t kLocation7 = 71, kLocation9 = 72, kLocation16 = 73, kLocation17 = 74, kLocationItem0 = 75,
                   kLocationKind = 76, kLocationSize = 77, kLocationValueList = 78, kLocationSourceMode = 79;
constexpr uint32_t kDefaultValueListMode = 2, kLastValueListMode = 3;
constexpr uint32_t kDefaultSourceMode = 4, kLastSourceMode = 15;
constexpr uint32_t kMinimumSize = 1, kMaximumSize = 5000, kMaximumHalf = 50;

void RequireAtMost(uint32_t value, uint32_t maximum, uint32_t location) {
  if (value > maximum) RefuseOption(location);
}

}  // namespace

bool CDatabaseContext::SetFileOption7(int32_t* out, uint32_t value, const std::u16string& file) {
  if (out) *out = 1;
  return bRunFramed({}, [&] {
    RequireAtMost(value, 1, kLocation7);
    const int32_t previous = m_core.nFileOption(file, kFileOptionLock, int32_t(value));
    if (out) *out = previous;
    return true;
  });
}

bool CDatabaseContext::SetFileOption9(const std::u16string& file, uint32_t value) {
  return bRunFramed({}, [&] {
    RequireAtMost(value, 1, kLocation9);
    m_core.nFileOption(file, kFileOptionFlush, int32_t(value));
    return true;
  });
}

bool CDatabaseContext::SetFileOption16(int32_t* out, const std::u16string& file, uint32_t value) {
  return bRunFramed({}, [&] {
    if (value > 2) ThrowInternalError(kModuleValues, kLocation16, kErrOptionOutsideMask);
    const int32_t previous = m_core.nFileOption(file, kFileOptionWriteMode, int32_t(value));
    if (out) *out = previous;
    return true;
  });
}

bool CDatabaseContext::SetFileOption17(int32_t* out, const std::u16string& file, uint32_t value) {
  if (out) *out = kStructureCheckFull;
  return bRunFramed({}, [&] {
    if (value < uint32_t(kStructureCheckFull) || value > uint32_t(kStructureCheckMode3)) RefuseOption(kLocation17);
    const int32_t wanted = int32_t(value);
    int32_t previous = 0;
    if (file == u"*") {
      previous = m_core.DefaultSettings().nSetFileOptionNotify(kFileOptionStructureCheck, wanted);
      m_core.ForEachSettings([&](CFileSettings& settings) { settings.nSetFileOptionNotify(kFileOptionStructureCheck, wanted); });
    } else {
      previous = m_core.pGetFileSettings(file, nullptr, true, true)->nSetFileOptionNotify(kFileOptionStructureCheck, wanted);
    }
    if (out) *out = previous;
    return true;
  });
}

bool CDatabaseContext::SetItemOption0(int32_t* out, const std::u16string& file, const std::u16string& item,
                                      uint32_t value) {
  if (out) *out = 1;
  return bRunFramed({}, [&] {
    RequireAtMost(value, 1, kLocationItem0);
    const int32_t previous = m_core.nItemOption(file, item, kItemOptionEnabled, int32_t(value));
    if (out) *out = previous;
    return true;
  });
}

bool CDatabaseContext::SetItemOption15(int32_t* out, const std::u16string& file, const std::u16string& item,
                                       uint32_t flag) {
  if (out) *out = 0;
  return bRunFramed({}, [&] {
    const int32_t previous = m_core.nItemOption(file, item, kItemOptionSearch, flag ? 1 : 2);
    m_manager.SetItemOption15(flag);
    if (out) *out = previous == 1 ? 1 : 0;
    return true;
  });
}

bool CDatabaseContext::SetItemOptions19To21(uint32_t kind, const std::u16string& file, const std::u16string& item,
                                            uint32_t size, int32_t* out) {
  return bRunFramed({}, [&] {
    if (kind != 1) RefuseOption(kLocationKind);
    if (size < kMinimumSize || size > kMaximumSize) {
      const std::string digits = std::to_string(size);
      const std::u16string text(digits.begin(), digits.end());
      ThrowInternalError(kModuleValues, kLocationSize, kErrSizeOutsideRange, text.c_str(), u"1", u"5000");
    }
    const int32_t half = int32_t(std::min(std::max(size / 2, kMinimumSize), kMaximumHalf));
    const int32_t previousSize = m_core.nItemOption(file, item, kItemOptionSize, int32_t(size));
    if (out) *out = previousSize;
    bool halfSet = false;
    int32_t previousHalf = 0;
    try {
      previousHalf = m_core.nItemOption(file, item, kItemOptionHalfSize, half);
      halfSet = true;
      m_core.nItemOption(file, item, kItemOptionFlagged, 1);
    } catch (...) {
      if (halfSet) m_core.nItemOption(file, item, kItemOptionHalfSize, previousHalf);
      m_core.nItemOption(file, item, kItemOptionSize, previousSize);
      if (out) *out = 0;
      throw;
    }
    return true;
  });
}

bool CDatabaseContext::SetFileValueList(const std::u16string& file, uint32_t mode, uint32_t count,
                                        const CTypedValue* values) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    RequireAtMost(mode, kLastValueListMode, kLocationValueList);
    CFileSettings::SValueList list;
    list.mode = mode == 0 ? kDefaultValueListMode : mode;
    if (values) list.values.assign(values, values + count);
    m_core.SetValueList(file, list);
    return true;
  });
}

bool CDatabaseContext::SetDataSourceMode(const std::u16string& file, uint32_t mode) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    RequireAtMost(mode, kLastSourceMode, kLocationSourceMode);
    const uint32_t given = mode == 0 ? kDefaultSourceMode : mode;
    if (file != u"*") {
      pGetOperationSource(file, kNeedNoCheck, false, u"")->SetSourceMode(given);
      return true;
    }
    for (CDataSource* source : m_core.OpenSources())
      if (source->pGetPhysicalFile()) source->SetSourceMode(given);
    return true;
  });
}
