#include "database/localfile/DescriptionSections.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFileLayout.h"

namespace {

// Bits of an item's flag word that the block keeps.
constexpr uint32_t kStoredFlagBits = 0xB0000000;
constexpr uint32_t kFlagEntriesBit = 0x40000000;
constexpr uint32_t kFlagEntrySize = 12;
// From level 12 the full-text options carry their byte blocks.
constexpr uint32_t kOptionBlockLevel = 12;
constexpr uint32_t kMaxFullTextIndexes = 4096;

bool bIsWideKind(const CItemDescription& item) noexcept {
  return item.nKind() == kKindUnicode || item.nKind() == kKindTextMemo;
}

bool bWriteFullTextSection(const CFileDescription& d, uint32_t version, CBinaryStream& out) {
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  out.WriteInt32(uint32_t(d.FullTextIndexes().size()));
  for (const CFullTextDescription& index : d.FullTextIndexes()) {
    if (!bWriteText(out, index.GetName(), 2, kPathLimit, kCountedTextTerminated, utf8)) return false;
    out.WriteInt32(index.nIdentifier());
    out.WriteInt32(uint32_t(index.Items().size()));
    for (const CItemDescription* item : index.Items()) out.WriteInt32(uint32_t(d.nIndexOf(item)));
    out.WriteInt32(uint32_t(index.Options().size()));
    for (const auto& [identifier, option] : index.Options()) {
      out.WriteInt32(uint32_t(identifier));
      out.WriteInt32(option.value);
      if (!bWriteText(out, u"", 2, kPathLimit, kCountedTextTerminated, utf8)) return false;
      if (nFeatureLevel(version) < kOptionBlockLevel) continue;
      out.WriteInt32(uint32_t(option.block.size()));
      out.WriteBytes(option.block.data(), uint32_t(option.block.size()));
    }
  }
  return true;
}

bool bHasFlagEntries(const CItemDescription& item, uint32_t flagWord) noexcept {
  return item.nKind() == kKindObjectMemo && (flagWord & kFlagEntriesBit);
}

void WriteFlagWords(const CFileDescription& d, CBinaryStream& out) {
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    const CItemDescription& item = *d.pGetItem(i);
    const SStoredItemFields& stored = item.Stored();
    const uint32_t word = (item.nAttributes() & kStoredFlagBits) | stored.flagWordRest;
    out.WriteInt32(word);
    if (!bHasFlagEntries(item, word)) continue;
    const uint32_t entries = std::min<uint32_t>(uint32_t(stored.flagEntries.size() / kFlagEntrySize), 255);
    out.WriteByte(uint8_t(entries));
    out.WriteBytes(stored.flagEntries.data(), entries * kFlagEntrySize);
  }
}

// Per wide text item its first or second type text; per numeric item
// (first pass only) its two size words.
bool bWriteTypeData(const CFileDescription& d, bool second, CBinaryStream& out) {
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    const CItemDescription& item = *d.pGetItem(i);
    const SStoredItemFields& stored = item.Stored();
    if (bIsWideKind(item) &&
        !bWriteAnsiZ1252(out, second ? stored.secondTypeText : stored.firstTypeText, kPathLimit))
      return false;
    if (!second && item.nKind() == kKindNumeric) {
      out.WriteInt32(item.nPrecision());
      out.WriteInt32(item.nScale());
    }
  }
  return true;
}

bool bReadFullTextOption(CBinaryStream& in, uint32_t version, CFullTextDescription& index,
                         const std::u16string& fileName) {
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  SFullTextOption option;
  option.identifier = int32_t(in.ReadInt32());
  option.value = in.ReadInt32();
  std::u16string ignored;
  if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &ignored)) return false;
  if (nFeatureLevel(version) >= kOptionBlockLevel) {
    const uint32_t length = in.ReadInt32();
    if (in.bReadPastEnd() || length > in.nRemaining()) return false;
    option.block.resize(length);
    in.ReadBytes(option.block.data(), length);
  }
  if (in.bReadPastEnd()) return false;
  try {
    index.SetOption(option, fileName);
  } catch (const _CXErrorModule7&) {
    return false;
  }
  return true;
}

bool bReadFullTextSection(CBinaryStream& in, uint32_t version, CFileDescription& d) {
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  const uint32_t count = in.ReadInt32();
  if (in.bReadPastEnd() || count > kMaxFullTextIndexes) return false;
  for (uint32_t n = 0; n < count; ++n) {
    std::u16string name;
    if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &name)) return false;
    CFullTextDescription index(name, in.ReadInt32());
    const uint32_t items = in.ReadInt32();
    if (in.bReadPastEnd() || items > d.nGetItemCount()) return false;
    for (uint32_t i = 0; i < items; ++i) {
      CItemDescription* item = d.pGetItem(in.ReadInt32());
      if (!item || in.bReadPastEnd()) return false;
      index.AddItem(item);
    }
    const uint32_t options = in.ReadInt32();
    if (in.bReadPastEnd() || options > in.nRemaining()) return false;
    for (uint32_t i = 0; i < options; ++i)
      if (!bReadFullTextOption(in, version, index, d.Name())) return false;
    d.AddFullTextIndex(index);
  }
  return true;
}

bool bReadFlagWords(CBinaryStream& in, CFileDescription& d) {
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    CItemDescription& item = *d.pGetItem(i);
    const uint32_t flags = in.ReadInt32();
    item.SetAttributes(item.nAttributes() | (flags & kStoredFlagBits));
    item.Stored().flagWordRest = flags & ~kStoredFlagBits;
    if (!bHasFlagEntries(item, flags)) continue;
    const uint32_t bytes = in.ReadByte() * kFlagEntrySize;
    if (in.bReadPastEnd() || bytes > in.nRemaining()) return false;
    item.Stored().flagEntries.resize(bytes);
    in.ReadBytes(item.Stored().flagEntries.data(), bytes);
  }
  return !in.bReadPastEnd();
}

bool bReadTypeData(CBinaryStream& in, bool second, CFileDescription& d) {
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    CItemDescription& item = *d.pGetItem(i);
    SStoredItemFields& stored = item.Stored();
    if (bIsWideKind(item) && !bReadAnsiZ1252(in, kPathLimit, second ? &stored.secondTypeText : &stored.firstTypeText))
      return false;
    if (!second && item.nKind() == kKindNumeric) {
      const uint32_t precision = in.ReadInt32();
      const uint32_t scale = in.ReadInt32();
      if (in.bReadPastEnd() || precision > 255 || scale > 255) return false;
      item.SetPrecision(uint8_t(precision), uint8_t(scale));
    }
  }
  return true;
}

// The creation time, the cipher modes and the extension block.
bool bReadLastSections(CBinaryStream& in, uint32_t minor, SStoredFileFields& stored) {
  if (minor > 22 && in.nRemaining() > 0) {
    stored.creationTime = in.ReadInt32();
    in.ReadInt32();  // reserved
  }
  if (minor > 23 && in.nRemaining() > 0) {
    in.ReadBytes(stored.cipherModes, 3);
    stored.mode3Flags = in.ReadByte() & 0x07;
  }
  if (minor > 24 && in.nRemaining() > 0) {
    const uint32_t count = in.ReadInt32();
    if (in.bReadPastEnd() || count < 4 || count - 4 > in.nRemaining()) return false;
    stored.extensionData.resize(count - 4);
    in.ReadBytes(stored.extensionData.data(), count - 4);
  }
  return !in.bReadPastEnd();
}

}  // namespace

// Sections 7 to 19: the item flag words, text C, the items' type data,
// their extra texts, text D, the composite keys' lengths, the full-text
// indexes, the second type texts, text E, the creation time, the cipher
// modes and the extension block.
bool bWriteLaterSections(const CFileDescription& d, uint32_t version, CBinaryStream& out) {
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  const SStoredFileFields& stored = d.Stored();
  WriteFlagWords(d, out);
  if (!bWriteDirectoryText(out, stored.directoryC, utf8) || !bWriteTypeData(d, false, out)) return false;
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    if (!bWriteText(out, d.pGetItem(i)->Stored().extraText, 2, kPathLimit, kCountedTextTerminated, utf8))
      return false;
  }
  if (!bWriteText(out, stored.textD, 1, kNameLimit, kCountedTextTerminated, utf8)) return false;
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i)
    if (d.pGetItem(i)->bIsComposite()) out.WriteInt32(d.pGetItem(i)->nGetKeySize());
  if (!bWriteFullTextSection(d, version, out) || !bWriteTypeData(d, true, out)) return false;
  if (!bWriteAnsiZ1252(out, stored.textE, kPathLimit)) return false;
  out.WriteInt32(stored.creationTime);
  out.WriteInt32(0);
  out.WriteBytes(stored.cipherModes, 3);
  out.WriteByte(stored.mode3Flags & 0x07);
  out.WriteInt32(uint32_t(4 + stored.extensionData.size()));
  return out.WriteBytes(stored.extensionData.data(), uint32_t(stored.extensionData.size()));
}

// Each section is read while data remain and the minor version has it.
bool bReadLaterSections(CBinaryStream& in, uint32_t version, CFileDescription& d) {
  const uint32_t minor = nMinorVersion(version);
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  SStoredFileFields& stored = d.Stored();
  const auto present = [&](uint32_t above) { return minor > above && in.nRemaining() > 0; };
  if (present(10) && !bReadFlagWords(in, d)) return false;
  if (present(0) && !bReadDirectoryText(in, utf8, &stored.directoryC)) return false;
  if (present(0) && !bReadTypeData(in, false, d)) return false;
  if (present(15)) {
    for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
      std::u16string* extra = &d.pGetItem(i)->Stored().extraText;
      if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, extra)) return false;
    }
  }
  if (present(16) && !bReadText(in, 1, kCountedTextTerminated, kNameLimit, utf8, &stored.textD)) return false;
  if (present(17)) {
    for (uint32_t i = 0; i < d.nGetItemCount(); ++i)
      if (d.pGetItem(i)->bIsComposite()) in.ReadInt32();  // follows from the parts
    if (in.bReadPastEnd()) return false;
  }
  if (present(18) && !bReadFullTextSection(in, version, d)) return false;
  if (present(19) && !bReadTypeData(in, true, d)) return false;
  if (present(20) && !bReadAnsiZ1252(in, kPathLimit, &stored.textE)) return false;
  return bReadLastSections(in, minor, stored);
}
