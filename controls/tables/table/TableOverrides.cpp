// The small answers the table gives in place of the list box's: its
// element lists and its window style.
#include "controls/tables/table/Table.h"
#include "platform/ui/Styles.h"

namespace {

constexpr int32_t kElementList0[] = {14, 35, 33, 15, 16, 19, 20, 21, 22, 23, 24, 25, 222, 223, 224, 230, -1};
constexpr int32_t kElementList1[] = {45, 101, 102, 103, 104, 105, 106, 152, 153, -1};

}  // namespace

const int32_t* CTable::pElementList0() noexcept { return kElementList0; }
const int32_t* CTable::pElementList1() noexcept { return kElementList1; }

// The cell editors are child windows the table does not paint over.
void CTable::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CListBox::AdjustStyles(style, exStyle);
  *style |= platform::ui::WS_CLIPCHILDREN;
}
