#pragma once
// Lists of names as the language writes them: separated by commas or line
// breaks, blanks around a name ignored, a name in double quotes kept whole
// (a doubled quote inside stands for one).
#include <string>
#include <vector>

std::vector<std::u16string> SplitNameList(const std::u16string& text);
