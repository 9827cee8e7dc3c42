/*
 * Tests the text against a fixed list of prefixes and cuts the content out behind the one that
 * matches. AfterPrefix turns a match into the offset where the content starts; UpToQuestionMark
 * and MessageBody search the uncut text from that offset, while WifiContent gets a view already
 * cut there. No prefix in the list begins another, so the order of the tests does not change the
 * result.
 */
#include "barcodes/values/ContentParser.h"

#include "common/text/WideText.h"

namespace {

size_t SkipSpaces(std::u16string_view text) noexcept {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return i;
}

// The position after the prefix (leading spaces of the text skipped, case
// ignored), or npos when the text does not begin with it.
size_t AfterPrefix(std::u16string_view text, std::u16string_view prefix) noexcept {
  const size_t start = SkipSpaces(text);
  // SkipSpaces returns at most text.size(), so the subtraction cannot wrap, and this test keeps
  // text[start + i] in range below.
  if (text.size() - start < prefix.size()) return std::u16string_view::npos;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (nCharUpper(text[start + i]) != nCharUpper(prefix[i])) return std::u16string_view::npos;
  return start + prefix.size();
}

// From `start` up to the first "?" at or after it, or to the end.
std::u16string UpToQuestionMark(std::u16string_view text, size_t start) {
  const size_t end = text.find(u'?', start);
  return std::u16string(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

// The value of the parameter "body", introduced by "?" first, else by "&".
std::u16string MessageBody(std::u16string_view text, size_t start) {
  // "?body=" is searched for through the whole rest before "&body=" is tried, and in lower case
  // only. In "SMS:123?body=Hi&x=1" the key is found at 7, the value starts at 13 and ends at 15,
  // giving "Hi".
  for (std::u16string_view key : {u"?body=", u"&body="}) {
    const size_t found = text.find(key, start);
    if (found == std::u16string_view::npos) continue;
    const size_t value = found + key.size();
    const size_t end = text.find(u'&', value);
    return std::u16string(text.substr(value, end == std::u16string_view::npos ? std::u16string_view::npos : end - value));
  }
  return {};
}

// The order of the result is fixed whatever the order of the fields: "T:WPA;S:Home;P:x;;" gives
// Home, WPA and x, parted by tabs. A missing field leaves its place empty, and a repeated one
// keeps its last value.
std::u16string WifiContent(std::u16string_view rest) {
  std::u16string name, security, password;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(u';', start);
    if (end == std::u16string_view::npos) end = rest.size();
    const std::u16string_view field = rest.substr(start, end - start);
    // An empty field ends the walk, as at ";;" or after a closing ";". Without a closing ";" start
    // becomes size() + 1 and the loop condition ends it.
    if (field.empty()) break;
    if (field.substr(0, 2) == u"T:") security = field.substr(2);
    else if (field.substr(0, 2) == u"S:") name = field.substr(2);
    else if (field.substr(0, 2) == u"P:") password = field.substr(2);
    start = end + 1;
  }
  return name + u'\t' + security + u'\t' + password;
}

}  // namespace

BarcodeContent ParseContent(std::u16string_view text) {
  constexpr auto npos = std::u16string_view::npos;
  size_t at;
  if ((at = AfterPrefix(text, u"mailto:")) != npos) return {kContentMail, UpToQuestionMark(text, at)};
  if ((at = AfterPrefix(text, u"tel:")) != npos) return {kContentTelephone, UpToQuestionMark(text, at)};
  if ((at = AfterPrefix(text, u"market://search?q=pname:")) != npos)
    return {kContentStore, std::u16string(text.substr(at))};
  // The second assignment to at runs only when the first gave npos, so a match on "SMS:" is kept.
  if ((at = AfterPrefix(text, u"SMS:")) != npos || (at = AfterPrefix(text, u"MMS:")) != npos) {
    std::u16string content = UpToQuestionMark(text, at);
    const std::u16string body = MessageBody(text, at);
    if (!body.empty()) content += u"\r\n" + body;
    return {kContentMessage, content};
  }
  if ((at = AfterPrefix(text, u"urlto::")) != npos) return {kContentBookmark, std::u16string(text.substr(at))};
  if ((at = AfterPrefix(text, u"WIFI:")) != npos) return {kContentWifi, WifiContent(text.substr(at))};
  // Leading spaces skipped for the prefix tests are still in the text returned here.
  return {kContentText, std::u16string(text)};
}
