#include "pcl/text/TextRoutine.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

namespace {

constexpr int32_t kDefaultTabLength = 8;

// The width of one piece (no tab inside).
int32_t nPieceWidth(gdi::Hdc dc, std::u16string_view piece) noexcept {
  if (piece.empty()) return 0;
  gdi::Size size = {};
  return gdi::TextExtent(dc, piece.data(), int32_t(piece.size()), &size) ? size.cx : 0;
}

// Where the piece after a tab starts: one tab width further than the tab
// widths the piece fills.
int32_t nAfterTab(int32_t start, int32_t width, int32_t tabWidth) noexcept {
  return tabWidth > 0 ? start + (width / tabWidth + 1) * tabWidth : start + width;
}

// The width of a line, tabs expanded from its start when asked.
int32_t nLineWidth(gdi::Hdc dc, std::u16string_view line, bool expandTabs, int32_t tabWidth) noexcept {
  if (!expandTabs) return nPieceWidth(dc, line);
  int32_t x = 0;
  for (;;) {
    const size_t tab = line.find(u'\t');
    const int32_t width = nPieceWidth(dc, line.substr(0, tab));
    if (tab == line.npos) return x + width;
    x = nAfterTab(x, width, tabWidth);
    line.remove_prefix(tab + 1);
  }
}

// Draws a line from x, piece by piece between its tabs.
void DrawLine(gdi::Hdc dc, std::u16string_view line, int32_t x, int32_t y, bool expandTabs, int32_t tabWidth,
              uint32_t options, const gdi::Rect& clip) noexcept {
  for (;;) {
    const size_t tab = expandTabs ? line.find(u'\t') : line.npos;
    const std::u16string_view piece = line.substr(0, tab);
    if (!piece.empty()) gdi::ExtTextOut(dc, x, y, options, &clip, piece.data(), int32_t(piece.size()), nullptr);
    if (tab == line.npos) return;
    x = nAfterTab(x, nPieceWidth(dc, piece), tabWidth);
    line.remove_prefix(tab + 1);
  }
}

// The text cut into lines: the whole text in single-line mode, else at CR
// LF, LF or CR. Each line is at most the line limit; counts say how many
// text characters each used (its break included).
struct Lines {
  std::vector<std::u16string_view> shown;
  std::vector<int32_t> used;
};

Lines CutLines(std::u16string_view text, bool singleLine) {
  Lines lines;
  while (!text.empty() || lines.shown.empty()) {
    size_t end = singleLine ? text.size() : std::min(text.find(u'\n'), text.find(u'\r'));
    if (end == text.npos) end = text.size();
    size_t next = end;
    if (next < text.size()) next += text.substr(end, 2) == u"\r\n" ? 2 : 1;
    lines.shown.push_back(text.substr(0, std::min<size_t>(end, kTextLineLimit)));
    lines.used.push_back(int32_t(next));
    text.remove_prefix(next);
    if (text.empty()) break;
  }
  return lines;
}

}  // namespace

int32_t nDrawTextEx(gdi::Hdc dc, const char16_t* text, int32_t length, gdi::Rect* rect, uint32_t format,
                    DrawTextParams* params) noexcept {
  if (!rect) return 0;
  if (format & gdi::DT_SINGLELINE) format &= ~gdi::DT_WORDBREAK;
  if (format & gdi::DT_CALCRECT) format |= gdi::DT_NOCLIP;
  gdi::TextMetric metrics = {};
  if (!gdi::TextMetrics(dc, &metrics)) return 0;
  const std::u16string_view all = !text ? std::u16string_view()
                                  : length < 0 ? std::u16string_view(text)
                                               : std::u16string_view(text, size_t(length));
  const int32_t lineHeight =
      metrics.height + ((format & gdi::DT_EXTERNALLEADING) ? metrics.externalLeading : 0);
  const int32_t tabLength = (format & gdi::DT_TABSTOP) && params ? params->iTabLength : kDefaultTabLength;
  const int32_t tabWidth = tabLength * metrics.aveCharWidth;
  const int32_t leftMargin = params ? params->iLeftMargin * metrics.aveCharWidth : 0;
  const int32_t rightMargin = params ? params->iRightMargin * metrics.aveCharWidth : 0;
  const bool expandTabs = (format & gdi::DT_EXPANDTABS) != 0;
  const bool clip = !(format & gdi::DT_NOCLIP);
  Lines lines;
  try {
    lines = CutLines(all, (format & gdi::DT_SINGLELINE) != 0);
  } catch (...) {
    return 0;
  }
  const int32_t left = rect->left + leftMargin, right = rect->right - rightMargin;
  int32_t y = rect->top, widest = 0;
  uint32_t used = 0;
  for (size_t i = 0; i < lines.shown.size(); ++i) {
    const int32_t width = nLineWidth(dc, lines.shown[i], expandTabs, tabWidth);
    widest = std::max(widest, width);
    used += uint32_t(lines.used[i]);
    if (!(format & gdi::DT_CALCRECT)) {
      int32_t x = left, top = y;
      if (format & gdi::DT_CENTER) x = left + (right - left - width) / 2;
      if (format & gdi::DT_RIGHT) x = right - width;
      if (format & gdi::DT_SINGLELINE) {
        if (format & gdi::DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        if (format & gdi::DT_BOTTOM) top = rect->bottom - lineHeight;
      }
      DrawLine(dc, lines.shown[i], x, top, expandTabs, tabWidth, clip ? gdi::ETO_CLIPPED : 0, *rect);
    }
    y += lineHeight;
    // The line is the last when it passes the bottom, in an edit control
    // when the next one would.
    const int32_t reach = (format & gdi::DT_EDITCONTROL) ? y + lineHeight - 1 : y;
    if (clip && reach > rect->bottom) break;
  }
  if (params) params->uiLengthDrawn = used;
  if (format & gdi::DT_CALCRECT) {
    rect->right = rect->left + widest + leftMargin + rightMargin;
    rect->bottom = y;
  }
  return y - rect->top;
}

int32_t nTabbedWidth(gdi::Hdc dc, const char16_t* text, int32_t count) noexcept {
  if (count < 1 || !text) return 0;
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(dc, &metrics);
  return nLineWidth(dc, std::u16string_view(text, size_t(count)), true, kDefaultTabLength * metrics.aveCharWidth);
}

uint32_t nTextExtentTabbed(gdi::Hdc dc, const char16_t* text, int32_t count) noexcept {
  gdi::TextMetric metrics = {};
  gdi::TextMetrics(dc, &metrics);
  return (uint32_t(nTabbedWidth(dc, text, count)) & 0xffff) | uint32_t(metrics.height) << 16;
}
