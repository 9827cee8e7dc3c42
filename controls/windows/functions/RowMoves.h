#pragma once
// The steps the language functions that move a row of a list or a table
// share: the field whose rows may move, the checks of the source and
// destination rows given as arguments, the destination a direction keyword
// names, and the move or swap itself.
#include <cstdint>

class CFunctionCall;
class CListBox;

// Mode bits of a move: swap the two rows instead of moving one; show the
// destination row afterwards.
inline constexpr uint32_t kMoveSwaps = 0x80000000, kMoveShowsRow = 0x10000;

// The list base of the call's first argument when its rows may move (list
// boxes, tables, repeaters and combos); 10005 for another field, 10043 for
// a list that browses a data file.
CListBox* pResolveMoveField(const CFunctionCall& call) noexcept;
// The row index of a row argument of a move: a row that exists; -1 the
// only selected row (10413 on a list allowing several, 10402 when none is
// selected); any other value below 1 raises 10055 (argument number, row,
// 1, row count).
bool bResolveMoveRowArg(const CFunctionCall& call, CListBox& list, uint32_t argument, int32_t row,
                        int32_t* index) noexcept;
// The source and destination of arguments 2 and 3 (1-based).
bool bResolveMoveRows(const CFunctionCall& call, CListBox& list, int32_t* from, int32_t* to) noexcept;
// The source of argument 2 and the destination its direction keyword
// (argument 3) names, case ignored: "tdPremier", "tdDernier", "tdSuivant",
// "tdPrecedent", "tdPageSuivante", "tdPagePrecedente"; another text names
// the source itself.
bool bResolveMoveRowTo(const CFunctionCall& call, CListBox& list, int32_t* from, int32_t* to) noexcept;
// Moves (mode 0) or swaps (kMoveSwaps) the rows, kMoveShowsRow showing the
// destination; another mode raises 10403 and gives -1. The result is the
// destination's 1-based row, nothing moving when it is the source's.
int32_t nListMoveOrSwap(const CFunctionCall& call, CListBox& list, int32_t from, int32_t to, uint32_t mode) noexcept;
