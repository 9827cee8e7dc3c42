// A row's cell array following a change of the column count, and its
// release: the cells kept keep their values, attributes and fit words.
#include "common/values/TypeCodes.h"
#include "controls/tables/table/Table.h"

void CTable::ResizeCellArray(std::vector<STableCell>& cells, int32_t count) noexcept {
  const size_t wanted = size_t(std::max(count, 0));
  try {
    const size_t kept = cells.size();
    cells.resize(wanted);
    for (size_t c = kept; c < wanted; ++c) {
      cells[c].value.SetType(kTypeOwnWideText);
      cells[c].value.nSetTextWZ(u"");
    }
  } catch (...) {
    // Without memory the array keeps the cells it had.
  }
}

void CTable::FreeCellArray(std::vector<STableCell>& cells) noexcept { std::vector<STableCell>().swap(cells); }
