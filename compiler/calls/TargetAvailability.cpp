/*
 * Decides whether an element may be used on the compilation's targets by testing its
 * unavailability mask against rules for each platform. nCheckAvailability takes either the set of
 * targets in featureMask or, when that is zero, the single target of compileKind. Each platform
 * check stops at its first refusal, while the set keeps the worst severity of its platforms.
 * Refusals pass through AddPlatformMessage, which picks a number by check kind and column and
 * gathers the messages in the query's group. That group lives in the query, so one query object
 * must serve a whole check.
 */
#include "compiler/calls/TargetAvailability.h"

#include <algorithm>
#include <new>

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/designators/InstrList.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageGroup.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/service/TargetConfig.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// Message numbers by check kind and column.
constexpr int32_t kMessageTable[8][10] = {
    {816, 819, 833, 839, 857, 861, 857, 885, 892, 895}, {821, 826, 834, 840, 858, 862, 858, 886, 892, 896},
    {823, 828, 835, 841, 859, 863, 859, 887, 892, 896}, {830, 831, 836, 842, 860, 864, 860, 888, 892, 896},
    {869, 870, 871, 872, 873, 874, 873, 889, 892, 896}, {134, 870, 871, 872, 873, 874, 873, 889, 892, 896},
    {830, 831, 836, 842, 860, 864, 860, 888, 892, 896}, {134, 870, 871, 872, 873, 874, 873, 889, 892, 896},
};

// Columns of the message table, by the rule that refuses.
enum : int32_t {
  // These values index the second dimension of kMessageTable, so they must stay in step with its
  // ten columns.
  kColumnPlain = 0,
  kColumnTessalineMode = 1,
  kColumnSecondTessaline = 2,
  kColumnRequested = 3,
  kColumnContext0 = 4,
  kColumnContext1 = 6,
  kColumnAnywhere = 8,
  kColumnContext2 = 9,
};

// Target set bits.
constexpr int32_t kSetKelvara = 0xEFA29;
// These bits all lie within kSetKelvara, so a Linux target also enters the Kelvara check, where
// this mask only decides whether kLinuxTarget is passed.
constexpr int32_t kSetKelvaraLinux = 0xE8200;
constexpr int32_t kSetWindowsMobile = 0x2;
constexpr int32_t kSetStoreApp = 0x400000;
constexpr int32_t kSetTessaline = 0x80;
constexpr int32_t kSetTessalineLinux = 0x100;
constexpr int32_t kSetPhp = 0x40;

// Linux flag bits: a Linux target is among the targets; its refusals are
// warnings.
constexpr uint32_t kLinuxTarget = 0x1;
// nCheckTargetSet passes kLinuxTarget alone; on that path a refusal becomes a warning through the
// query's kAvailabilityWarnOnly.
constexpr uint32_t kLinuxWarnOnly = 0x2;

// The owner component whose members' messages carry the component note.
constexpr int32_t kNotedComponent = 60;

// Category words of the messages of a warning rule and of context 2.
constexpr int32_t kCategoryWordLinux = 0x20000020;
constexpr int32_t kCategoryWordContext2 = 0x20000100;

constexpr char16_t kKelvara[] = u"Kelvara";
constexpr char16_t kTessaline[] = u"Tessaline";
constexpr char16_t kLinux[] = u"Linux";
constexpr char16_t kPhp[] = u"PHP";
constexpr char16_t kWindowsMobile[] = u"Windows Mobile";
constexpr char16_t kStoreApp[] = u"Windows Store App";

// Needs every bit, unlike a plain mask test: with bits 0x18, a mask of 0x8 gives false.
bool bAll(uint32_t mask, uint32_t bits) noexcept { return (mask & bits) == bits; }

// The column of the component note a refused member of the noted
// component gets, by its owner type, check kind and member kind; -1: none.
int32_t nComponentNoteColumn(const CAvailabilityQuery& query) noexcept {
  // The result -1 means no note because 0 is a real column, so the caller tests for >= 0. For
  // example, owner type 0 with check kind kCheckMember and member kind 1 gives the French column,
  // while member kind 3 gives none.
  if (query.ownerComponent != kNotedComponent) return -1;
  const bool member = query.checkKind == kCheckMember;
  const int32_t kind = query.memberKind;
  switch (query.ownerType) {
    case 0:
      if (query.checkKind == 5) return kColumnChinese;
      return member && (kind == 1 || kind == 2) ? kColumnFrench : -1;
    case 1:
      return member && kind >= 1 && kind <= 3 ? kColumnEnglish : -1;
    case 2:
      return member && kind == 4 ? kColumnEnglish : -1;
    default:
      return -1;
  }
}

// The refusal stands whether or not a message could be built: the severity does not depend on
// AddPlatformMessage.
int32_t nRefuse(const CTargetConfig& config, CAvailabilityQuery& query, const char16_t* platform, int32_t column,
                uint32_t flags = 0, bool suppress = false) noexcept {
  AddPlatformMessage(config, query, platform, column, flags, suppress);
  return kNotAvailable;
}

// A Linux refusal: a warning when the Linux flags or the query say so.
int32_t nRefuseOnLinux(const CTargetConfig& config, CAvailabilityQuery& query, uint32_t linux) noexcept {
  // The message is added for a warning as well as for a refusal; only the returned severity
  // differs.
  AddPlatformMessage(config, query, kLinux, kColumnPlain, linux, false);
  return (linux & kLinuxWarnOnly) || (query.extraFlags & kAvailabilityWarnOnly) ? kAvailableWithWarning
                                                                                : kNotAvailable;
}

// Both Tessaline bits together refuse any use. kUnavailableTessalinePhp alone refuses only members
// and check kind 5, and kUnavailableTessaline alone refuses nothing on this target.
int32_t nCheckSecondTessaline(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  if (bAll(query.maskLow, kUnavailableTessaline | kUnavailableTessalinePhp))
    return nRefuse(config, query, kTessaline, kColumnPlain);
  if (query.maskLow & kUnavailableSecondTessaline) return nRefuse(config, query, kTessaline, kColumnSecondTessaline);
  const bool member = query.checkKind == 5 || query.checkKind == kCheckMember;
  if (member && (query.maskLow & kUnavailableTessalinePhp))
    return nRefuse(config, query, kTessaline, kColumnSecondTessaline);
  return kAvailable;
}

// Goes straight to nCheckKelvara, so apart from its own bit only the context rules apply here, not
// the plain Kelvara, edition or Linux bits.
int32_t nCheckWindowsMobile(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  if (query.maskLow & kUnavailableWindowsMobile) return nRefuse(config, query, kWindowsMobile, kColumnPlain);
  return nCheckKelvara(config, query);
}

// A compile kind not listed is checked as a Kelvara target. No Linux flag is passed, so the Linux
// rules apply only to target sets.
int32_t nCheckSingleTarget(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  switch (config.compileKind) {
    case kTargetUnchecked:
    case kTargetUncheckedOther:
      return kAvailable;
    case kTargetWindowsMobile:
      return nCheckWindowsMobile(config, query);
    case kTargetTessaline:
      return nCheckTessaline(config, query, 0);
    case kTargetPhp:
      return nCheckPhp(config, query);
    case kTargetSecondTessaline:
      return nCheckSecondTessaline(config, query);
    default:
      return nCheckKelvaraTargets(config, query, 0);
  }
}

// The platforms are checked independently, so one element can get several messages. The severities
// are ordered numbers and std::max keeps the worst: a Linux warning (100) and a PHP refusal (200)
// give 200.
int32_t nCheckTargetSet(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  const int32_t targets = config.featureMask;
  // Properties are checked against a target set only when the configuration asks for it;
  // nCheckSingleTarget has no such condition.
  if (query.checkKind == kCheckProperty && !(config.flags & kTargetCheckProperties)) return kAvailable;
  int32_t severity = kAvailable;
  if (targets & kSetKelvara)
    severity = std::max(severity, nCheckKelvaraTargets(config, query, targets & kSetKelvaraLinux ? kLinuxTarget : 0));
  if (targets & kSetWindowsMobile) severity = std::max(severity, nCheckWindowsMobile(config, query));
  if ((targets & kSetStoreApp) && (query.maskLow & kUnavailableStoreApp))
    severity = std::max(severity, nRefuse(config, query, kStoreApp, kColumnPlain));
  if (targets & (kSetTessaline | kSetTessalineLinux))
    severity =
        std::max(severity, nCheckTessaline(config, query, targets & kSetTessalineLinux ? kLinuxTarget : 0));
  if (targets & kSetPhp) severity = std::max(severity, nCheckPhp(config, query));
  return severity;
}

}  // namespace

int32_t nCheckAvailability(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  // Tested before the configuration is looked at, so this bit refuses even under kTargetUnchecked.
  if (query.maskLow & kUnavailableAnywhere) return nRefuse(config, query, kKelvara, kColumnAnywhere);
  return config.featureMask ? nCheckTargetSet(config, query) : nCheckSingleTarget(config, query);
}

int32_t nCheckAvailabilityOf(const CTargetConfig& config, int32_t checkKind, uint32_t maskLow, uint32_t maskHigh,
                             uint32_t context, const char16_t* name, const CSourceSpan& span,
                             ICompileMessage** result) noexcept {
  // Owner and member fields keep their -1 defaults, so no component note is added, and extraFlags
  // stays 0, so Linux and context refusals are not softened to warnings. The group starts null, so
  // messages of an earlier call are not joined.
  CAvailabilityQuery query;
  query.name = name ? name : u"";
  query.checkKind = checkKind;
  query.maskLow = maskLow;
  query.maskHigh = maskHigh;
  query.context = context;
  query.span = span;
  query.result = result;
  return nCheckAvailability(config, query);
}

// A context rule needs two bits to meet: the use must be in the context and the element must be
// barred from it. Context 0x1 with mask 0x8000 refuses; either one alone does not.
int32_t nCheckKelvara(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  if ((query.context & 0x1) && (query.maskLow & kUnavailableKelvaraContext0))
    return nRefuse(config, query, kKelvara, kColumnContext0);
  if ((query.context & 0x2) && (query.maskLow & kUnavailableKelvaraContext1))
    return nRefuse(config, query, kKelvara, kColumnContext1);
  return kAvailable;
}

// The order chooses the message when several bits are set. The edition bit serves two rules: a
// flagged request names Kelvara in its own column, and only otherwise does the product rule name
// the configured product, with the suppress argument set.
int32_t nCheckKelvaraTargets(const CTargetConfig& config, CAvailabilityQuery& query, uint32_t linux) noexcept {
  if (query.maskLow & kUnavailableKelvara) return nRefuse(config, query, kKelvara, kColumnPlain);
  if ((config.flags & kServiceRequestFlagged) && (query.maskLow & kUnavailableProductEdition))
    return nRefuse(config, query, kKelvara, kColumnRequested);
  if ((config.flags & kServiceProductTwenty) && (query.maskLow & kUnavailableProductEdition))
    return nRefuse(config, query, config.productName ? config.productName : u"", kColumnPlain, 0, true);
  if ((linux & kLinuxTarget) && (query.maskLow & kUnavailableLinux)) return nRefuseOnLinux(config, query, linux);
  return nCheckKelvara(config, query);
}

// The two low bits are read as a pair: 0x18 gives the plain column, 0x8 alone the mode column, and
// 0x10 alone passes on to the later rules. The combined test must come first, or the second would
// catch 0x18 too.
int32_t nCheckTessaline(const CTargetConfig& config, CAvailabilityQuery& query, uint32_t linux) noexcept {
  if (bAll(query.maskLow, kUnavailableTessaline | kUnavailableTessalinePhp))
    return nRefuse(config, query, kTessaline, kColumnPlain);
  if (query.maskLow & kUnavailableTessaline) return nRefuse(config, query, kTessaline, kColumnTessalineMode);
  if ((linux & kLinuxTarget) && (query.maskLow & kUnavailableTessalineLinux))
    return nRefuseOnLinux(config, query, linux);
  // The only rule that reads the mask's high word. Its warning, 101, ranks above the Linux
  // warning, 100, when a target set combines them.
  if ((query.context & 0x4) && (query.maskHigh & kUnavailableInContext2)) {
    AddPlatformMessage(config, query, kTessaline, kColumnContext2, 0, false);
    return query.extraFlags & kAvailabilityWarnOnly ? kAvailableWithContextWarning : kNotAvailable;
  }
  return nCheckKelvara(config, query);
}

int32_t nCheckPhp(const CTargetConfig& config, CAvailabilityQuery& query) noexcept {
  if (bAll(query.maskLow, kUnavailableTessaline | kUnavailableTessalinePhp))
    return nRefuse(config, query, kPhp, kColumnPlain);
  // Names Tessaline even though the target is PHP; the combined case above has already been
  // answered with the PHP name.
  if (query.maskLow & kUnavailableTessaline) return nRefuse(config, query, kTessaline, kColumnTessalineMode);
  if (query.maskLow & kUnavailablePhp) return nRefuse(config, query, kPhp, kColumnPlain);
  return kAvailable;
}

void AddPlatformMessage(const CTargetConfig& config, CAvailabilityQuery& query, const char16_t* platform,
                        int32_t column, uint32_t flags, bool suppress) noexcept {
  // The check kind indexes the table's eight rows, so values outside 0 to 7 stop here. The column
  // is not tested and must be one of the constants above.
  if (!query.result || !config.environment || query.checkKind < 0 || query.checkKind > 7) return;
  ICompileMessage* message = nullptr;
  // For instance, check kind 3 with kColumnSecondTessaline reads row 3, column 2, which is 836.
  const int32_t number = kMessageTable[query.checkKind][column];
  config.environment->nMakeMessageEx(&message, number, suppress, kPositionLineColumn, &query.span,
                                     {query.name, platform});
  if (!message) return;
  // Holds the message while it is filled in and handed to the group; the Release at the end
  // balances it.
  message->AddRef();
  if (flags & kLinuxWarnOnly)
    message->SetCategoryWord(kCategoryWordLinux, 0);
  else if (column == kColumnContext2)
    message->SetCategoryWord(kCategoryWordContext2, 0);
  if (const int32_t note = nComponentNoteColumn(query); note >= 0) AddComponentNote(*message, note);
  // The first message creates the group and publishes it in the caller's slot; later ones join it.
  // If the allocation fails, the slot is left as it was and the next refusal tries again.
  if (!query.group) {
    query.group = new (std::nothrow) CCompileMessageGroup(message);
    if (query.group) *query.result = query.group;
  } else {
    query.group->bAdd(message);
  }
  message->Release();
}

void AddComponentNote(ICompileMessage& message, int32_t column) noexcept {
  const char16_t* note = pszComponentText(kTextComponentNote, column);
  message.AppendText(u"\r\n", note ? note : u"");
}

// Uses the default check kind, kCheckFunction, and leaves context at 0, so the context rules
// cannot refuse the element.
int32_t nCheckElementCall(CCodeGenerator& generator, const CInstrRecord& call, const char16_t* name,
                          ICompileMessage** diagnostic) noexcept {
  const CTargetConfig* config = generator.Environment().targetConfig;
  const auto* record = static_cast<const SElementRecord*>(call.pElement);
  if (!config || !record) return kAvailable;
  CAvailabilityQuery query;
  query.name = name ? name : u"";
  query.maskLow = record->flags;
  query.maskHigh = record->flags2;
  query.span = call.Span;
  query.result = diagnostic;
  // The call's flags are taken over whole, so bit 0x4 of the instruction is what turns Linux
  // refusals into warnings here.
  query.extraFlags = uint32_t(call.nFlags);
  return nCheckAvailability(*config, query);
}
