#pragma once
// The texts of the barcode component's messages, by number: those the
// barcode objects leave in their last error and those the language side
// raises; and the component's message table built from them.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/component/MessageTable.h"

// The language side's messages.
enum BarcodeLanguageMessage : uint32_t {
  kMsgNotAvailable = 32,      // (function name)
  kMsgCheckDigitRefused = 50,
  kMsgNoCheckDigit = 51,      // (type)
};

// The message's text, none when the table lacks the number.
std::optional<std::u16string_view> BarcodeMessageText(uint32_t number) noexcept;
// The text with its inserts %1 ... %9 replaced (an insert is never read as
// a format); the fixed texts for a missing or an empty message.
std::u16string FormatBarcodeMessage(uint32_t number, std::initializer_list<std::u16string_view> inserts);

const CMessageTable& BarcodeMessageTable() noexcept;
bool bLookUpBarcodeMessage(MessageLookup* request) noexcept;
