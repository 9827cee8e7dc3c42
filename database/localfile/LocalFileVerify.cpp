// The index check of a local file: each key's tree structure, then every
// entry against the key built from its record, then the entry count
// against the active records; a change by another writer during a walk
// starts that key again, ten times at most.
#include <string>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr int kAttempts = 10;

bool bMeansUnusable(const CXError& error) noexcept {
  switch (uint32_t(error.nCode)) {
    case 0: case kErrIndexVersion: case kErrDamagedIndexHeader: case 71503: case 71505: case kErrMissingKeyEntry:
      return true;
    default:
      return false;
  }
}

std::u16string Number(int64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void CLocalFile::VerifyIndex(const CItemDescription* keyItem, std::u16string& report) {
  CFileLock lock(*this);
  RequireOpen();
  if (!m_keys->bHasKeys()) return;
  if (!keyItem) m_dataFile->CheckFreeChain();
  CIndexReading reading(m_keys->IndexFile());
  for (uint32_t k = 0; k < m_keys->nKeyCount(); ++k) {
    if (!keyItem || &m_keys->Item(k) == keyItem) VerifyKey(k, report);
  }
}

void CLocalFile::VerifyKey(uint32_t key, std::u16string& report) {
  try {
    m_keys->Tree(key).CheckIntegrity();
  } catch (const _CXErrorModule7& error) {
    if (!bMeansUnusable(error.Error())) throw;
    report += m_keys->Item(key).Name() + u"\t-1\r\n";
    return;
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (bWalkKey(key, report)) return;
  }
}

bool CLocalFile::bWalkKey(uint32_t key, std::u16string& report) {
  CIndexTree& tree = m_keys->Tree(key);
  const uint32_t keyLength = tree.nKeyLength();
  const std::u16string& name = m_keys->Item(key).Name();
  const uint32_t before = m_dataFile->Counters().writeCounter;
  CKeyCursor cursor;
  int64_t record = kNoRecord;
  int64_t seen = 0;
  std::vector<uint8_t> previous;
  for (bool more = tree.bReadFirstLast(&record, &cursor, false); more;
       more = tree.nMove(&record, cursor, 1, 1, false, nullptr) == 1) {
    ++seen;
    bool matches = false;
    try {
      if (!m_dataFile->bIsActive(record)) throw CXException_EOF{};
      // With this file's memo slots: keys with memo text parts read them.
      const BufferHolder image{ReadRecord(record, nullptr)};
      matches = tree.nCompare(m_keys->KeyValue(key, *image).data(), cursor.key.data(), keyLength) == 0;
    } catch (const CXException_EOF&) {
      // An entry naming a record outside the file or not active.
    }
    if (!matches || (!previous.empty() && tree.nCompare(previous.data(), cursor.key.data(), keyLength) > 0)) {
      report += name + u"\t" + Number(record) + u"\t-1\r\n";
      return true;
    }
    previous.assign(cursor.key.begin(), cursor.key.begin() + keyLength);
  }
  m_dataFile->RereadCounters();
  if (m_dataFile->Counters().writeCounter != before) return false;
  if (seen != m_dataFile->Counters().active) report += name + u"\r\n";
  return true;
}
