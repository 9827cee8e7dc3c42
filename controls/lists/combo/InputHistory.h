#pragma once
// The lines of an input history ("\n" between them, newest first), and the
// addition of a text typed into a field with a list of rows: a text no row
// starts with becomes row 0 and the newest line (true: the history
// changed); a text already in the history moves to the top (false).
#include <cstdint>
#include <string>

class CListBox;

int32_t nFindHistoryLine(const std::u16string& text, const std::u16string& history) noexcept;
void RemoveHistoryLine(std::u16string& history, int32_t index) noexcept;
void PrependHistoryLine(const std::u16string& text, std::u16string& history) noexcept;
bool bAddTextToInputHistory(const std::u16string& text, CListBox& list, std::u16string& history) noexcept;
