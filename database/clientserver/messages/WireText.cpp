#include "database/clientserver/messages/WireText.h"

#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "database/clientserver/peer/ServerPeer.h"

std::string AnsiBytesOf(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    uint8_t b = '?';
    bWideCharTo1252(c, &b);
    out.push_back(char(b));
  }
  return out;
}

std::u16string TextOfAnsiBytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(nAnsi1252ToWideChar(uint8_t(b)));
  return out;
}

std::string WireBytesOf(const IServerPeer* peer, std::u16string_view text) {
  return bPeerUsesUtf8(peer) ? Utf16ToUtf8(text) : AnsiBytesOf(text);
}

std::u16string TextOfWireBytes(const IServerPeer* peer, std::string_view bytes) {
  return bPeerUsesUtf8(peer) ? Utf8ToUtf16(bytes) : TextOfAnsiBytes(bytes);
}
