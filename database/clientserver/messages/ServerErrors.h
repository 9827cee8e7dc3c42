#pragma once
// The serialised form in which errors cross the connection, both ways:
// module name (and title), level, codes, system message, message and
// detail lines, flags, the code position (capability 24), the info items
// (some by capability) and the inner errors, recursively.
class CBinaryStream;
class CXError;
class IServerPeer;

void WriteServerError(const IServerPeer* peer, CBinaryStream& stream, const CXError& error);
// Reads into an engine error object; false when the bytes do not hold a
// whole error (counts are checked against what is there, and inner errors
// nest at most a few levels), the object then keeping what was read.
bool ReadServerError(const IServerPeer* peer, CBinaryStream& stream, CXError& error);
