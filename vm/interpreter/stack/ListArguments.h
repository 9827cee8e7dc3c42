#pragma once
// List arguments (slots of type 139) laid out as the arguments they hold,
// before a call chooses what it calls by the arguments' number.
#include <cstdint>

class CExecContext;
struct CStackEntry;

// Answers of bExpandListArguments.
enum : int {
  kListsNone = 0,      // no argument is a list: nothing changed
  kListsExpanded = 1,  // the lists were laid out
  kListsFailed = 2,    // no room on the stack or in memory (error 1058 in the context), nothing changed
};

// Replaces each argument of type 139 among the count arguments that end at
// the last slot by the slots of its list, moving the slots after it up; the
// stack top and the count grow by what was added.
int bExpandListArguments(CExecContext* pContext, CStackEntry* pLast, uint32_t* pnCount) noexcept;
