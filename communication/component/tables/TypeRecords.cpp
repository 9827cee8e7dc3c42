#include "communication/component/tables/TypeRecords.h"

#include <atomic>
#include <utility>
#include <vector>

#include "common/containers/BuiltOnce.h"

namespace com {

namespace {

const char* const kDescriptors[kTypeDescriptorCount] = {
    "+:010:0:COM:Email",           "+:010:3:COM:EmailSessionSMTP",   "+:010:4:COM:EmailSessionOutlook",
    "+:010:5:COM:EmailSessionNotes", "+:010:2:COM:EmailSessionPOP3", "+:010:6:COM:EmailSessionIMAP",
    "+:010:1:COM:EmailAttache",    "+:004:14:XML:wsClient",          "+:004:15:XML:xsdEntité",
    "+:010:23:COM:Contact",        "+:010:24:COM:ContactSource",     "+:070:5:MODEL:Calendrier",
    "+:070:0:MODEL:RendezVous",    "+:008:2:STD:Certificat",         "+:010:30:COM:httpRequête",
    "+:010:31:COM:httpRéponse",    "+:010:7:COM:SaaSSite",           "+:010:12:COM:SaaSService",
    "+:010:11:COM:SaaSTarification", "+:010:9:COM:SaaSUtilisateur",  "+:010:8:COM:SaaSClient",
    "+:010:10:COM:SaaSAbonnement", "+:010:29:COM:sshSession",        "+:010:28:COM:EmailEntête",
    "+:010:13:COM:géoPosition",    "+:010:27:COM:Téléphone",         "+:010:19:COM:Adresse",
    "+:010:20:COM:AdresseEmail",   "+:010:22:COM:AdresseWeb",        "+:010:21:COM:AdresseSIP",
    "+:010:26:COM:MessagerieInstantanée", "+:010:25:COM:Evénement",  "+:010:32:COM:httpAvancement",
};

struct SPropertyRow {
  uint32_t key;
  uint32_t code;
  uint32_t flags;   // 0: the type's
  uint32_t access;  // 0: 202
};

struct SCollectionRow {
  uint32_t key;
  uint32_t elementCode;
  uint32_t flags;  // 0: the type's
  uint32_t access;
};

struct STypeRow {
  const char* descriptor;
  uint32_t serial;
  uint32_t flags;
  uint32_t word5;
  std::vector<SPropertyRow> properties;
  std::vector<SCollectionRow> collections;
  bool bindingOnly;
};

constexpr uint32_t kEmailCode = nObjectCode(kTypeEmail);
constexpr uint32_t kHeaderCode = nObjectCode(24);
constexpr uint32_t kAttachmentCode = nObjectCode(kTypeEmailAttache);
constexpr uint32_t kDefaultAccess = 0x202;

std::vector<SPropertyRow> SessionProperties(uint32_t optionFlags) {
  return {{0x0b88092f, 0x79, 0, 0}, {0xfe150efa, 0x79, 0, 0}, {0x7c8a48ca, 0x08, 0, 0},
          {0xc5fd879e, 0x08, optionFlags, 0}, {0x2a79cfd8, 0x79, 0, 0}};
}

std::vector<STypeRow> TypeRows() {
  const uint32_t mail = 0xe9200010;
  return {
      {"+:010:0:COM:Email", 1159, mail, 1,
       {{0xb48feb82, 0x01, 0, 0}, {0x2a2c9c6b, 0x79, 0, 0}, {0x53a691f8, 0x79, 0, 0}, {0x9c285cf7, 0x08, 0, 0},
        {0x39da3542, 0x01, 0, 0}, {0x932c8e4c, 0x1a, 0, 0}, {0x8f49c404, 0x79, 0, 0}, {0xa879a493, 0x08, 0, 0},
        {0x64c71e37, 0x13, 0, 0}, {0x005973f2, 0x79, 0, 0}, {0xa30ab1f4, 0x13, 0, 0}, {0xd2046a0a, 0x79, 0, 0},
        {0x7c85fa5a, 0x13, 0, 0}, {0x17ac6aac, 0x79, 0, 0}, {0xcf40c2b6, 0x13, 0, 0}, {0x0e0cd230, 0x79, 0, 0},
        {0x0059732b, 0x70, 0, 0}, {0x0b87d8d4, 0x70, 0, 0}, {0x443f0702, 0x70, 0, 0}, {0x4158693d, 0x01, 0, 0},
        {0x4892e623, 0xe0085, 0xeb200610, 0xe02}, {0x295bd9b7, 0x08, 0xeb200610, 0}},
       {{0x594f34bf, kAttachmentCode, 0, 0x20204}, {0xae85afea, kHeaderCode, 0xe9200210, 0x20204}},
       false},
      {"+:010:1:COM:EmailAttache", 1184, mail, 1,
       {{0x0b88092f, 0x79, 0, 0}, {0x58c1b514, 0x13, 0, 0}, {0x90f8a9a2, 0x13, 0, 0}, {0xf7c342e4, 0x79, 0, 0},
        {0xe737c4a1, 0x1c, 0, 0}},
       {},
       false},
      {"+:010:2:COM:EmailSessionPOP3", 1190, mail, 1, SessionProperties(0xe9200410),
       {{0x0d0af24d, kEmailCode, 0, 0x20202}, {0x485d429c, kEmailCode, 0, 0x204}}, false},
      {"+:010:3:COM:EmailSessionSMTP", 1198, mail, 1,
       {{0x0b88092f, 0x79, 0, 0}, {0xfe150efa, 0x79, 0, 0}, {0x2a79cfd8, 0x79, 0, 0}, {0x7c8a48ca, 0x08, 0, 0},
        {0x3965b8df, 0x01, 0xe9200694, 0}, {0xc5fd879e, 0x08, 0, 0}},
       {},
       false},
      {"+:010:4:COM:EmailSessionOutlook", 1205, 0xeb200410, 1, {{0x0b88092f, 0x79, 0, 0}},
       {{0x0d0af24d, kEmailCode, 0, 0x20202}, {0xfd1c1ddd, kEmailCode, 0, 0x206}}, false},
      {"+:010:6:COM:EmailSessionIMAP", 1216, mail, 1, SessionProperties(0xe9200410),
       {{0x0d0af24d, kEmailCode, 0, 0x20202}}, false},
      {"+:010:13:COM:géoPosition", 1252, 0x49200080, 0,
       {{0xf411bde1, 0x0c, 0, 0}, {0x8e940f10, 0x0c, 0, 0}, {0x1bfe3481, 0x0c, 0, 0}, {0x0e4c9c76, 0x01, 0, 0},
        {0x8ff766e6, 0x0c, 0, 0}, {0x179d469b, 0x01, 0, 0}, {0x6729ce71, 0x0c, 0, 0}, {0x869fea66, 0x01, 0, 0},
        {0x902fe8a8, 0x0c, 0, 0}, {0xd01491dd, 0x01, 0, 0}, {0xd9ce2234, 0x1a, 0, 0}, {0xaa04b86f, 0x01, 0, 0}},
       {},
       false},
      {"+:010:14:COM:Cookie", 1265, 0xe1000090, 1,
       {{0x0b88092f, 0x7a, 0, 0}, {0xd53dc134, 0x7a, 0, 0}, {0xa6a4b779, 0x7a, 0, 0}, {0x34158ea2, 0x7a, 0, 0},
        {0xa966b299, 0x7a, 0, 0}, {0xe34a3c08, 0x1a, 0, 0}},
       {},
       false},
      {"+:010:15:COM:RendezVous_COM>+:070:0:MODEL:RendezVous", 1272, 0, 0, {}, {}, true},
      {"+:010:16:COM:Répétition_COM>+:070:1:MODEL:Répétition", 1273, 0, 0, {}, {}, true},
      {"+:010:17:COM:PlanningRessources_COM>+:070:2:MODEL:PlanningRessources", 1274, 0, 0, {}, {}, true},
      {"+:010:18:COM:Ressource_COM>+:070:3:MODEL:Ressource", 1275, 0, 0, {}, {}, true},
      {"+:010:28:COM:EmailEntête", 1327, 0xe9200210, 1, {{0x0b88092f, 0x13, 0, 0}, {0xd53dc134, 0x82, 0, 0}}, {},
       false},
  };
}

const CTypeRoutines* gFirstRoutines = nullptr;
std::atomic<uintptr_t> gHandles[kTypeRecordCount];

template <uint32_t Row>
uintptr_t KeepTypeHandle(uintptr_t handle) noexcept {
  gHandles[Row].store(handle);
  return handle;
}

template <uint32_t... Rows>
uintptr_t HandleKeeper(uint32_t row, std::integer_sequence<uint32_t, Rows...>) noexcept {
  uintptr_t keeper = 0;
  ((row == Rows ? keeper = reinterpret_cast<uintptr_t>(&KeepTypeHandle<Rows>) : 0), ...);
  return keeper;
}

uintptr_t AnswerZero() noexcept { return 0; }

const STypeRoutines* pRoutinesOf(uint32_t row) noexcept {
  for (const CTypeRoutines* r = gFirstRoutines; r; r = r->next)
    if (r->routines.row == row) return &r->routines;
  return nullptr;
}

// A constructor entry: an overload entry with count word 200 and the
// single code 0 as its descriptor.
struct SConstructorEntry {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t count;
};
constexpr uint32_t kConstructorSignature[] = {0};
constexpr uint32_t kConstructorCount = 0x200;

struct SRecords {
  std::vector<STypeRow> rows = TypeRows();
  std::vector<std::vector<SPropertyRecordWords>> properties;
  std::vector<std::vector<SCollectionRecordWords>> collections;
  SConstructorEntry constructors[kTypeRecordCount] = {};
  STypeRecordWords records[kTypeRecordCount] = {};
  const STypeRecordWords* pointers[kTypeRecordCount] = {};

  SRecords() {
    properties.resize(rows.size());
    collections.resize(rows.size());
    for (uint32_t t = 0; t < rows.size(); ++t) Build(t);
  }

  void Build(uint32_t t) {
    const STypeRow& row = rows[t];
    STypeRecordWords& r = records[t];
    pointers[t] = &r;
    r.serial = row.serial;
    r.descriptor = reinterpret_cast<uintptr_t>(row.descriptor);
    if (row.bindingOnly) return;
    const STypeRoutines* routines = pRoutinesOf(t);
    uint32_t serial = row.serial;
    for (uint32_t p = 0; p < row.properties.size(); ++p) {
      const SPropertyRow& property = row.properties[p];
      SPropertyRecordWords words{};
      words.serial = ++serial;
      words.key = property.key;
      words.flags = property.flags ? property.flags : row.flags;
      words.word5 = row.word5;
      words.code = property.code;
      words.access = property.access ? property.access : kDefaultAccess;
      if (routines && p < routines->propertyCount) {
        words.getter = routines->properties[p][0];
        words.indexedGetter = routines->properties[p][1];
        words.setter = routines->properties[p][2];
        words.secondSetter = routines->properties[p][3];
      }
      properties[t].push_back(words);
    }
    for (uint32_t c = 0; c < row.collections.size(); ++c) {
      const SCollectionRow& collection = row.collections[c];
      SCollectionRecordWords words{};
      words.serial = ++serial;
      words.key = collection.key;
      words.flags = collection.flags ? collection.flags : row.flags;
      words.word5 = 1;
      words.elementCode = collection.elementCode;
      words.access = collection.access;
      if (routines && c < routines->collectionCount) words.accessor = routines->collections[c];
      collections[t].push_back(words);
    }
    r.flags = row.flags;
    r.word5 = row.word5;
    r.word6 = 2;
    r.typeHandle = HandleKeeper(t, std::make_integer_sequence<uint32_t, kTypeRecordCount>());
    r.propertyCount = uint32_t(properties[t].size());
    r.properties = reinterpret_cast<uintptr_t>(properties[t].data());
    r.collectionCount = uint32_t(collections[t].size());
    r.collections = reinterpret_cast<uintptr_t>(collections[t].data());
    r.answersZero = reinterpret_cast<uintptr_t>(&AnswerZero);
    // A type whose code is not built yet has no constructor: declaring a
    // variable of it is refused by the machine.
    if (!routines) return;
    constructors[t] = {routines->create, {0, 0, 0}, reinterpret_cast<uintptr_t>(kConstructorSignature),
                       kConstructorCount};
    r.constructors = reinterpret_cast<uintptr_t>(&constructors[t]);
    r.constructorCount = 1;
    r.copy = routines->copy;
    r.clear = routines->clear;
  }
};

}  // namespace

CTypeRoutines::CTypeRoutines(const STypeRoutines& registered) noexcept : routines(registered) {
  next = gFirstRoutines;
  gFirstRoutines = this;
}

const char* const* TypeDescriptors() noexcept { return kDescriptors; }

const STypeRecordWords* const* TypeRecords() noexcept {
  const SRecords* records = pBuiltOnce<SRecords>();
  return records ? records->pointers : nullptr;
}

uintptr_t nTypeHandle(uint32_t row) noexcept { return row < kTypeRecordCount ? gHandles[row].load() : 0; }

}  // namespace com
