#pragma once
// The locale items that masks and display formats read: by item index, with
// the default text their caller gives. Short answers of the system are kept
// for the life of the library.
#include <cstdint>
#include <string>

enum LocaleItemIndex : uint32_t {
  kLocaleCurrencyDigits,
  kLocaleCurrencyPosition,
  kLocaleDigits,
  kLocaleCurrencySymbol,
  kLocaleDecimalSeparator,
  kLocaleShortDate,
  kLocaleThousandSeparator,
  kLocaleTimeFormat,
  kLocaleItemCount,
};

// The longest answer kept, in characters.
inline constexpr uint32_t kLocaleCachedLength = 15;

// Where a mask description takes its locale items from: the system's
// answer or always the default.
using LocaleItemSource = int32_t (*)(uint32_t index, const char16_t* defaultText, char16_t** out);

// The system's answer into the heap string out, 1; the default text and 0
// when the system gives none or the index is unknown.
int32_t GetLocaleItem(uint32_t index, const char16_t* defaultText, char16_t** out) noexcept;
// The default text, 1.
int32_t GetDefaultItem(uint32_t index, const char16_t* defaultText, char16_t** out) noexcept;
// The same as a text of its own.
std::u16string LocaleItemText(uint32_t index, const char16_t* defaultText);
