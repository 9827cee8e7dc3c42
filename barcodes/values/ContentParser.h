#pragma once
// What the text of a read barcode holds: mail, telephone, SMS and MMS,
// application store, bookmark and Wi-Fi settings are recognised by their
// prefix and cut to their content; anything else is plain text.
#include <cstdint>
#include <string>

enum BarcodeContentKind : int32_t {
  kContentNone = 0,
  kContentText = 1,
  kContentTelephone = 2,
  kContentMessage = 3,
  kContentMail = 4,
  kContentContact = 5,
  kContentPosition = 6,
  kContentBookmark = 7,
  kContentStore = 8,
  kContentWifi = 9,
};

struct BarcodeContent {
  int32_t kind = kContentText;
  std::u16string text;
};

// Never fails: an unrecognised or malformed text is kind 1, the whole text.
BarcodeContent ParseContent(std::u16string_view text);
