// The write turn of a data file: the writers of one file, in this program
// or in others, take their turns on a lock byte of the file, so that each
// record write sees and leaves the counters, the free chain and the keys
// whole.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

// About thirty seconds of waits of 1 to 101 milliseconds.
constexpr uint32_t kTurnAttempts = 600;

}  // namespace

void CDataFile::BeginWriteTurn() {
  if (m_writeTurns > 0) {
    ++m_writeTurns;
    return;
  }
  for (uint32_t attempt = 0; !m_stream.bLock(kWriteTurnByte, 1); ++attempt) {
    if (attempt == kTurnAttempts) RaiseDataFileError(kErrRecordLocked, m_path);
    std::this_thread::sleep_for(std::chrono::milliseconds(nLockRetryDelay(std::rand())));
  }
  m_writeTurns = 1;
}

void CDataFile::EndWriteTurn() noexcept {
  if (m_writeTurns == 0 || --m_writeTurns > 0) return;
  m_stream.bUnlock(kWriteTurnByte, 1);
}
