#pragma once
// The steps the display functions of lists and tables share: a display by
// option text, guarded against displays nested too deep, and a row placed
// at the top of the field.
#include <cstdint>
#include <string>

class CFunctionCall;
class CListBox;

// 10207 with the name of the running element when 20 displays of the
// list already run.
void DisplayGuarded(const CFunctionCall& call, CListBox& list, const std::u16string& option) noexcept;
// The row of the language row number (the list's own row errors) becomes
// the first one shown.
void ShowRowAtTop(const CFunctionCall& call, CListBox& list, int32_t row) noexcept;
