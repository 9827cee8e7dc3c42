/*
 * Fills a dialog request with its buttons, default and cancel positions and icon. Both PrepareBox
 * forms end in the same steps. Buttons must be added before the positions are placed, because
 * these are clamped to the button count.
 */
#include "controls/windows/boxes/DialogRequest.h"

#include <algorithm>

#include "common/heapstrings/HeapString.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"

uint32_t nIconFlags(int32_t iconKind) noexcept {
  switch (iconKind) {
    case 1: return 0x20;
    case 2: return 0x30;
    case 3: return 0x40;
    default: return 0;
  }
}

void AddCaptions(CDialogRequest& request, std::u16string_view captions) {
  int32_t number = 1;
  // The "<=" keeps an empty last line: "A\n" gives buttons "A" (1) and "" (2), then start becomes
  // 3 and the loop ends.
  for (size_t start = 0; start <= captions.size();) {
    size_t end = captions.find(u'\n', start);
    if (end == std::u16string_view::npos) end = captions.size();
    std::u16string caption(captions.substr(start, end - start));
    if (!caption.empty() && caption.back() == u'\r') caption.pop_back();
    request.buttons.push_back({caption, {}, number++});
    start = end + 1;
  }
}

void SetIcon(CDialogRequest& request, std::u16string_view icon) {
  if (icon == u"@1" || icon == u"@2" || icon == u"@3") {
    request.iconKind = icon[1] - u'0';
  } else {
    request.iconKind = 0;
    request.image = icon;
  }
}

void PlaceDefaultAndCancel(CDialogRequest& request, int32_t defaultButton, int32_t cancelButton) noexcept {
  // At least 1, so the clamps keep a valid range without buttons. With three buttons, default 5
  // and cancel -1 are both stored as 2.
  const int32_t n = std::max(int32_t(request.buttons.size()), 1);
  if (cancelButton < 0) cancelButton = n;
  request.defaultButton = std::clamp(defaultButton, 1, n) - 1;
  request.cancelButton = std::clamp(cancelButton, 1, n) - 1;
}

void AddMessageButtons(CDialogRequest& request, int32_t secondNumber) {
  request.buttons.push_back({ComponentText(kMessageFirstBoxButton), {}, 1});
  request.buttons.push_back({ComponentText(kMessageSecondBoxButton), {}, secondNumber});
}

std::u16string ValueCaption(const CTypedValue& value) {
  if (value.bIsEmpty()) return u"<Empty>";
  if (value.bIsNull()) return u"<NULL>";
  // Converted in a copy, as the caller's value must keep its type.
  CTypedValue text(value);
  const char16_t* characters = nullptr;
  if (text.nConvert(kTypeOwnWideText, 0, nullptr) != 0 || text.nLowType() != kTypeOwnWideText ||
      text.nGetTextW(&characters) != 0)
    return u"<ERROR>";
  return characters ? characters : u"";
}

void PrepareBox(CDialogRequest& request, int32_t defaultButton, int32_t cancelButton, std::u16string_view icon) {
  if (request.buttons.empty()) {
    AddMessageButtons(request, 2);
    // The caller's positions are replaced; -1 resolves to the second button, stored as 1.
    defaultButton = 1;
    cancelButton = -1;
  }
  PlaceDefaultAndCancel(request, defaultButton, cancelButton);
  SetIcon(request, icon);
}

void PrepareBox(CDialogRequest& request, std::u16string_view captions, int32_t defaultButton, int32_t cancelButton,
                std::u16string_view icon) {
  // AddCaptions would turn an empty list into one blank button, and the message buttons would then
  // not be added.
  if (!captions.empty()) AddCaptions(request, captions);
  PrepareBox(request, defaultButton, cancelButton, icon);
}
