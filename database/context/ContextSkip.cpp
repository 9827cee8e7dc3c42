// The skip of a count of records along a key of a file, from the current
// record or from the first or last one, the record reached becoming the
// file's current one.
#include "database/context/DatabaseContext.h"

#include <string>

#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"

namespace {

constexpr uint32_t kLastStartMode = 3, kSkipLocation = 91;

}  // namespace

bool CDatabaseContext::Skip(const std::u16string& name, const std::u16string& key, int64_t* count,
                            uint32_t startMode) {
  return bRecordCall(name, kNeedRead, [&](CFileDataSource& source) {
    if (startMode > kLastStartMode) RefuseOption(kSkipLocation);
    int64_t passed = count ? *count : 0;
    const bool done = source.bSkip(key.c_str(), &passed, startMode);
    if (count) *count = passed;
    return done;
  });
}
