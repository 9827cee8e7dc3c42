#include "tools/fixturekit/ProjectWriter.h"

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace fixture {

namespace {

void AppendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void AppendU64(Bytes& out, uint64_t value) {
  AppendU32(out, static_cast<uint32_t>(value));
  AppendU32(out, static_cast<uint32_t>(value >> 32));
}

Bytes Block(const Bytes& content) {
  Bytes out;
  AppendU32(out, static_cast<uint32_t>(content.size() + 4));
  AppendBytes(out, content);
  return out;
}

Bytes ElementBlock(const DescriptionElementSpec& element) {
  Bytes record;
  AppendBytes(record, StringRecord(element.path));
  AppendU32(record, element.kind);
  AppendU32(record, 0);
  AppendU32(record, element.wordA);
  AppendU64(record, element.identifier);
  AppendU32(record, 0);
  AppendBytes(record, StringRecord(u""));
  AppendU64(record, 0);
  AppendBytes(record, StringRecord(u""));
  AppendBytes(record, StringRecord(u""));
  if (element.recordVersion >= 1) AppendU32(record, element.wordC);
  if (element.recordVersion >= 2) AppendBytes(record, StringRecord(element.name));
  Bytes content = StringRecord(element.name);
  AppendU32(content, element.recordVersion);
  AppendBytes(content, Block(record));
  AppendBytes(content, Block({}));  // the extended record, read as skipped
  return Block(content);
}

Bytes Catalog(uint16_t outer, const std::vector<DescriptionElementSpec>& elements, const std::u16string& folder,
              uint32_t catalogWord) {
  Bytes out;
  AppendU32(out, static_cast<uint32_t>(elements.size()));
  for (const DescriptionElementSpec& element : elements) AppendBytes(out, ElementBlock(element));
  AppendBytes(out, StringRecord(folder));
  AppendU32(out, catalogWord);
  if (outer > 317) {
    Bytes paths;
    AppendU32(paths, 0);
    AppendBytes(out, Block(paths));
  }
  return out;
}

Bytes ModulePart(uint16_t version, const std::u16string& analysis,
                 const std::vector<DescriptionComponentSpec>& components) {
  Bytes content = StringRecord(analysis);
  AppendBytes(content, StringRecord(u""));
  AppendBytes(content, StringRecord(u""));
  if (version > 338) {
    AppendU32(content, static_cast<uint32_t>(components.size()));
    for (const DescriptionComponentSpec& component : components) {
      AppendU16(content, version);
      AppendU16(content, version);
      AppendBytes(content, Catalog(version, component.elements, u"", 0));
      AppendBytes(content, ModulePart(version, u"", {}));
      Bytes naming = StringRecord(component.name);
      AppendU32(naming, component.word);
      AppendBytes(content, Block(naming));
    }
  }
  if (version > 342) AppendU64(content, 0);
  return Block(content);
}

Bytes FileEntryBlock(uint16_t version, const DescriptionFileSpec& file) {
  Bytes content = StringRecord(file.path);
  AppendBytes(content, StringRecord(file.name));
  AppendBytes(content, StringRecord(file.path2));
  AppendU32(content, file.word6);
  AppendU32(content, 0);
  AppendBytes(content, StringRecord(file.path3));
  AppendU64(content, 0);
  AppendU32(content, file.includeWord);
  AppendBytes(content, StringRecord(file.text));
  if (version >= 318) AppendU32(content, 0);
  if (version >= 329) AppendU32(content, 1);
  if (version >= 344) AppendBytes(content, StringRecord(file.guidText));
  if (version >= 356) AppendU32(content, 0);
  return Block(content);
}

// The project fields after the name, up to the file list, all empty but
// one title text, one listed string and one message file.
Bytes ProjectFieldsToFileList(const ProjectDescriptionSpec& spec) {
  Bytes out = StringRecord(u"");  // own database
  AppendBytes(out, StringRecord(u""));  // data directory
  AppendU32(out, 0);  // title flags
  AppendU32(out, 1);
  AppendU32(out, 1);
  AppendBytes(out, StringRecord(u"Titre"));
  if (spec.version < 336) AppendBytes(out, StringRecord(u""));
  AppendBytes(out, StringRecord(u""));
  AppendU32(out, 0);
  if (spec.version < 336) AppendBytes(out, StringRecord(u""));
  AppendU32(out, 1);  // default nation
  AppendU32(out, 0);  // groupware
  AppendBytes(out, StringRecord(u""));
  AppendBytes(out, StringRecord(u""));
  AppendU32(out, 1);
  AppendBytes(out, StringRecord(u"A"));
  AppendBytes(out, StringRecord(u""));
  AppendU32(out, 1);  // message files
  AppendU32(out, 1);
  AppendBytes(out, StringRecord(u"msg.txt"));
  AppendU32(out, static_cast<uint32_t>(spec.files.size()));
  for (const DescriptionFileSpec& file : spec.files) AppendBytes(out, FileEntryBlock(spec.version, file));
  return out;
}

} // namespace

Bytes ProjectDescriptionContent(const ProjectDescriptionSpec& spec) {
  Bytes out;
  AppendU16(out, spec.version);
  AppendBytes(out, Catalog(spec.outerVersion, spec.elements, spec.folder, spec.catalogWord));
  if (spec.version > 335) AppendBytes(out, ModulePart(spec.version, spec.analysisPath, spec.components));
  if (spec.version < 361) AppendU32(out, 0);
  if (spec.version < 336) AppendBytes(out, StringRecord(spec.analysisPath));
  AppendBytes(out, StringRecord(spec.firstWindow));
  AppendBytes(out, StringRecord(spec.name));
  AppendBytes(out, ProjectFieldsToFileList(spec));
  return out;
}

Bytes WriteProjectDescription(const ProjectDescriptionSpec& spec) {
  Bytes plain;
  AppendU16(plain, spec.outerVersion);
  AppendBytes(plain, ProjectDescriptionContent(spec));
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
  stream.SetPlainPrefix(2);
  stream.WriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
  const uint32_t n = stream.nGetEncoded();
  return Bytes(stream.pData(), stream.pData() + n);
}

Bytes EncodeElementCode(const Bytes& plain) {
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ElementCodePassword().c_str());
  if (!plain.empty()) stream.WriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
  const uint32_t n = stream.nGetEncoded();
  return Bytes(stream.pData(), stream.pData() + n);
}

Bytes WriteTypeRecords(uint32_t version, const std::vector<TypeRecordSpec>& records) {
  Bytes plain;
  AppendU32(plain, version);
  AppendU32(plain, static_cast<uint32_t>(records.size()));
  for (const TypeRecordSpec& record : records) {
    AppendU32(plain, record.kind);
    AppendBytes(plain, StringRecord(record.first));
    AppendBytes(plain, StringRecord(record.second));
    AppendU32(plain, record.position);
  }
  return EncodeElementCode(plain);
}

Bytes WriteLanguagePart(uint16_t version, const Bytes& data) {
  Bytes out;
  AppendU16(out, version);
  if (version < 4) {
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ExecutionPartPassword().c_str());
  if (!data.empty()) stream.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
  const uint32_t n = stream.nGetEncoded();
  out.insert(out.end(), stream.pData(), stream.pData() + n);
  return out;
}

Bytes WriteExecutionPartFile(const Bytes& part, bool encoded) {
  HeaderFields header;
  header.fileType = 0xC0002;
  Bytes out = VersionedHeader(header);
  const uint32_t mode = encoded ? 1 : 0;
  CBinaryStream stream;
  stream.Init(mode, mode, 0, 0, nullptr);
  if (!part.empty()) stream.WriteBytes(part.data(), static_cast<uint32_t>(part.size()));
  const uint32_t n = encoded ? stream.nGetEncoded() : stream.nSize();
  AppendU32(out, mode);
  AppendU32(out, mode);
  AppendU32(out, n);
  out.insert(out.end(), stream.pData(), stream.pData() + n);
  return out;
}

Bytes WriteClassCodeFile(const Bytes& directory) {
  HeaderFields header;
  header.fileType = 0xC0001;
  Bytes out = VersionedHeader(header);
  AppendBytes(out, directory);
  return out;
}

} // namespace fixture
