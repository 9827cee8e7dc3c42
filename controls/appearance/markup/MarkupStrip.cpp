// Markup stripped to plain text: runs are kept, most elements leave one
// ESC behind (none with kStripPlain), images their reference and text
// boxes their stripped text.
#include <string>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/markup/MarkupParsing.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "common/strings/CRefString.h"
#include "common/strings/StringCodePages.h"

namespace {

using markup::nReadColour;
using markup::nReadNumber;
using markup::SkipClosing;

// Adjacent elements share one ESC, and none is put at the start of the output.
void PutEscape(std::u16string& out, uint32_t flags) noexcept {
  if ((flags & kStripPlain) || out.empty() || out.back() == kMarkupEscape) return;
  out += kMarkupEscape;
}

// The position after the font change at `at`.
size_t SkipFontChange(const std::u16string& text, size_t at) noexcept {
  if (at < text.size() && text[at] == u'C') ++at;
  if (at >= text.size()) return at;
  const char16_t kind = text[at++];
  if (kind == u'G' || kind == u'I' || kind == u'S') {
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) return at + 1;
    if (kind == u'G') nReadNumber(text, &at, 0);
    return at;
  }
  if (kind == u'T') {
    // A T without its partner skips just itself, while an unclosed parenthesis below skips the
    // rest of the text.
    const size_t end = text.find(u'T', at);
    return end == std::u16string::npos ? at : end + 1;
  }
  if (kind == u'(') {
    const size_t close = text.find(u')', at);
    return close == std::u16string::npos ? text.size() : close + 1;
  }
  return at;
}

// The position after the parameters of a D, R or E element.
size_t SkipShape(const std::u16string& text, size_t at, int32_t colours) noexcept {
  if (at >= text.size() || text[at] != u'(') return at;
  ++at;
  // Omitted numbers are harmless here, since the values are dropped and only the position matters.
  for (int i = 0; i < 4; ++i) nReadNumber(text, &at, 0);
  for (int i = 0; i < colours; ++i) {
    // nReadColour consumes whatever character it meets, so without this test an omitted colour
    // would swallow the closing parenthesis.
    if (at < text.size() && text[at] != u')') nReadColour(text, &at, 0, 0);
    SkipClosing(text, &at, u',');
  }
  SkipClosing(text, &at, u')');
  return at;
}

// A sign and at most four digits belong to the position; in "12345" the 5 stays as text.
size_t SkipPosition(const std::u16string& text, size_t at) noexcept {
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) ++at;
  for (int digits = 0; digits < 4 && at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++digits) ++at;
  return at;
}

}  // namespace

// Copies the run before each ESC, then lets the element's letter decide how far to jump. Every
// pass moves beyond the ESC it found, so the loop ends; an ESC that is the last character is
// dropped.
std::u16string pszStripMarkup(const std::u16string& text, uint32_t flags) noexcept {
  std::u16string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t escape = text.find(kMarkupEscape, at);
    out.append(text, at, escape == std::u16string::npos ? std::u16string::npos : escape - at);
    if (escape == std::u16string::npos || escape + 1 >= text.size()) break;
    const char16_t letter = text[escape + 1];
    at = escape + 2;
    switch (letter) {
      case u'V': break;
      case u'K':
      case u'L': {
        // Everything up to and including the next ESC K is left out. Without one, only the ESC and
        // its letter go.
        const size_t next = text.find(u"\x1BK", at);
        if (next != std::u16string::npos) at = next + 2;
        break;
      }
      case u'A':
        PutEscape(out, flags);
        if (at < text.size() && text[at] == u'(') {
          const size_t close = text.find(u')', at);
          at = close == std::u16string::npos ? text.size() : close + 1;
        }
        break;
      case u'F':
      // The colour is read only to move the position, so the base colours don't matter.
      case u'T': PutEscape(out, flags), nReadColour(text, &at, 0, 0); break;
      case u'X':
      case u'Y': PutEscape(out, flags), at = SkipPosition(text, at); break;
      case u'P': PutEscape(out, flags), at = SkipFontChange(text, at); break;
      case u'D': PutEscape(out, flags), at = SkipShape(text, at, 1); break;
      case u'R':
      case u'E': PutEscape(out, flags), at = SkipShape(text, at, 2); break;
      case u'B': {
        PutEscape(out, flags);
        const markup::ImageElement image = markup::ReadImage(text, at);
        // An incomplete element loses its ESC and letter, but its parameters stay in the output.
        if (!image.complete) break;  // the rest is text
        if (!(flags & kStripPlain)) out += image.reference;
        at = image.end;
        break;
      }
      case u'C': {
        PutEscape(out, flags);
        const markup::TextBoxElement box = markup::ReadTextBox(text, at);
        if (!box.complete) break;
        // The box's text may hold markup of its own. It cannot contain the quote that enclosed it,
        // and there are only two quote characters, so the recursion goes at most two levels deep.
        out += pszStripMarkup(box.text, flags);
        at = box.end;
        break;
      }
      // A second ESC directly after the first is kept for the next pass, which reads it as the
      // start of an element.
      default: at = escape + 1;  // the ESC is dropped, the character kept
    }
  }
  return out;
}

// Strips in UTF-16, where the second byte of a double-byte character cannot be mistaken for a
// bracket or letter. If either conversion fails, the text comes back unchanged, markup included.
std::string StripMarkupAnsi(const std::string& text) noexcept {
  const uint32_t codePage = nVmDescriptionCodePage();
  CRefString wide;
  std::string out;
  if (wide.nAssignFromMultiByte(text.data(), int32_t(text.size()), codePage) != 0) return text;
  const std::u16string plain =
      pszStripMarkup(wide.nWideLength() ? std::u16string(wide.pszGet(), wide.nWideLength()) : u"", kStripPlain);
  if (!bCodePageFromWide(codePage, plain.data(), uint32_t(plain.size()), '?', &out)) return text;
  return out;
}
