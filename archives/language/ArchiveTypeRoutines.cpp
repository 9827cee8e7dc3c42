/*
 * Supplies the routines that the type records refer to by address: property getters and setters,
 * creation, assignment, release and access to the file collection. A getter fetches into a local,
 * reports any error code and hands the local to the execution context through Give. A setter
 * decodes the raw value and answers whether the change was accepted. Two result conventions meet
 * here: codes go through bReported, message numbers through SetMessage, and 0 means success in
 * both. Guard puts a null test on the object in front of each listed property routine.
 */
#include "archives/language/ArchiveTypeRoutines.h"

#include <cstring>
#include <memory>
#include <string>

#include "archives/component/ArchiveMessages.h"
#include "archives/language/ArchiveTypeObjects.h"
#include "archives/objects/Archive.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

namespace archives {

namespace {

constexpr uint32_t kMessageVariableAssigned = 420157;
// SetAttributes searches with this set to find the letter to name in its message.
constexpr char16_t kAttributeLetters[] = u"AHRS";

// The language's date-time: day, month, year, milliseconds since midnight.
struct LanguageDate {
  uint8_t day, month;
  uint16_t year;
  uint32_t milliseconds;
};
// Values cross to and from the machine as raw bytes, so the struct must be exactly 8 bytes without
// padding.
static_assert(sizeof(LanguageDate) == 8);

LanguageDate ToLanguage(const ArchiveDate& d) {
  // 10:30:20.500 becomes 36000000 + 1800000 + 20000 + 500 = 37820500 milliseconds.
  return {uint8_t(d.day), uint8_t(d.month), d.year,
          uint32_t(d.hour) * 3600000u + uint32_t(d.minute) * 60000u + uint32_t(d.second) * 1000u + d.millisecond};
}

ArchiveDate FromLanguage(const LanguageDate& l) {
  ArchiveDate d;
  d.day = l.day;
  d.month = l.month;
  d.year = l.year;
  // The reverse split: 37820500 gives hour 10, then 630 % 60 = 30 minutes, 37820 % 60 = 20 seconds
  // and 500 milliseconds. The hour has no modulo, so a count beyond one day gives an hour above
  // 23.
  d.hour = uint16_t(l.milliseconds / 3600000u);
  d.minute = uint16_t(l.milliseconds / 60000u % 60u);
  d.second = uint16_t(l.milliseconds / 1000u % 60u);
  d.millisecond = uint16_t(l.milliseconds % 1000u);
  return d;
}

bool Give(SAccessRecord* access, const void* value, uint32_t code) {
  // Without an access record or context there is nowhere to put the result, and the getter answers
  // false.
  IExecContext* context = access ? static_cast<IExecContext*>(access->pContext) : nullptr;
  return context && context->SetCallResult(access, value, code);
}
bool GiveText(SAccessRecord* access, const std::u16string& text) {
  CRefString value;
  value.nAssignWide(text.data(), int32_t(text.size()));
  // The address of a local is passed, so it is valid only during the call.
  return Give(access, &value, kTypeText1252);
}
// The type code must agree with the width of the value pointed to: 4 bytes here, 8 in GiveInt64.
bool GiveInt(SAccessRecord* access, int32_t value) { return Give(access, &value, kTypeInt32); }
bool GiveInt64(SAccessRecord* access, uint64_t value) { return Give(access, &value, kTypeInt64); }

// The text of a counted string given to a setter.
std::u16string TextOf(const void* value) {
  const auto* text = static_cast<const CRefString*>(value);
  const char16_t* chars = text ? text->pszGet() : nullptr;
  // A null value and a string without characters both read as empty text, so setters need no null
  // test. The explicit length keeps embedded zeros.
  return chars ? std::u16string(chars, text->nWideLength()) : std::u16string();
}

void SetMessage(CXError* error, uint32_t message, const std::u16string& parameter = u"") {
  // Message 0 stands for success and leaves the error object untouched.
  if (error && message) error->SetError(ArchiveModuleInfo(), message, parameter.c_str());
}
// Reports a code and answers whether it was 0.
bool bReported(CXError* error, int32_t code) { return nReportArchiveError(error, code) == 0; }

// The object is not tested here or in FileOf. Guard, or the null test in the type routines below,
// has to come first.
CArchiveVariable& VariableOf(void* object) { return CArchiveObject::pFrom(object)->Variable(); }
CArchivedFileVariable& FileOf(void* object) { return CArchivedFileObject::pFrom(object)->Value(); }

// zipArchive.

bool GetPassword(void* object, SAccessRecord* access, CXError* error) {
  std::u16string password;
  // The answer is ignored on purpose of the flow: after an error the getter still gives its text,
  // which starts out empty.
  bReported(error, VariableOf(object).nGetPassword(&password));
  return GiveText(access, password);
}
bool SetPassword(void* object, const void* value, uintptr_t, CXError* error) {
  return bReported(error, VariableOf(object).nSetPassword(TextOf(value)));
}
bool GetFileCount(void* object, SAccessRecord* access, CXError*) {
  return GiveInt(access, int32_t(VariableOf(object).nGetFileCount()));
}
bool GetVolumeCount(void* object, SAccessRecord* access, CXError*) {
  uint32_t count = 0;
  // The code is dropped, so this property raises no error; the count starts at 0.
  VariableOf(object).nGetVolumeCount(&count);
  return GiveInt(access, int32_t(count));
}
bool GetLevel(void* object, SAccessRecord* access, CXError* error) {
  CArchiveVariable& variable = VariableOf(object);
  int32_t level = 0;
  // Without an archive the level reads as 0 and no error is reported.
  if (variable.pArchive()) bReported(error, variable.nGetLevel(&level));
  return GiveInt(access, level);
}
bool SetLevel(void* object, const void* value, uintptr_t, CXError* error) {
  CArchiveVariable& variable = VariableOf(object);
  int32_t level = 0;
  if (value) std::memcpy(&level, value, sizeof level);
  // Without an archive the new level is ignored and the assignment still counts as successful.
  return !variable.pArchive() || bReported(error, variable.nSetLevel(level));
}
// One body serves two properties: Size (73) uses false and CompressedSize (74) uses true.
template <bool OnDisk>
bool GetSize(void* object, SAccessRecord* access, CXError* error) {
  CArchiveVariable& variable = VariableOf(object);
  uint64_t size = 0;
  if (variable.pArchive()) bReported(error, variable.nGetArchiveSize(OnDisk, &size));
  return GiveInt64(access, size);
}
bool GetKind(void* object, SAccessRecord* access, CXError*) {
  return GiveInt(access, VariableOf(object).nLanguageKind());
}

// zipFichierArchivé.

bool GetName(void* object, SAccessRecord* access, CXError* error) {
  std::u16string name;
  bReported(error, FileOf(object).nName(&name));
  return GiveText(access, name);
}
bool SetName(void* object, const void* value, uintptr_t, CXError* error) {
  const uint32_t message = FileOf(object).nSetName(TextOf(value));
  SetMessage(error, message);
  return message == 0;
}
template <bool Compressed>
bool GetFileSize(void* object, SAccessRecord* access, CXError* error) {
  uint64_t size = 0;
  bReported(error, FileOf(object).nSize(&size, Compressed));
  return GiveInt64(access, size);
}
// Which is 0, 1 or 2 for the properties CreationDate, ModificationDate and AccessDate (81 to 83).
// The setters use the same numbering, so both must change together.
template <int Which>
bool GetDate(void* object, SAccessRecord* access, CXError* error) {
  ArchiveDate date;
  bReported(error, FileOf(object).nDate(Which, &date));
  const LanguageDate value = ToLanguage(date);
  return Give(access, &value, kTypeDateTime);
}
template <int Which>
bool SetDate(void* object, const void* value, uintptr_t, CXError* error) {
  // A null value leaves the date all zero, and it is passed on to nSetDate like any other.
  LanguageDate given{};
  if (value) std::memcpy(&given, value, sizeof given);
  const uint32_t message = FileOf(object).nSetDate(Which, FromLanguage(given));
  SetMessage(error, message);
  return message == 0;
}
bool GetAttributes(void* object, SAccessRecord* access, CXError* error) {
  std::u16string letters;
  bReported(error, FileOf(object).nAttributes(&letters));
  return GiveText(access, letters);
}
bool SetAttributes(void* object, const void* value, uintptr_t, CXError* error) {
  const std::u16string letters = TextOf(value);
  const uint32_t message = FileOf(object).nSetAttributes(letters);
  const size_t unknown = letters.find_first_not_of(kAttributeLetters);
  // For the letters "AXR" the first unknown one is at index 1, so the message names "X". The npos
  // test is needed because substr throws for a start beyond the end.
  SetMessage(error, message, message == kMessageUnknownAttribute && unknown != letters.npos ? letters.substr(unknown, 1) : u"");
  return message == 0;
}
bool GetEncrypted(void* object, SAccessRecord* access, CXError* error) {
  std::u16string mark;
  bReported(error, FileOf(object).nEncryptedMark(&mark));
  return GiveText(access, mark);
}
bool SetEncrypted(void* object, const void* value, uintptr_t, CXError* error) {
  const std::u16string mark = TextOf(value);
  const uint32_t message = FileOf(object).nSetEncryptedMark(mark);
  // An unknown mark is quoted whole in the message; other messages get no parameter.
  SetMessage(error, message, message == kMessageUnknownMark ? mark : u"");
  return message == 0;
}
bool GetContent(void* object, SAccessRecord* access, CXError* error) {
  std::string content;
  // After a failure, bytes already read are discarded, so the result is an empty buffer and not a
  // partial one.
  if (!bReported(error, FileOf(object).nContent(&content))) content.clear();
  CRefString value;
  // The length is passed explicitly, so zero bytes inside the content survive.
  value.nAssignBytes(content.data(), int32_t(content.size()));
  return Give(access, &value, kTypeBuffer);
}
bool SetContent(void* object, const void* value, uintptr_t, CXError* error) {
  const auto* bytes = static_cast<const CRefString*>(value);
  std::shared_ptr<const std::string> content;
  // Copying the content can exhaust memory. The exception is caught here and becomes an ordinary
  // error code, so that it does not travel into the machine that called through the record.
  try {
    content = std::make_shared<const std::string>(
        bytes && bytes->pBytes() ? std::string(reinterpret_cast<const char*>(bytes->pBytes()), bytes->nByteLength())
                                 : std::string());
  } catch (...) {
    return bReported(error, kArchiveNoMemory);
  }
  // The setter gives up its own reference; the bytes themselves are not copied a second time.
  const uint32_t message = FileOf(object).nSetContent(std::move(content));
  SetMessage(error, message);
  return message == 0;
}

// The routines as the records name them: no object, no call.
template <PropertyGetter Get>
bool Guard(void* object, SAccessRecord* access, CXError* error) {
  return object && Get(object, access, error);
}
template <PropertySetter Set>
bool Guard(void* object, const void* value, uintptr_t ignored, CXError* error) {
  return object && Set(object, value, ignored, error);
}

// Each row holds the element number from the names table, the value type, the getter and the
// setter, null for a read-only property. The type must be the code the getter passes to Give.
const ArchivePropertyRow kVariableProperties[] = {
    {69, kTypeText1252, Guard<GetPassword>, Guard<SetPassword>},
    {70, kTypeInt32, Guard<GetFileCount>, nullptr},
    {71, kTypeInt32, Guard<GetVolumeCount>, nullptr},
    {72, kTypeInt32, Guard<GetLevel>, Guard<SetLevel>},
    {73, kTypeInt64, Guard<GetSize<false>>, nullptr},
    {74, kTypeInt64, Guard<GetSize<true>>, nullptr},
    {75, kTypeInt32, Guard<GetKind>, nullptr},
};

const ArchivePropertyRow kFileProperties[] = {
    {78, kTypeText1252, Guard<GetName>, Guard<SetName>},
    {79, kTypeInt64, Guard<GetFileSize<false>>, nullptr},
    {80, kTypeInt64, Guard<GetFileSize<true>>, nullptr},
    {81, kTypeDateTime, Guard<GetDate<0>>, Guard<SetDate<0>>},
    {82, kTypeDateTime, Guard<GetDate<1>>, Guard<SetDate<1>>},
    {83, kTypeDateTime, Guard<GetDate<2>>, Guard<SetDate<2>>},
    {84, kTypeText1252, Guard<GetAttributes>, Guard<SetAttributes>},
    {85, kTypeText1252, Guard<GetEncrypted>, Guard<SetEncrypted>},
    {86, kTypeBuffer, Guard<GetContent>, Guard<SetContent>},
};

}  // namespace

std::span<const ArchivePropertyRow> ArchiveVariableProperties() noexcept { return kVariableProperties; }
std::span<const ArchivePropertyRow> ArchivedFileProperties() noexcept { return kFileProperties; }

// A null from pCreate stays null through the cast. The cast matters because CArchiveObject has two
// bases and pFrom expects the address of this one.
void* pCreateArchiveVariable() { return static_cast<IArchiveLanguageObject*>(CArchiveObject::pCreate()); }
void* pCreateArchivedFile() { return static_cast<IArchiveLanguageObject*>(CArchivedFileObject::pCreate()); }

// Assigning one archive variable to another is refused whatever the operands, which are not even
// looked at.
bool bAssignArchiveVariable(void*, const void*, SAccessRecord*, CXError* error) {
  SetMessage(error, kMessageVariableAssigned);
  return false;
}

bool bAssignArchivedFile(void* target, const void* source, SAccessRecord*, CXError* error) {
  // A missing operand fails without a message.
  if (!target || !source) return false;
  const uint32_t message =
      FileOf(target).nAssign(CArchivedFileObject::pFrom(source)->Value());
  SetMessage(error, message);
  return message == 0;
}

// Empties the variable but leaves the object and its count alone; destruction happens in Release.
void ReleaseArchiveVariable(void* object) {
  if (object) VariableOf(object).Empty();
}

void ReleaseArchivedFile(void* object) {
  // As for the archive variable, only the value is reset.
  if (object) FileOf(object).Reset();
}

void* pArchiveFileCollection(void* object) {
  if (!object) return nullptr;
  CArchiveObject* variable = CArchiveObject::pFrom(object);
  // The returned face is the same object, so it gets a count of its own that the receiver must
  // release.
  variable->AddRef();
  // This is the other base of the object: the pointer must not be passed to routines that use
  // pFrom, which expects the IArchiveLanguageObject address.
  return static_cast<IKeyedCollectionFace*>(variable);
}

}  // namespace archives
