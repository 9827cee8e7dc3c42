/*
 * Writes an error with its info items and inner errors into a message, and rebuilds one from
 * received bytes. Both directions walk the same fields in the same order and let the same peer
 * capabilities decide which optional parts exist, so a change on one side needs its match on the
 * other. The reader tests the remaining length before fixed-size fields and checks counts before
 * looping. A false result can leave the target error partly filled.
 */
#include "database/clientserver/messages/ServerErrors.h"

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"

namespace {

// Inner errors nest no deeper than this, so that a hostile server cannot
// exhaust the stack.
constexpr uint32_t kInnerDepthLimit = 8;
// The fewest bytes an info item and an inner error take.
constexpr uint32_t kInfoItemBytes = 4;
// An empty module (1), level and three codes (16), three empty texts (3), the extra number, the
// info count and the inner count (4 each) make 32 bytes.
constexpr uint32_t kErrorBytes = 1 + 16 + 3 + 4 + 4 + 4;

// The form of an item's value behind its id; kNothing means that the id travels alone.
enum class InfoForm { kNothing, kInt64, kInt32, kText };

// Both the writer and the reader use this choice, since the id is all that tells how many bytes
// follow. The special ids must be tested before the last line, which takes every other id from 1
// to EIT_LAST as text.
InfoForm FormOf(const IServerPeer* peer, int32_t id) {
  if (id == EIT_RECNUM) return InfoForm::kInt64;
  if (id == EIT_BASECODE || id == EIT_NATIVECODE || id == EIT_ADOCODE || id == EIT_DATAACCESS) return InfoForm::kInt32;
  if (id >= EIT_INFOCLIENT && id <= EIT_DATEHEURE)
    return peer && peer->bHasCapability(kCapErrorInfo22) ? InfoForm::kText : InfoForm::kNothing;
  if (id == EIT_CORRIGE_ETAT || (id >= EIT_POINTER && id <= EIT_EXCEPTIONDOTNET)) return InfoForm::kNothing;
  if (id == EIT_POSITION_ERREUR)
    return peer && peer->bHasCapability(kCapErrorPlace) ? InfoForm::kText : InfoForm::kNothing;
  return id >= 1 && id <= EIT_LAST ? InfoForm::kText : InfoForm::kNothing;
}

const char16_t* TextOr(const char16_t* text) { return text ? text : u""; }

void WriteInfoItems(const IServerPeer* peer, CBinaryStream& stream, const CXError& error) {
  // The count precedes the items, so a first pass finds it. It must leave out the same two ids as
  // the loop below, or the reader would lose its place.
  uint32_t count = 0;
  for (uint32_t i = 0; i < error.nInfoCount(); ++i) {
    int32_t id = 0;
    uint64_t value = 0;
    error.GetInfoItemAt(i, &id, &value);
    if (id != EIT_HLOCKTIME && id != EIT_HCNXID) ++count;
  }
  stream.WriteInt32(count);
  for (uint32_t i = 0; i < error.nInfoCount(); ++i) {
    int32_t id = 0;
    uint64_t value = 0;
    error.GetInfoItemAt(i, &id, &value);
    if (id == EIT_HLOCKTIME || id == EIT_HCNXID) continue;
    // The replacement still counts as one item, so the number written above stays right.
    if (id == EIT_DATAACCESS) {
      // The object of a data access does not travel: its text stands for it.
      stream.WriteInt32(EIT_INFOCS);
      WriteVersionedString(peer, stream, u"");
      continue;
    }
    stream.WriteInt32(uint32_t(id));
    switch (FormOf(peer, id)) {
      case InfoForm::kInt64: stream.WriteInt64(value); break;
      case InfoForm::kInt32: stream.WriteInt32(uint32_t(value)); break;
      case InfoForm::kText: {
        const char16_t* text = nullptr;
        error.bGetInfoItem(id, &text);
        WriteVersionedString(peer, stream, text);
        break;
      }
      case InfoForm::kNothing: break;
    }
  }
}

// Puts the text and CR LF in front of the message.
void PrependMessage(CXError& error, const std::u16string& text) {
  std::u16string joined = text;
  // The old message is copied into the joined text before AssignText replaces it. "A" put in front
  // of "B" gives "A", CR LF, "B"; an empty old message adds no line break.
  if (error.pszMessage && *error.pszMessage) joined += u"\r\n" + std::u16string(error.pszMessage);
  error.AssignText(&error.pszMessage, joined.c_str());
}

bool bReadInfoItems(const IServerPeer* peer, CBinaryStream& stream, CXError& error) {
  if (stream.nRemaining() < 4) return false;
  const uint32_t count = stream.ReadInt32();
  // An item takes at least its 4-byte id, so 40 remaining bytes allow at most 10 items. A larger
  // count is refused before the loop starts.
  if (count > stream.nRemaining() / kInfoItemBytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (stream.nRemaining() < 4) return false;
    const int32_t id = int32_t(stream.ReadInt32());
    switch (FormOf(peer, id)) {
      case InfoForm::kInt64: {
        if (stream.nRemaining() < 8) return false;
        const uint64_t value = stream.ReadInt64();
        error.SetInfoItem(id, &value);
        break;
      }
      case InfoForm::kInt32: {
        if (stream.nRemaining() < 4) return false;
        const uint32_t value = stream.ReadInt32();
        // The number is read to move the cursor on, but a data access is not stored.
        if (id != EIT_DATAACCESS) error.SetInfoItem(id, &value);
        break;
      }
      case InfoForm::kText: {
        std::u16string text;
        if (!bReadZText(peer, stream, &text)) return false;
        error.SetInfoItem(id, text.c_str());
        break;
      }
      case InfoForm::kNothing: break;
    }
  }
  return true;
}

// Reads one error and, by calling itself, its inner errors; depth is 0 for the outermost. Texts
// that arrive empty mostly leave the target's own text alone, so an error that already holds
// content is added to rather than replaced.
bool bReadError(const IServerPeer* peer, CBinaryStream& stream, CXError& error, uint32_t depth) {
  std::u16string module, title, systemMessage, message, details;
  if (!bReadZText(peer, stream, &module)) return false;
  // The title is on the wire only behind a non-empty module, as WriteServerError writes it.
  if (!module.empty() && !bReadZText(peer, stream, &title)) return false;
  if (stream.nRemaining() < 16) return false;
  const int32_t level = int32_t(stream.ReadInt32());
  if (level != error.nLevel) {
    // Reset has to run before the fields are stored, or it would wipe them.
    if (level == kErrorLevelNone) error.Reset();
    else error.nLevel = level;
  }
  if (!module.empty()) error.AssignText(&error.pszModule, module.c_str());
  if (!title.empty()) error.AssignText(&error.pszModuleVersion, title.c_str());
  error.nCode = int32_t(stream.ReadInt32());
  error.nShownCode = int32_t(stream.ReadInt32());
  const uint32_t systemError = stream.ReadInt32();
  error.nSystemError = int32_t(systemError);
  // The system text is first formed here from the number; a text sent along replaces it below, and
  // the number is then set to 0.
  if (systemError) error.FormatSystemMessage();
  else error.FreeText(&error.pszSystemMessage);
  if (!bReadZText(peer, stream, &systemMessage) || !bReadZText(peer, stream, &message) ||
      !bReadZText(peer, stream, &details))
    return false;
  if (!systemMessage.empty()) {
    error.AssignText(&error.pszSystemMessage, systemMessage.c_str());
    error.nSystemError = 0;
  }
  if (!message.empty()) PrependMessage(error, message);
  if (!details.empty()) error.AddText(details.c_str());
  if (stream.nRemaining() < 4) return false;
  error.nExtra = int32_t(stream.ReadInt32());
  // The whole block is read into locals first, so a cut-off block leaves the error's position as
  // it was.
  if (peer && peer->bHasCapability(kCapErrorPosition)) {
    std::u16string position, place, detail;
    if (!bReadZText(peer, stream, &position) || stream.nRemaining() < 2) return false;
    const uint16_t line = stream.ReadInt16();
    if (!bReadZText(peer, stream, &place) || stream.nRemaining() < 1) return false;
    const uint8_t kind = stream.ReadByte();
    if (!bReadZText(peer, stream, &detail)) return false;
    error.AssignText(&error.pszPosition, position.c_str());
    error.wLine = line;
    // No column travels, so one left from earlier content is cleared.
    error.wColumn = 0;
    error.AssignText(&error.pszFunction, place.c_str());
    error.nFunctionKind = kind;
    error.AssignText(&error.pszPositionOwner, detail.c_str());
  }
  if (!bReadInfoItems(peer, stream, error) || stream.nRemaining() < 4) return false;
  const uint32_t inner = stream.ReadInt32();
  if (inner == 0) return true;
  // An error at depth 8 may have no inner errors, which allows nine levels with the outermost. The
  // count is bounded as well: 100 remaining bytes hold at most 3 errors of 32 bytes.
  if (depth >= kInnerDepthLimit || inner > stream.nRemaining() / kErrorBytes) return false;
  for (uint32_t i = 0; i < inner; ++i) {
    _CXErrorModule7 nested;
    const bool read = bReadError(peer, stream, nested.Error(), depth + 1);
    // Added before the result is tested, so what could be read of a damaged inner error is kept.
    error.AddInnerError(&nested.Error(), true, true);
    if (!read) return false;
  }
  return true;
}

}  // namespace

void WriteServerError(const IServerPeer* peer, CBinaryStream& stream, const CXError& error) {
  const bool hasModule = error.pszModule && *error.pszModule;
  WriteVersionedString(peer, stream, TextOr(error.pszModule));
  // Without a module its single 0 byte tells the reader that no title follows.
  if (hasModule) WriteVersionedString(peer, stream, TextOr(error.pszModuleVersion));
  stream.WriteInt32(uint32_t(error.nLevel));
  stream.WriteInt32(uint32_t(error.nCode));
  stream.WriteInt32(uint32_t(error.nShownCode));
  stream.WriteInt32(uint32_t(error.nSystemError));
  WriteVersionedString(peer, stream, TextOr(error.pszSystemMessage));
  WriteVersionedString(peer, stream, TextOr(error.pszMessage));
  WriteVersionedString(peer, stream, TextOr(error.pszDebug));
  stream.WriteInt32(uint32_t(error.nExtra));
  // The reader tests the same capability; a mismatch would shift all fields that follow.
  if (peer && peer->bHasCapability(kCapErrorPosition)) {
    WriteVersionedString(peer, stream, TextOr(error.pszPosition));
    stream.WriteInt16(error.wLine);
    WriteVersionedString(peer, stream, TextOr(error.pszFunction));
    stream.WriteByte(error.nFunctionKind);
    WriteVersionedString(peer, stream, TextOr(error.pszPositionOwner));
  }
  WriteInfoItems(peer, stream, error);
  stream.WriteInt32(error.nInnerCount());
  // Each inner error is written in the full form, with its own info items and inner errors.
  for (uint32_t i = 0; i < error.nInnerCount(); ++i) WriteServerError(peer, stream, *error.pInner(i));
}

bool ReadServerError(const IServerPeer* peer, CBinaryStream& stream, CXError& error) {
  // Decoding comes first, as the length tests of the reader count plain bytes.
  if (stream.bIsEncoded() && !stream.bDecode()) return false;
  return bReadError(peer, stream, error, 0);
}
