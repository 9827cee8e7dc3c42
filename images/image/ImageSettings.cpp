/*
 * Holds the display settings behind a reference-counted interface and limits values as they are
 * set. Most setters return the value they replace, so a caller can put it back later. The display
 * and second modes and the cell counts live in m_words, the part that the record functions write
 * and read. The flags, transparency mode and current cell are separate fields and do not travel
 * with the record.
 */
#include "images/image/ImageSettings.h"

#include <algorithm>
#include <new>
#include <utility>

#include "images/image/DisplayModes.h"

namespace {

constexpr uint32_t kSecondModeLimit = 6;
constexpr int32_t kMaximumCellCount = 65535;

}  // namespace

CImageSettingsObject* CImageSettingsObject::pCreate() noexcept { return new (std::nothrow) CImageSettingsObject; }

CImageSettings* CImageSettingsObject::pIdentity() noexcept { return this; }

int32_t CImageSettingsObject::AddRef() noexcept { return ++m_references; }

// The count is kept in a local because m_references no longer exists once the object has deleted
// itself.
int32_t CImageSettingsObject::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

CImageSettings* CImageSettingsObject::pIdentity3() noexcept { return this; }

uint32_t CImageSettingsObject::SetDisplayMode(uint32_t mode) noexcept { return std::exchange(m_words.nDisplayMode, mode); }

uint32_t CImageSettingsObject::nDisplayMode() noexcept { return m_words.nDisplayMode; }

// Modes 0 to 5 are accepted. A larger one changes nothing and returns the mode in force, so the
// result alone does not show a refusal.
uint32_t CImageSettingsObject::SetSecondMode(uint32_t mode) noexcept {
  return mode < kSecondModeLimit ? std::exchange(m_words.nSecondMode, mode) : m_words.nSecondMode;
}

uint32_t CImageSettingsObject::nSecondMode() noexcept { return m_words.nSecondMode; }

// Both counts end up between 1 and 65535: 0 or a negative count becomes 1, and 70000 becomes
// 65535.
void CImageSettingsObject::SetCellCounts(int32_t columns, int32_t rows) noexcept {
  m_words.nCells1 = std::clamp(columns, 1, kMaximumCellCount);
  m_words.nCells2 = std::clamp(rows, 1, kMaximumCellCount);
}

int32_t CImageSettingsObject::nFirstCellCount() noexcept { return m_words.nCells1; }

int32_t CImageSettingsObject::nSecondCellCount() noexcept { return m_words.nCells2; }

int32_t CImageSettingsObject::SetTransparencyMode(int32_t mode) noexcept {
  return std::exchange(m_transparencyMode, mode);
}

// Callers pass a number counted from 1, while the field counts from 0. With 0 stored, a call with
// 3 stores 2 and returns 1, the former number. A call with 0 selects the first cell. nCurrentCell
// returns the stored form, counted from 0.
int32_t CImageSettingsObject::SetCurrentCell(int32_t number) noexcept {
  return std::exchange(m_currentCell, std::max(number - 1, 0)) + 1;
}

bool CImageSettingsObject::bFillsArea() noexcept {
  // The stored word is translated first, so a new object's mode 0 is judged as natural size and
  // does not fill the area.
  const uint32_t mode = images::nDrawnModeWord(m_words.nDisplayMode);
  return mode != images::kDisplayNormal && (mode & images::kDisplayModeBits) != images::kDisplayTiled;
}

bool CImageSettingsObject::bWriteRecord(CBinaryStream& stream) noexcept {
  return bWriteImageSettingsRecord(stream, m_words);
}

bool CImageSettingsObject::bReadRecord(CBinaryStream& stream) noexcept {
  return nReadImageSettingsRecord(stream, m_words) != 0;
}
