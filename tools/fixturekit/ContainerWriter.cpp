#include "tools/fixturekit/ContainerWriter.h"

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace fixture {

namespace {

constexpr uint32_t kContainerType = 0xD0001;

void AppendU64(Bytes& out, uint64_t value) {
  AppendU32(out, static_cast<uint32_t>(value));
  AppendU32(out, static_cast<uint32_t>(value >> 32));
}

void AppendBytes(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void AppendText(Bytes& out, const std::u16string& text) { AppendBytes(out, StringRecord(text)); }

void AppendSized(Bytes& out, const Bytes& bytes) {
  AppendU32(out, static_cast<uint32_t>(bytes.size()));
  AppendBytes(out, bytes);
}

void PutU32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool bPacksMain(const KvlContainer& c, const KvlElement& e) {
  return c.version < 5 ? (c.flags & 0x1) != 0 : (e.flags & 0x80) != 0;
}
bool bCiphersMain(const KvlContainer& c, const KvlElement& e) { return c.version >= 5 && (e.flags & 0x40) != 0; }

// Where every range of the data area goes: offsets from the base.
struct Layout {
  Bytes data;
  std::vector<std::vector<uint64_t>> mainOffsets, secondOffsets;
  std::vector<std::vector<uint32_t>> mainSizes;
  std::vector<uint64_t> aOffsets, bOffsets, cOffsets;
  uint64_t data2Offset = 0;

  uint64_t Place(const Bytes& bytes) {
    uint64_t at = data.size();
    AppendBytes(data, bytes);
    return at;
  }
};

Layout LayOut(const KvlContainer& c) {
  Layout layout;
  for (const KvlElement& e : c.elements) {
    std::vector<uint64_t> mains, seconds;
    std::vector<uint32_t> sizes;
    for (const KvlPart& p : e.mainParts) {
      bool pack = bPacksMain(c, e), cipher = bCiphersMain(c, e);
      Bytes stored = pack || cipher ? EncodeContainerBlock(p.data, pack, cipher) : p.data;
      mains.push_back(layout.Place(stored));
      sizes.push_back(static_cast<uint32_t>(stored.size()));
    }
    for (const KvlPart& p : e.secondParts) seconds.push_back(layout.Place(p.data));
    layout.mainOffsets.push_back(mains);
    layout.mainSizes.push_back(sizes);
    layout.secondOffsets.push_back(seconds);
    layout.aOffsets.push_back(layout.Place(e.blockA));
    layout.bOffsets.push_back(layout.Place(e.blockB));
    layout.cOffsets.push_back(layout.Place(e.blockC));
  }
  layout.data2Offset = layout.Place(c.data2);
  return layout;
}

void AppendParts(Bytes& out, const std::vector<KvlPart>& parts, const std::vector<uint64_t>& offsets,
                 const std::vector<uint32_t>* sizes) {
  AppendU32(out, static_cast<uint32_t>(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i) {
    AppendU32(out, parts[i].language);
    AppendU64(out, offsets[i]);
    AppendU32(out, sizes ? (*sizes)[i] : static_cast<uint32_t>(parts[i].data.size()));
  }
}

Bytes InfoBytes(const KvlContainer& c, const Layout& layout) {
  const uint32_t v = c.version;
  Bytes out;
  for (int i = 1; i <= 5; ++i) AppendText(out, c.texts[i]);
  if (v >= 9) {
    AppendSized(out, c.data1);
    AppendSized(out, c.libraryList);
  }
  if (v >= 10) {
    AppendU32(out, c.requiredRuntime);
    AppendText(out, c.texts[6]);
    AppendText(out, c.texts[7]);
  }
  if (v >= 11) {
    AppendU32(out, c.numberA);
    AppendU64(out, c.stamp);
  }
  if (v >= 12) {
    AppendText(out, c.shortText);
    AppendU32(out, c.numberB);
    AppendU32(out, c.numberC);
  }
  if (v >= 31) {
    AppendU32(out, c.numberD);
    AppendText(out, c.identity);
  }
  if (v >= 32) AppendU32(out, c.numberE);
  if (v >= 51) {
    AppendU32(out, c.options);
    AppendText(out, c.texts[8]);
  }
  if (v >= 52)
    for (uint16_t n : c.smallNumbers) AppendU16(out, n);
  if (v >= 53) {
    AppendU32(out, 0);
    AppendU32(out, c.numberF);
    AppendU64(out, c.valueG);
  }
  if (v >= 103) {
    AppendU64(out, layout.data2Offset);
    AppendU32(out, static_cast<uint32_t>(c.data2.size()));
  }
  if (v >= 104) {
    AppendText(out, c.texts[9]);
    AppendText(out, c.texts[10]);
  }
  if (v >= 105) AppendText(out, c.texts[11]);
  if (v >= 301) {
    AppendText(out, c.texts[12]);
    AppendText(out, c.texts[13]);
  }
  if (v >= 303) AppendText(out, c.texts[14]);
  if (v >= 304) AppendU32(out, c.numberH);
  if (v >= 305) {
    AppendU32(out, static_cast<uint32_t>(c.numberList.size()));
    for (uint32_t n : c.numberList) AppendU32(out, n);
  }
  if (v >= 501) AppendText(out, c.texts[15]);
  if (v >= 601) AppendU32(out, c.numberI);
  if (v >= 701) {
    AppendU32(out, 16);
    AppendU32(out, 1);
    AppendU32(out, c.characterMode);
    AppendU32(out, c.attributeWord);
  }
  if (v >= 801) AppendSized(out, c.data3);
  return out;
}

Bytes EntryBytes(const KvlContainer& c, const Layout& layout, size_t index) {
  const uint32_t v = c.version;
  const KvlElement& e = c.elements[index];
  Bytes out;
  if (v >= 30) AppendU32(out, 0);  // entry size, filled below
  AppendText(out, e.name);
  AppendText(out, e.path);
  AppendU32(out, e.kind);
  AppendU32(out, e.flags);
  AppendParts(out, e.mainParts, layout.mainOffsets[index], &layout.mainSizes[index]);
  if (v >= 4) {
    AppendU64(out, e.identifier);
    AppendParts(out, e.secondParts, layout.secondOffsets[index], nullptr);
  }
  if (v >= 6) {
    AppendU64(out, layout.aOffsets[index]);
    AppendU32(out, static_cast<uint32_t>(e.blockA.size()));
  }
  if (v >= 8) {
    AppendU64(out, layout.bOffsets[index]);
    AppendU32(out, static_cast<uint32_t>(e.blockB.size()));
  }
  if (v >= 201) AppendU32(out, e.number);
  if (v >= 202) {
    AppendU32(out, static_cast<uint32_t>(e.blockC.size()));
    AppendU64(out, layout.cOffsets[index]);
  }
  if (v >= 401) AppendText(out, e.qualifier);
  if (v >= 704) {
    Bytes extra;
    AppendU32(extra, 0);
    if (e.hasExtra) {
      AppendText(extra, e.extra.text1);
      AppendU32(extra, e.extra.number1);
      AppendText(extra, e.extra.text2);
      AppendU32(extra, e.extra.number2);
      AppendU32(extra, e.extra.number3);
    }
    PutU32(extra, 0, static_cast<uint32_t>(extra.size()));
    AppendBytes(out, extra);
  }
  if (v >= 30) {
    AppendBytes(out, e.entryTail);
    PutU32(out, 0, static_cast<uint32_t>(out.size()));
  }
  return out;
}

Bytes DirectoryBytes(const KvlContainer& c, const Layout& layout) {
  Bytes out;
  AppendU32(out, static_cast<uint32_t>(c.elements.size()));
  for (size_t i = 0; i < c.elements.size(); ++i) AppendBytes(out, EntryBytes(c, layout, i));
  return out;
}

} // namespace

Bytes EncodeContainerBlock(const Bytes& plain, bool pack, bool cipher) {
  CBinaryStream stream;
  stream.Init(cipher ? 1 : 0, pack ? 1 : 0, 0, 0, nullptr);
  if (cipher) stream.SetPassword(secrets::ContainerPassword().c_str());
  if (!plain.empty()) stream.WriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
  uint32_t n = stream.nGetEncoded();
  return Bytes(stream.pData(), stream.pData() + n);
}

Bytes ContainerInfoBytes(const KvlContainer& container) { return InfoBytes(container, LayOut(container)); }

Bytes ContainerDirectoryBytes(const KvlContainer& container) {
  return DirectoryBytes(container, LayOut(container));
}

Bytes WriteContainer(const KvlContainer& c) {
  Layout layout = LayOut(c);
  HeaderFields header;
  header.fileType = kContainerType;
  Bytes out = VersionedHeader(header);
  AppendU32(out, c.version);
  AppendU32(out, c.flags);
  Bytes info = c.withInfo ? EncodeContainerBlock(InfoBytes(c, layout), true, true) : Bytes();
  AppendSized(out, info);
  AppendU64(out, c.auxiliaryOffset);
  Bytes directory = DirectoryBytes(c, layout);
  if (c.version > 6) directory = EncodeContainerBlock(directory, true, true);
  AppendSized(out, directory);
  if (c.version >= 30) AppendSized(out, c.trailer);
  if (c.version < 302) out.insert(out.end(), 14, 0);
  AppendBytes(out, layout.data);
  return out;
}

Bytes WriteElementFile(uint32_t fileType, const std::vector<ElementFilePart>& parts) {
  HeaderFields header;
  header.fileType = fileType;
  Bytes out = VersionedHeader(header);
  AppendU32(out, 1);  // format word
  const uint32_t tables = 4 + 5 * static_cast<uint32_t>(parts.size());
  AppendU64(out, 0);            // no older version
  AppendU32(out, 24 + tables);  // from here to the end of the part table
  AppendU32(out, 1u << 16);     // header version 1.0
  AppendU64(out, 32);           // part table offset
  AppendU64(out, 0);            // no names table
  AppendU32(out, static_cast<uint32_t>(parts.size()));
  for (const ElementFilePart& part : parts) {
    out.push_back(part.kind);
    AppendU32(out, static_cast<uint32_t>(part.data.size()));
  }
  for (const ElementFilePart& part : parts) AppendBytes(out, part.data);
  return out;
}

} // namespace fixture
