/*
 * Carries out the column's outside operations by passing each on to the column, including its
 * reference count, so holding the interface keeps the column itself. Widths take a detour through
 * the table that holds the column, and descriptions pass through a temporary binary stream on
 * their way to or from a byte buffer.
 */
#include "controls/standard/tablecolumn/ColumnInterface.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

void CColumnInterface::AddRef() noexcept { column_.nAddReference(); }

void CColumnInterface::Release() noexcept { column_.nReleaseReference(); }

uint64_t CColumnInterface::nIdentifier() const noexcept {
  // The second word is the upper half: first 2 and second 1 give 0x100000002. It is widened before
  // the shift, which would otherwise exceed 32 bits.
  return uint64_t(column_.nSecondIdentity()) << 32 | column_.nUniqueId();
}

void CColumnInterface::NewIdentifier() noexcept { column_.SetIdentity(nNextObjectId(), 0); }

void CColumnInterface::SetIdentifier(uint32_t first, uint32_t second) noexcept {
  column_.SetIdentity(first, second);
}

int32_t CColumnInterface::nGetWidth() const noexcept { return column_.nWidth(); }

void CColumnInterface::SetWidth(int32_t width) noexcept {
  // With a minimum of 20, a width of 5 becomes 20.
  width = std::min(std::max(width, column_.nMinimumWidth()), int32_t(CTableColumn::kMaximumWidth));
  CTable* table = column_.pTable();
  const int32_t position = table ? table->nColumnIndex(&column_) : -1;
  // A column without a table, or one its table does not list, keeps the width itself.
  if (position < 0) return column_.SetWidth(width);
  table->SetColumnWidth(position, width, false);
}

std::u16string CColumnInterface::GetCaption() const { return column_.title; }

void CColumnInterface::SetCaption(const char16_t* text) noexcept { column_.SetTitle(text ? text : u""); }

uint32_t CColumnInterface::nInnerKind() const noexcept {
  return column_.pCell() ? column_.pCell()->nGetControlType() : column_.nCellKind();
}

bool CColumnInterface::bDescriptionToBuffer(std::vector<uint8_t>* buffer) noexcept {
  CBinaryStream stream;
  if (!buffer || !column_.bWriteDescription(stream)) return false;
  buffer->assign(stream.pData(), stream.pData() + stream.nSize());
  return true;
}

void CColumnInterface::DescriptionFromBuffer(const uint8_t* bytes, uint32_t length) noexcept {
  CBinaryStream stream;
  // An empty description may come with a null pointer; for any other length the bytes are
  // required.
  if (length != 0 && (!bytes || !stream.WriteBytes(bytes, length))) return;
  // Writing left the position at the end, so reading has to start over from 0.
  stream.bSetPosition(0);
  column_.ReadDescription(stream);
}

ILanguageObject* CColumnInterface::pInnerInterface() noexcept {
  return column_.pCell() ? column_.pCell()->pGetLanguageObject() : nullptr;
}
