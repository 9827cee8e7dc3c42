// The date and the time at which the statistics of a key of a data file
// were last computed, as texts of the UTC time; empty when they never
// were.
#include "database/context/DatabaseContext.h"

#include <cstdio>
#include <string>

#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"
#include "database/foundation/EngineTime.h"
#include "database/localfile/LocalFile.h"

namespace {

// The seconds since 1970 of the statistics of the key (empty or none: the
// current key, else the first); 0 when there are none.
uint32_t nStatisticsTime(CFileDataSource& source, const std::u16string* item) {
  const CItemDescription& key = source.KeyItem(item && !item->empty() ? item->c_str() : nullptr);
  auto* local = dynamic_cast<CLocalFile*>(source.pGetPhysicalFile());
  return local ? local->nGetStatisticsStamp(key, nullptr) : 0;
}

std::u16string Digits(const char* format, int32_t first, int32_t second, int32_t third) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, format, first, second, third);
  return std::u16string(text, text + (length > 0 ? length : 0));
}

// The record call's work: the stamp of the key's statistics laid out by
// the given parts of its time, left empty when they were never computed.
template <typename Layout>
auto StatisticsStamp(std::u16string* out, const std::u16string* item, Layout layout) {
  out->clear();
  return [=](CFileDataSource& source) {
    if (const uint32_t seconds = nStatisticsTime(source, item)) {
      SUnixTm time{};
      UnixTimeToTm(&time, seconds);
      *out = layout(time);
    }
    return true;
  };
}

}  // namespace

bool CDatabaseContext::GetStatisticsDate(std::u16string* out, const std::u16string& file, const std::u16string* item) {
  return bRecordCall(file, kNeedRead, StatisticsStamp(out, item, [](const SUnixTm& time) {
                       return Digits("%04d%02d%02d", time.year + 1900, time.month + 1, time.day);
                     }), kKeepsBuffer);
}

bool CDatabaseContext::GetStatisticsTime(std::u16string* out, const std::u16string& file, const std::u16string* item) {
  return bRecordCall(file, kNeedRead, StatisticsStamp(out, item, [](const SUnixTm& time) {
                       return Digits("%02d%02d%02d", time.hour, time.minute, time.second);
                     }), kKeepsBuffer);
}
