/*
 * Sorts message numbers into warnings and errors, keeps the first message recorded and answers
 * whether the statement may go on. The stop is never taken back, so once a call has answered 0 the
 * later ones do too.
 */
#include "sql/library/SqlStatus.h"

#include <utility>

namespace sql {

SqlMessageLevel MessageLevel(int32_t message) noexcept {
  const bool bWarning = message == 0 || (message >= 3 && message <= 11) || (message >= 15 && message <= 24) ||
                        message == 72;
  return bWarning ? SqlMessageLevel::kWarning : SqlMessageLevel::kError;
}

int32_t CSqlStatus::nRecord(int32_t message, int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                            int32_t lastLine, const std::u16string& text) {
  return nRecord(message, firstColumn, firstLine, lastColumn, lastLine, text, {});
}

int32_t CSqlStatus::nRecord(int32_t message, int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                            int32_t lastLine, const std::u16string& text, std::vector<std::u16string> moreTexts) {
  if (!bHasMessage()) m_first = {message, firstColumn, firstLine, lastColumn, lastLine, text, std::move(moreTexts)};
  // Runs for messages that are not kept as well: warning 9 followed by error 1 leaves 9 in First()
  // but answers 0.
  if (MessageLevel(message) == SqlMessageLevel::kError || m_bStrict) m_bStopped = true;
  return m_bStopped ? 0 : 1;
}

}  // namespace sql
