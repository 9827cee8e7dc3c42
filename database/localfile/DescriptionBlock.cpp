#include "database/localfile/DescriptionBlock.h"

#include <cstring>
#include <utility>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/CountedText.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionSections.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

constexpr uint8_t kElementFlagBits = 0xC0;

// Option byte of the header section -> option word bits.
struct SOptionBit {
  uint8_t bit;
  uint32_t option;
};
constexpr SOptionBit kOptionBits[] = {
    {0x01, kOptionNeverCurrent}, {0x02, kOptionTextsPadded},     {0x04, kOptionAttachedDescription},
    {0x08, kOptionLargeFile},    {0x10, kOptionPassword},        {0x40, kOptionNullsManagedToo},
    {0x80, kOptionNullsManaged},
};
constexpr uint8_t kOptionCipherApplied = 0x20;
constexpr uint16_t kStoredKeyBits = kKeyPrimary | kKeyUnique | kKeyWithDuplicates | kKeyComposite | kKeyAscending |
                                    kKeyDescending | kKeyOptionA | kKeyOptionB | kKeyOptionC;

// Option byte H with both bits 2 and 3 set is stored and read as 0.
uint8_t nOptionH(uint8_t value) noexcept { return (value & 0x0C) == 0x0C ? 0 : value; }

bool bWriteHeaderSection(const CFileDescription& d, bool cipherApplied, bool utf8, CBinaryStream& out) {
  out.WriteBytes(d.pIdentity(), 16);
  if (!bWriteText(out, d.Name(), 1, kNameLimit, kCountedTextTerminated, utf8)) return false;
  for (const std::u16string* text : {&d.PhysicalName(), &d.Extension(), &d.Folder()}) {
    if (!bWriteText(out, *text, 2, kPathLimit, kCountedTextTerminated, utf8)) return false;
  }
  const SStoredFileFields& stored = d.Stored();
  if (!bWriteText(out, stored.directoryF, 2, kPathLimit, kCountedTextTerminated, utf8)) return false;
  uint8_t options = cipherApplied ? kOptionCipherApplied : 0;
  for (const SOptionBit& o : kOptionBits) {
    if (d.nOptions() & o.option) options |= o.bit;
  }
  out.WriteByte(options);
  for (uint32_t part = 0; part < 3; ++part) {
    const uint8_t mode = stored.cipherModes[part];
    // A mode 3 that is not applied yet is stored in its own section only.
    const bool pending = mode == 3 && (stored.mode3Flags & (1u << part)) && !cipherApplied;
    out.WriteByte(pending ? 0 : mode);
  }
  const uint8_t bytes[3] = {stored.optionG, nOptionH(stored.optionH), stored.optionK};
  out.WriteBytes(bytes, sizeof bytes);
  out.WriteInt16(uint16_t(d.nGetItemCount()));
  out.WriteInt16(uint16_t(d.nGetKeyCount()));
  return out.WriteInt16(uint16_t(d.nGetMemoCount()));
}

bool bWriteItem(const CFileDescription& d, const CItemDescription& item, bool utf8, CBinaryStream& out) {
  if (!bWriteText(out, item.Name(), 1, kNameLimit, kCountedTextTerminated, utf8)) return false;
  out.WriteInt16(uint16_t(item.nItemType()));
  out.WriteInt16(uint16_t(item.nKind()));
  const SStoredItemFields& stored = item.Stored();
  out.WriteBytes(stored.text, kStoredItemTextSize);
  out.WriteInt16(uint16_t(item.nKeyWord() & kStoredKeyBits));
  out.WriteInt16(uint16_t(item.nAttributes() & 0xC000));
  out.WriteByte(uint8_t(item.nDimension()));
  out.WriteInt16(uint16_t(item.nDeclaredSize()));
  out.WriteInt16(stored.word);
  for (uint32_t i = 0; i < item.nDimension(); ++i)
    out.WriteByte(i < stored.elementFlags.size() ? stored.elementFlags[i] & kElementFlagBits : kElementFlagBits);
  if (item.bIsComposite()) {
    out.WriteInt16(uint16_t(item.Components().size()));
    for (const SKeyComponent& part : item.Components()) {
      out.WriteInt16(uint16_t(d.nIndexOf(part.item)));
      out.WriteInt16(uint16_t(part.length));
    }
  }
  return true;
}

struct SItemCounts {
  uint32_t items = 0, keys = 0, memos = 0;
};

bool bReadHeaderSection(CBinaryStream& in, uint32_t minor, bool utf8, CFileDescription& d, bool* cipherApplied,
                        SItemCounts* counts) {
  if (minor >= 4) {
    uint8_t identity[16];
    if (!in.ReadBytes(identity, 16)) return false;
    d.SetIdentity(identity);
  }
  std::u16string name, physical, extension, folder, directoryF;
  if (!bReadText(in, 1, kCountedTextTerminated, kNameLimit, utf8, &name)) return false;
  if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &physical)) return false;
  if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &extension)) return false;
  if (!bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &folder)) return false;
  if (minor >= 4 && !bReadText(in, 2, kCountedTextTerminated, kPathLimit, utf8, &directoryF)) return false;
  d.SetName(name);
  d.SetPhysicalName(physical);
  d.SetExtension(extension);  // an empty extension reads as ".fic"
  d.SetFolder(folder);
  SStoredFileFields& stored = d.Stored();
  stored.directoryF = directoryF;
  uint8_t bytes[7];
  if (!in.ReadBytes(bytes, sizeof bytes)) return false;
  std::memcpy(stored.cipherModes, bytes + 1, 3);
  stored.optionG = bytes[4];
  stored.optionH = nOptionH(bytes[5]);
  stored.optionK = bytes[6];
  uint32_t options = 0;
  for (const SOptionBit& o : kOptionBits) {
    if (bytes[0] & o.bit) options |= o.option;
  }
  d.SetOptions(options);
  *cipherApplied = (bytes[0] & kOptionCipherApplied) != 0;
  counts->items = in.ReadInt16();
  counts->keys = in.ReadInt16();
  counts->memos = in.ReadInt16();
  return !in.bReadPastEnd() && counts->items <= kMaxItemCount;
}

// Old item type codes stored by earlier engines.
uint32_t nCurrentTypeCode(uint32_t code) noexcept {
  switch (code) {
    case 19: case 20: return 36;
    case 21: case 22: return 3;
    case 31: case 32: return 5;
    default: return code;
  }
}

bool bReadItem(CBinaryStream& in, uint32_t minor, bool utf8, CFileDescription& d) {
  std::u16string name;
  if (!bReadText(in, 1, kCountedTextTerminated, kNameLimit, utf8, &name)) return false;
  const uint32_t type = nCurrentTypeCode(in.ReadInt16());
  in.ReadInt16();  // storage type: follows from the type
  SStoredItemFields stored;
  in.ReadBytes(stored.text, kStoredItemTextSize);
  const uint16_t keyWord = in.ReadInt16();
  const uint16_t options = minor >= 4 ? in.ReadInt16() : 0;
  const uint32_t dimension = in.ReadByte();
  const uint32_t size = in.ReadInt16();
  stored.word = in.ReadInt16();
  if (in.bReadPastEnd() || dimension == 0 || in.nRemaining() < dimension) return false;
  if (!CItemTypeCatalogue::pFind(type)) return false;
  stored.elementFlags.resize(dimension);
  in.ReadBytes(stored.elementFlags.data(), dimension);
  for (uint8_t& flags : stored.elementFlags) flags &= kElementFlagBits;
  CItemDescription* item = new CItemDescription(name, type, size, dimension, uint16_t(keyWord & kStoredKeyBits));
  item->SetAttributes(options & 0xC000u);
  item->Stored() = std::move(stored);
  if (item->bIsComposite()) {
    const uint32_t parts = in.ReadInt16();
    for (uint32_t p = 0; p < parts && !in.bReadPastEnd(); ++p) {
      const uint32_t index = in.ReadInt16();
      const uint32_t length = in.ReadInt16();
      CItemDescription* part = d.pGetItem(index);
      if (!part || in.bReadPastEnd()) {
        item->Release();
        return false;
      }
      item->AddComponent(p, part, length);
    }
    if (in.bReadPastEnd()) {
      item->Release();
      return false;
    }
  }
  d.AddItem(item);
  item->Release();
  return true;
}

uint32_t nReadSections(CBinaryStream& in, uint32_t version, SDescriptionBlock& block) {
  const uint32_t minor = nMinorVersion(version);
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  CFileDescription& d = *block.description;
  SItemCounts counts;
  if (!bReadHeaderSection(in, minor, utf8, d, &block.cipherApplied, &counts)) return kErrDamagedHeader;
  for (uint32_t i = 0; i < counts.items; ++i) {
    if (!bReadItem(in, minor, utf8, d)) return kErrDamagedHeader;
  }
  d.FinishLayout();
  if (!d.bLayoutFits() || d.nGetKeyCount() != counts.keys || d.nGetMemoCount() != counts.memos) return kErrDamagedHeader;
  if (minor >= 4 && in.nRemaining() > 0 && in.ReadByte() != 0) return kErrDamagedHeader;  // attached description
  for (std::u16string* text : {&d.Stored().directoryA, &d.Stored().directoryB}) {
    if (in.nRemaining() > 0 && !bReadDirectoryText(in, utf8, text)) return kErrDamagedHeader;
  }
  if (minor > 9 && in.nRemaining() >= 4) block.userWord = in.ReadInt32();
  return bReadLaterSections(in, version, d) ? 0 : kErrDamagedHeader;
}

}  // namespace

uint16_t wChecksum16(const uint8_t* bytes, uint32_t length) noexcept {
  uint32_t sum = 0;
  uint32_t i = 0;
  for (; i + 4 <= length; i += 4) sum += nLoad32(bytes + i);
  for (; i < length; ++i) sum += bytes[i];
  return uint16_t(sum + (sum >> 16));
}

bool BuildDescriptionBlock(const SDescriptionBlock& block, uint32_t version, CBinaryStream& out) {
  const bool utf8 = nFeatureLevel(version) >= kUtf8TextLevel;
  const CFileDescription& d = *block.description;
  out.WriteInt16(0);  // checksum, stored last
  out.WriteBytes(block.passwordCheck, kPasswordCheckSize);
  if (!bWriteHeaderSection(d, block.cipherApplied, utf8, out)) return false;
  for (uint32_t i = 0; i < d.nGetItemCount(); ++i) {
    if (!bWriteItem(d, *d.pGetItem(i), utf8, out)) return false;
  }
  out.WriteByte(0);  // no attached description
  for (const std::u16string* text : {&d.Stored().directoryA, &d.Stored().directoryB}) {
    if (!bWriteDirectoryText(out, *text, utf8)) return false;
  }
  out.WriteInt32(block.userWord);
  if (!bWriteLaterSections(d, version, out)) return false;
  const uint16_t checksum = wChecksum16(out.pData() + 2, out.nSize() - 2);
  out.pData()[0] = uint8_t(checksum);
  out.pData()[1] = uint8_t(checksum >> 8);
  return true;
}

uint32_t ReadDescriptionBlock(const uint8_t* bytes, uint32_t length, uint32_t version, SDescriptionBlock* block) {
  if (length < 2 + kPasswordCheckSize) return kErrDamagedHeader;
  if (wChecksum16(bytes + 2, length - 2) != uint16_t(bytes[0] | bytes[1] << 8)) return kErrDescriptionChecksum;
  CBinaryStream in;
  in.WriteBytes(bytes, length);
  in.bSetPosition(2);
  in.ReadBytes(block->passwordCheck, kPasswordCheckSize);
  block->description = new CFileDescription();
  const uint32_t error = nReadSections(in, version, *block);
  if (error) {
    block->description->Release();
    block->description = nullptr;
  }
  return error;
}

bool bNeedsLevel10(const CFileDescription& description) noexcept {
  const SStoredFileFields& stored = description.Stored();
  for (const std::u16string* text :
       {&description.Name(), &description.PhysicalName(), &description.Extension(), &description.Folder(),
        &stored.directoryA, &stored.directoryB, &stored.directoryC, &stored.textD, &stored.directoryF}) {
    if (!bFitsCodePage1252(*text)) return true;
  }
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const CItemDescription& item = *description.pGetItem(i);
    if (!bFitsCodePage1252(item.Name()) || !bFitsCodePage1252(item.Stored().extraText)) return true;
  }
  for (const CFullTextDescription& index : description.FullTextIndexes())
    if (!bFitsCodePage1252(index.GetName())) return true;
  return false;
}

namespace {

bool bKeyOption(const CItemDescription& item, int32_t part, uint32_t bit) noexcept {
  if (part < 0) return (item.nKeyWord() & bit) != 0;
  const auto& parts = item.Components();
  return size_t(part) < parts.size() && (parts[size_t(part)].flags & bit) != 0;
}

}  // namespace

bool bKeyOption5(const CItemDescription& item, int32_t part) noexcept { return bKeyOption(item, part, kKeyOptionA); }
bool bKeyOption6(const CItemDescription& item, int32_t part) noexcept { return bKeyOption(item, part, kKeyOptionB); }
bool bKeyOption7(const CItemDescription& item, int32_t part) noexcept { return bKeyOption(item, part, kKeyOptionC); }
