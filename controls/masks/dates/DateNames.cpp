/*
 * Finds the day and month names that date masks write and read, and shapes them to the case and
 * length a token asks for. DayName and MonthName turn a number into a list index, a locale item
 * and a message number, and ChosenName picks the source among the three. The Shape functions work
 * on the found name alone and need no client.
 */
#include "controls/masks/dates/DateNames.h"

#include <unicode/uchar.h>

#include <iterator>

#include "common/heapstrings/HeapString.h"
#include "common/text/CodePages.h"
#include "controls/masks/base/InputMask.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "platform/Locale.h"

namespace {

constexpr size_t kLongestName = 31;

// The text is copied before its heap string is released; a message that cannot be loaded gives an
// empty name.
std::u16string Message(uint32_t number) {
  char16_t* text = nullptr;
  std::u16string out;
  if (bLoadComponentString(number, &text)) out = text;
  HStrFree(&text);
  return out;
}

// Items are separated by semicolons and counted from 0: index 1 of "a;b;c" is "b". An index beyond
// the list gives an empty text.
std::u16string ListItem(const std::u16string& list, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = list.find(u';', start);
    if (start == std::u16string::npos) return {};
    ++start;
  }
  // For the last item find returns npos; the count is then larger than the rest, and substr stops
  // at the end.
  return list.substr(start, list.find(u';', start) - start);
}

bool bOwnLists(IMaskClient* client) { return client && !client->bDatesFollowRegion(); }

// A name of the device's locale; empty when it gives none.
std::u16string RegionalName(uint32_t item) {
  char16_t name[64];
  const int32_t written = platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, item, name, int32_t(std::size(name)));
  // The returned length includes the terminating null, which is left out here.
  return written > 0 ? std::u16string(name, size_t(written - 1)) : std::u16string();
}

// The client's list item, the device locale's name for a client that
// follows the regional settings, else the library's message.
std::u16string ChosenName(IMaskClient* client, bool days, size_t index, uint32_t regionalItem, uint32_t message) {
  if (bOwnLists(client)) {
    std::u16string mask, dayList, monthList;
    client->GetDateFormat(&mask, &dayList, &monthList);
    // A client's own list is final: a missing item gives an empty name, with no fall back to the
    // locale or the messages.
    return ListItem(days ? dayList : monthList, index);
  }
  const std::u16string name = client ? RegionalName(regionalItem) : std::u16string();
  return name.empty() ? Message(message) : name;
}

void SetFirstLetter(std::u16string& name, int32_t letterCase) {
  if (name.empty() || letterCase == 0) return;
  name[0] = char16_t(letterCase == 1 ? u_toupper(name[0]) : u_tolower(name[0]));
}

bool bOutside1252(const std::u16string& name) {
  uint8_t byte;
  for (char16_t c : name)
    if (!bWideCharTo1252(c, &byte)) return true;
  return false;
}

}  // namespace

std::u16string DayName(IMaskClient* client, int32_t day) {
  // Client lists and locale items begin with Monday, so Sunday (0) becomes index 6 and Monday (1)
  // index 0.
  const size_t fromMonday = size_t(day == 0 ? 6 : day - 1);
  const uint32_t message = day == 0 ? kMessageSundayName : kMessageMondayName + uint32_t(day - 1);
  return ChosenName(client, true, fromMonday, platform::LOCALE_SDAYNAME1 + uint32_t(fromMonday), message)
      .substr(0, kLongestName);
}

// The month must be at least 1, as 0 would wrap the unsigned index.
std::u16string MonthName(IMaskClient* client, int32_t month) {
  const size_t index = size_t(month - 1);
  return ChosenName(client, false, index, platform::LOCALE_SMONTHNAME1 + uint32_t(index),
                    kMessageFirstMonthName + uint32_t(index))
      .substr(0, kLongestName);
}

std::u16string FourLetterMonthName(IMaskClient* client, int32_t month) {
  if (client && !bOwnLists(client))
    if (std::u16string regional = RegionalName(platform::LOCALE_SABBREVMONTHNAME1 + uint32_t(month - 1));
        !regional.empty())
      return regional;
  // Cut as an abbreviation, but for a name of exactly four characters.
  const std::u16string name = MonthName(client, month);
  // "mars" stays whole here, where the plain abbreviation would give "mar".
  return name.size() == 4 ? name : ShapeMonthName(name, true, 0);
}

std::u16string ShapeDayName(std::u16string name, bool abbreviated, int32_t letterCase, uint32_t codePage) {
  // Dropping comes before the cut: a name of five characters keeps its last three, while cutting
  // first would leave one.
  if (letterCase == 1 && (codePage == 936 || codePage == 950 || codePage == 1256) && name.size() >= 3 &&
      bOutside1252(name))
    name.erase(0, 2);
  if (abbreviated) name = name.substr(0, 3);
  SetFirstLetter(name, letterCase);
  return name;
}

std::u16string ShapeMonthName(std::u16string name, bool abbreviated, int32_t letterCase) {
  if (abbreviated) {
    // Three letters would make "juin" and "juillet" the same, so these keep four: "juin" and
    // "juil".
    const bool jui = name.size() >= 3 && (name[0] | 0x20) == u'j' && (name[1] | 0x20) == u'u' &&
                     (name[2] | 0x20) == u'i';
    name = name.substr(0, jui ? 4 : 3);
  }
  SetFirstLetter(name, letterCase);
  return name;
}
