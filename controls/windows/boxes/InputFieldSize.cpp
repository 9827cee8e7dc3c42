// The size of an input box's field: room for its characters in its own
// font, with its frame, and the box's width for a text input.
#include <algorithm>
#include <string>

#include "common/values/TypeCodes.h"
#include "controls/masks/base/InputMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr char16_t kDigits[] = u"0123456789";
constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Characters asked for by an empty text without mask, and by a masked
// field whose mask shows none.
constexpr int32_t kEmptyTextCharacters = 50;
constexpr int32_t kEmptyMaskCharacters = 16;
// Room kept right of a text input, and what the size adds to the computed one.
constexpr int32_t kRightRoom = 12;
constexpr int32_t kExtraWidth = 6, kExtraHeight = 4;
// A check box's square and the gap before its caption.
constexpr int32_t kSquare = 13, kCaptionGap = 4;

// The field's window's device context with the field's font selected.
class FieldDc {
 public:
  explicit FieldDc(CField& field) noexcept : window_(field.hWnd()), dc_(ui::ClientDc(window_)) {
    const auto font = ui::Hgdi(ui::SendMessage(window_, ui::WM_GETFONT, 0, 0));
    if (dc_ && font) previous_ = gdi::SelectObject(dc_, font);
  }
  ~FieldDc() {
    if (!dc_) return;
    if (previous_) gdi::SelectObject(dc_, previous_);
    ui::ReleaseDc(window_, dc_);
  }
  ui::Hdc dc() const noexcept { return dc_; }

 private:
  ui::Hwnd window_;
  ui::Hdc dc_;
  ui::Hgdi previous_ = 0;
};

// What the frame adds to the field's client area.
ui::Size FrameExtra(CField& field) noexcept {
  const ui::Rect outer{0, 0, std::max(field.nWidth, 100), std::max(field.nHeight, 100)};
  const ui::Rect client = field.ClientRectOf(outer);
  return {outer.Width() - client.Width(), outer.Height() - client.Height()};
}

// The text of the edit field's mask (a number's positive section), empty
// without one.
std::u16string MaskText(CEdit& edit) {
  std::u16string text;
  CInputMask* mask = edit.pMask();
  uint32_t colour = 0;
  if (auto* number = dynamic_cast<CNumberMask*>(mask))
    text = number->GetSection(0, &colour);
  else if (mask)
    mask->GetMaskText(&text);
  return text;
}

// The measured size of a multi-line text in the field's font.
ui::Size MeasuredText(CEdit& edit, const std::u16string& text) noexcept {
  const FieldDc dc(edit);
  ui::Rect rect{0, 0, 10000, 10000};
  if (!dc.dc() ||
      gdi::DrawText(dc.dc(), text.c_str(), int32_t(text.size()), &rect,
                    gdi::DT_CALCRECT | gdi::DT_NOPREFIX | gdi::DT_EDITCONTROL) == 0)
    return {};
  return {rect.Width(), rect.Height()};
}

ui::Size CheckBoxSize(CCheckBox& box, const std::u16string& caption) noexcept {
  const FieldDc dc(box);
  ui::Size text{};
  if (dc.dc() && !caption.empty()) gdi::TextExtent(dc.dc(), caption.c_str(), int32_t(caption.size()), &text);
  const int32_t square = box.nScaleMetric(kSquare);
  const ui::Size frame = FrameExtra(box);
  return {square + (text.cx ? kCaptionGap + text.cx : 0) + frame.cx, std::max(square, text.cy) + frame.cy};
}

}  // namespace

ui::Size SizeForText(CField& field, int32_t characters, bool digits) noexcept {
  const FieldDc dc(field);
  const char16_t* sample = digits ? kDigits : kLetters;
  const int32_t count = digits ? 10 : 52;
  ui::Size extent{};
  if (dc.dc()) gdi::TextExtent(dc.dc(), sample, count, &extent);
  const int32_t nominal = digits ? extent.cx / 10 : (extent.cx / 26 + 1) / 2;
  const ui::Size frame = FrameExtra(field);
  return {characters * nominal + 2 + frame.cx, extent.cy + frame.cy};
}

ui::Size ComputeInputFieldSize(CField& field) noexcept {
  auto* edit = dynamic_cast<CEdit*>(&field);
  if (!edit) return SizeForText(field, kEmptyTextCharacters, false);
  int32_t kind = edit->nInputKind;
  if (kind == CEdit::kNumeric && edit->nValueType == kTypeCurrency) kind = CEdit::kCurrency;
  int32_t characters = kEmptyTextCharacters;
  ui::Size measured{};
  try {
    const std::u16string mask = MaskText(*edit);
    if (kind != CEdit::kText) {
      // Without a mask text the field still shows a number's worth.
      characters = mask.empty() ? kEmptyMaskCharacters : int32_t(mask.size());
    } else if (edit->bMultiline) {
      measured = MeasuredText(*edit, edit->GetControlText(0));
    } else {
      const std::u16string text = edit->GetControlText(0);
      if (CInputMask* shown = edit->pMask(); shown && !mask.empty())
        characters = shown->GetMaxLength() > 0 ? shown->GetMaxLength() : kEmptyMaskCharacters;
      else if (!text.empty())
        characters = int32_t(text.size());
    }
  } catch (...) {
    // No room for the texts: the field asks for the default room.
  }
  const bool digits = kind == CEdit::kNumeric || kind == CEdit::kCurrency;
  const ui::Size size = SizeForText(field, characters, digits);
  return {std::max(size.cx, measured.cx), std::max(size.cy, measured.cy)};
}

void SizeInputField(BoxHookContext& hook, bool textInput) noexcept {
  CField* field = hook.request.input ? hook.request.input->field : nullptr;
  if (!hook.box || !field || !field->hWnd()) return;
  ui::Size size{};
  if (auto* box = dynamic_cast<CCheckBox*>(field)) {
    size = CheckBoxSize(*box, hook.request.input->yesNoCaption);
  } else {
    const ui::Size computed = ComputeInputFieldSize(*field);
    int32_t width = computed.cx;
    if (textInput) {
      ui::Rect client{};
      ui::ClientRect(hook.box, &client);
      width = std::max(client.right - field->nX - client.left - kRightRoom, FrameExtra(*field).cx);
    }
    size = {width + kExtraWidth, computed.cy + kExtraHeight};
  }
  field->nDescWidth = field->nWidth = size.cx;
  field->nDescHeight = field->nHeight = size.cy;
  const ui::Rect client = field->ClientRectOf({field->nX, field->nY, field->nX + size.cx, field->nY + size.cy});
  ui::SetWindowPosition(field->hWnd(), 0, client.left, client.top, client.Width(), client.Height(),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}
