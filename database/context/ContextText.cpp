// The context's own text, set by the program as a text or a number.
#include <string>

#include "database/context/DatabaseContext.h"

bool CDatabaseContext::SendContextText(const std::u16string& text) {
  return bRunFramed({}, [&] {
    m_contextText = text;
    return true;
  });
}

bool CDatabaseContext::SendContextNumber(int32_t number) {
  const std::string digits = std::to_string(number);
  return SendContextText(std::u16string(digits.begin(), digits.end()));
}
