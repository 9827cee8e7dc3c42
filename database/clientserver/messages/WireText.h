#pragma once
// Texts as a server connection carries them: UTF-8 when the server has
// capability 106, else code page 1252 (characters it lacks become '?').
#include <cstdint>
#include <string>
#include <string_view>

class IServerPeer;

std::string WireBytesOf(const IServerPeer* peer, std::u16string_view text);
std::u16string TextOfWireBytes(const IServerPeer* peer, std::string_view bytes);
// Code page 1252 whatever the peer.
std::string AnsiBytesOf(std::u16string_view text);
std::u16string TextOfAnsiBytes(std::string_view bytes);
