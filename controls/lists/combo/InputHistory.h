#pragma once
// The lines of an input history ("\n" between them, newest first), and the
// addition of a text typed into a field with a list of rows: a text no row
// starts with becomes row 0 and the newest line (true: the history
// changed); a text already in the history moves to the top (false).
#include <cstdint>
#include <string>
#include <vector>

class CListBox;

std::vector<std::u16string> HistoryLines(const std::u16string& history) noexcept;
std::u16string JoinedHistoryLines(const std::vector<std::u16string>& lines) noexcept;
int32_t nFindHistoryLine(const std::u16string& text, const std::vector<std::u16string>& lines) noexcept;
void RemoveHistoryLine(std::vector<std::u16string>& lines, int32_t index) noexcept;
void PrependHistoryLine(const std::u16string& text, std::vector<std::u16string>& lines) noexcept;
// True when the history changed: a new line, or a line moved to the top.
bool bAddTextToInputHistory(const std::u16string& text, CListBox& list, std::u16string& history) noexcept;
