#include "controls/standard/edit/NativeEdit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/edit/Edit.h"
#include "platform/Modules.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSetText = 0x000C, kGetText = 0x000D, kGetTextLength = 0x000E, kGetSelection = 0x00B0,
                   kSetSelection = 0x00B1, kLineScroll = 0x00B6, kScrollCaret = 0x00B7, kLineIndex = 0x00BB,
                   kReplaceSelection = 0x00C2, kLimitText = 0x00C5, kCanUndo = 0x00C6, kUndo = 0x00C7,
                   kFirstVisibleLine = 0x00CE, kSetFont = 0x0030, kGetFont = 0x0031, kGetFormatRect = 0x00B2, kSetFormatRect = 0x00B4, kSetInputMode = 0x00DE, kCut = 0x0300, kCopy = 0x0301, kPaste = 0x0302;

int32_t Word(const void* pointer) { return int32_t(uintptr_t(pointer)); }

}  // namespace

ui::Hwnd CNativeEdit::hWindow() const noexcept { return owner_ ? owner_->hWnd() : 0; }

// Straight to the native procedure: the field's own handlers are not asked again.
int32_t CNativeEdit::Send(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  if (!hWindow()) return 0;
  return owner_->CallDefaultProc(message, wParam, lParam);
}

void CNativeEdit::SetText(const std::u16string& text) noexcept {
  if (!hWindow() || (text.empty() && nTextLength() == 0)) return;
  Send(kSetText, 0, Word(text.c_str()));
}

std::u16string CNativeEdit::GetText() noexcept {
  const int32_t length = nTextLength();
  if (length <= 0) return {};
  std::vector<char16_t> buffer(size_t(length) + 1, u'\0');
  const int32_t copied = Send(kGetText, uint32_t(buffer.size()), Word(buffer.data()));
  return std::u16string(buffer.data(), size_t(std::clamp(copied, 0, length)));
}

int32_t CNativeEdit::nTextLength() noexcept { return std::max(Send(kGetTextLength, 0, 0), 0); }

int32_t CNativeEdit::nGetText(char16_t* buffer, uint32_t size) noexcept {
  const std::u16string& marked = owner_ ? owner_->MarkedUpText() : std::u16string();
  const std::u16string text = !marked.empty() && !owner_->bMultiline ? marked : GetText();
  if (!buffer || size == 0) return int32_t(text.size());
  const size_t copied = std::min<size_t>(size - 1, text.size());
  std::memcpy(buffer, text.data(), copied * sizeof(char16_t));
  buffer[copied] = u'\0';
  return int32_t(copied);
}

void CNativeEdit::ReplaceSelection(const std::u16string& text) noexcept {
  Send(kReplaceSelection, 1, Word(text.c_str()));
}

void CNativeEdit::SetSelection(int32_t start, int32_t end, bool scroll) noexcept {
  Send(kSetSelection, uint32_t(start), end);
  if (scroll) Send(kScrollCaret, 0, 0);
}

void CNativeEdit::GetSelection(int32_t* start, int32_t* end) noexcept {
  uint32_t from = 0, to = 0;
  if (hWindow()) Send(kGetSelection, uint32_t(Word(&from)), Word(&to));
  *start = int32_t(from);
  *end = int32_t(to);
}

void CNativeEdit::SetLimit(int32_t length) noexcept { Send(kLimitText, uint32_t(std::max(length, 0)), 0); }

void CNativeEdit::InsertText(const std::u16string& text) noexcept { ReplaceSelection(text); }

bool CNativeEdit::bCanUndo() noexcept { return Send(kCanUndo, 0, 0) != 0; }

void CNativeEdit::Undo() noexcept { Send(kUndo, 0, 0); }

bool CNativeEdit::bCut() noexcept {
  const std::u16string before = GetText();
  Send(kCut, 0, 0);
  return GetText() != before;
}

void CNativeEdit::Copy() noexcept { Send(kCopy, 0, 0); }

bool CNativeEdit::bPaste() noexcept {
  const std::u16string before = GetText();
  Send(kPaste, 0, 0);
  return GetText() != before;
}

void CNativeEdit::DeleteSelection() noexcept { Send(kReplaceSelection, 1, Word(u"")); }

void CNativeEdit::SetInputMode(int32_t word) noexcept { Send(kSetInputMode, 0, word); }

int32_t CNativeEdit::nFirstVisibleLine() noexcept { return Send(kFirstVisibleLine, 0, 0); }

int32_t CNativeEdit::nScrollToLine(int32_t line) noexcept {
  Send(kLineScroll, 0, line - 1);
  return Send(kLineIndex, uint32_t(nFirstVisibleLine()), 0);
}

// A field without a font of its own keeps the control's.
void CNativeEdit::SetFont() noexcept {
  const platform::gdi::Hgdi font = owner_ ? owner_->hTextFont() : 0;
  if (font) Send(kSetFont, uint32_t(font), 1);
}

// Inside the field's frame, two pixels from it; a margin counts from the
// control's edge (or the button area's) and keeps the text inside the
// frame too. A one-line field's line is centred in its height.
void CNativeEdit::SetFormatRect() noexcept {
  constexpr int32_t kTextPadding = 2;
  if (!hWindow() || !owner_) return;
  const ui::Rect area = owner_->FrameArea(), inner = owner_->TextArea();
  const int32_t width = area.Width();
  const int32_t left = owner_->nLeftMargin ? std::max(area.left + std::clamp(owner_->nLeftMargin, 0, width), inner.left)
                                           : inner.left + kTextPadding;
  const int32_t right = owner_->nRightMargin
                            ? std::min(area.right - std::clamp(owner_->nRightMargin, 0, width), inner.right)
                            : inner.right - kTextPadding;
  ui::Rect format{left, inner.top, std::max(left, right), std::max(inner.top, inner.bottom)};
  const int32_t line = nLineHeight();
  if (!owner_->bMultiline && line > 0 && line < format.Height()) {
    format.top += (format.Height() - line) / 2;
    format.bottom = format.top + line;
  }
  Send(kSetFormatRect, 0, Word(&format));
}

int32_t CNativeEdit::nLineHeight() noexcept {
  namespace gdi = platform::gdi;
  const gdi::Hgdi font = gdi::Hgdi(Send(kGetFont, 0, 0));
  const ui::Hdc dc = font ? ui::ClientDc(hWindow()) : 0;
  if (!dc) return 0;
  const gdi::Hgdi previous = gdi::SelectObject(dc, font);
  gdi::TextMetric metrics{};
  const bool measured = gdi::TextMetrics(dc, &metrics);
  gdi::SelectObject(dc, previous);
  ui::ReleaseDc(hWindow(), dc);
  return measured ? metrics.height : 0;
}

bool CNativeEdit::bTextFits(const std::u16string& text) noexcept {
  namespace gdi = platform::gdi;
  const gdi::Hgdi font = gdi::Hgdi(Send(kGetFont, 0, 0));
  if (!font) return true;
  ui::Rect format{};
  Send(kGetFormatRect, 0, Word(&format));
  const ui::Hdc dc = ui::ClientDc(hWindow());
  if (!dc) return true;
  const gdi::Hgdi previous = gdi::SelectObject(dc, font);
  ui::Rect measured{};
  gdi::DrawText(dc, text.c_str(), int32_t(text.size()), &measured,
                gdi::DT_CALCRECT | gdi::DT_NOCLIP | gdi::DT_EXPANDTABS | gdi::DT_SINGLELINE);
  gdi::SelectObject(dc, previous);
  ui::ReleaseDc(hWindow(), dc);
  return measured.Width() <= format.Width();
}

const char16_t* CInkEdit::pszClassName() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return CNativeEdit::pszClassName();
  if (!application->hRichInk && !application->bRichInkLoadTried) {
    application->bRichInkLoadTried = true;
    application->hRichInk = platform::LoadModule(kModuleName);
  }
  return application->hRichInk ? u"RichInk" : CNativeEdit::pszClassName();
}
