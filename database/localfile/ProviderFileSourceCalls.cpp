// What the file data source asks a provider file directly: whether a
// key's filter is in force, the search value of a composite key, the
// provider's bookmarks, and whether the table keeps its own binary form.
#include "common/values/CTypedValue.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/ProviderFile.h"
#include "database/localfile/ProviderOptions.h"

namespace {

// Table levels from which the calls exist.
constexpr uint32_t kLevelSearchValue = 7;
constexpr uint32_t kLevelNativeFlag = 11;

// The restore's option that walks on forward from the bookmark, and the
// room of the text buffer the provider may use while it restores.
constexpr uint32_t kRestoreForward = 0x0002;
constexpr size_t kRestoreScratchLength = 256;

}  // namespace

bool CProviderFile::bIsFilterActive(const char16_t* keyName) {
  return Run([&] {
    int32_t active = 1;
    Check(m_table->bIsFilterActive(&m_call, &active, keyName ? keyName : u""));
    return active != 0;
  });
}

bool CProviderFile::bBuildSearchValue(const CItemDescription& key, const std::vector<CTypedValue>& values,
                                      CTypedValue* out) {
  return Run([&] {
    if (nProviderType() != kProviderXBase || m_table->nGetVersion() < kLevelSearchValue) return false;
    Check(m_table->bBuildSearchValue(&m_call, out, key.Name().c_str(), uint32_t(values.size()), values.data()));
    return true;
  });
}

int32_t CProviderFile::nSaveBookmark(const char16_t* keyName) {
  return Run([&] {
    int32_t bookmark = -1;
    Check(m_table->bSavePosition(&m_call, keyName ? keyName : u"", &bookmark, 0));
    return bookmark;
  });
}

void CProviderFile::FreeBookmark(int32_t bookmark) {
  Run([&] { Check(m_table->bFreePosition(&m_call, bookmark)); });
}

int32_t CProviderFile::nCompareBookmarks(int32_t first, int32_t second) {
  return Run([&] {
    int32_t result = 0;
    Check(m_table->bComparePositions(&m_call, first, second, &result));
    return result;
  });
}

int64_t CProviderFile::llRestoreBookmark(const char16_t* keyName, int32_t bookmark, uint32_t options) {
  return Run([&] {
    char16_t scratch[kRestoreScratchLength] = {};
    Check(m_table->bRestorePosition(&m_call, bookmark, scratch, (options & kRestoreForward) != 0,
                                    nPositionOptions(options)));
    return llPositioned(keyName ? keyName : u"");
  });
}

int32_t CProviderFile::nGetNativeFlag() {
  CFileLock lock(*this);
  if (!m_table || m_table->nGetVersion() < kLevelNativeFlag) return 0;
  return m_table->nGetNativeFlag();
}
