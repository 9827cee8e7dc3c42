// The target availability check: which mask bits each target
// configuration refuses, with which message and severity, and what a
// refused element does to the call that names it.
#include "compiler/calls/TargetAvailability.h"

#include <string>
#include <vector>

#include "compiler/calls/CallEmission.h"
#include "compiler/calls/CallResolution.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/messages/CompileMessageGroup.h"
#include "compiler/service/TargetConfig.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// Each test gets a fresh config through this fixture. Check runs one query against that config and
// returns an Outcome made of copies, so a test can compare plain values and never has to handle
// the message object's reference count itself.
class TargetAvailabilityTest : public GeneratorFixture {
 protected:
  // Built as a Windows Mobile configuration with no feature bits and no flags. Tests that need
  // another target assign compileKind, featureMask and flags before they check. The text "Edition"
  // is the one a later test searches for in the product edition message.
  CTargetConfig config{&environment, 0, kTargetWindowsMobile, 0, 0, u"Edition", nullptr, nullptr};

  // The severity, and the numbers and texts of the group's messages.
  struct Outcome {
    int32_t severity;
    std::vector<int32_t> numbers;
    std::u16string text;
  };
  // The parameter order differs from the order of the query's fields: extraFlags comes before
  // maskHigh, so a test of a high mask bit must pass a value for extraFlags first. Owner
  // component, owner type and member kind keep the query's defaults here.
  Outcome Check(int32_t checkKind, uint32_t mask, uint32_t extraFlags = 0, uint32_t maskHigh = 0,
                uint32_t context = 0) {
    ICompileMessage* result = nullptr;
    CAvailabilityQuery query;
    query.name = u"Vibre";
    query.checkKind = checkKind;
    query.maskLow = mask;
    query.maskHigh = maskHigh;
    query.context = context;
    query.extraFlags = extraFlags;
    query.result = &result;
    Outcome outcome{nCheckAvailability(config, query), {}, u""};
    // An available element leaves the slot null, so the outcome has a severity but no numbers and
    // no text. Rows that expect {} depend on this early return.
    if (!result) return outcome;
    result->AddRef();
    // The cast relies on the check answering with a group even when only one message was raised. A
    // check that returned a bare message would make the loop below read the wrong type.
    auto* group = static_cast<CCompileMessageGroup*>(result);
    for (size_t i = 0; i < group->nCount(); ++i) outcome.numbers.push_back(group->pMessage(i)->nNumber());
    // The text is copied into the outcome before the Release below, because the group may not
    // exist after it.
    outcome.text = result->pszText();
    result->Release();
    return outcome;
  }
};

// Each row is a configuration, a query and the exact list of message numbers. Several rows differ
// in one value only: the Linux bit is refused with targets 0x200 but accepted with 0x1, and the
// PHP bit on a property is refused with targets 0x40 only when kTargetCheckProperties is set.
TEST_F(TargetAvailabilityTest, EachConfigurationRefusesItsPlatformsBits) {
  struct Row {
    int32_t kind, targets;
    uint32_t flags;
    int32_t checkKind;
    uint32_t mask, extra;
    int32_t severity;
    std::vector<int32_t> numbers;
  } rows[] = {
      // Never available: on every configuration.
      {kTargetWindowsMobile, 0, 0, kCheckFunction, kUnavailableAnywhere, 0, kNotAvailable, {892}},
      {kTargetUnchecked, 0, 0, kCheckVariable, kUnavailableAnywhere, 0, kNotAvailable, {892}},
      {kTargetKelvara, 0x40, 0, kCheckProperty, kUnavailableAnywhere, 0, kNotAvailable, {892}},
      // Kinds 2 and 7 check nothing else.
      {kTargetUnchecked, 0, 0, kCheckFunction, ~kUnavailableAnywhere, 0, kAvailable, {}},
      {kTargetUncheckedOther, 0, 0, kCheckFunction, ~kUnavailableAnywhere, 0, kAvailable, {}},
      {kTargetWindowsMobile, 0, 0, kCheckFunction, kUnavailableWindowsMobile, 0, kNotAvailable, {816}},
      {kTargetWindowsMobile, 0, 0, kCheckFunction, kUnavailableKelvara | kUnavailableLinux, 0, kAvailable, {}},
      {kTargetKelvara, 0, 0, kCheckFunction, kUnavailableKelvara, 0, kNotAvailable, {816}},
      {kTargetKelvara, 0, kServiceRequestFlagged, kCheckVariable, kUnavailableProductEdition, 0, kNotAvailable,
       {841}},
      {kTargetKelvara, 0, kServiceProductTwenty, kCheckFunction, kUnavailableProductEdition, 0, kNotAvailable,
       {816}},
      {kTargetKelvara, 0, 0, kCheckFunction, kUnavailableProductEdition, 0, kAvailable, {}},
      {kTargetTessaline, 0, 0, kCheckFunction, kUnavailableTessaline | kUnavailableTessalinePhp, 0, kNotAvailable,
       {816}},
      {kTargetTessaline, 0, 0, kCheckMember, kUnavailableTessaline, 0, kNotAvailable, {831}},
      {kTargetPhp, 0, 0, kCheckFunction, kUnavailablePhp, 0, kNotAvailable, {816}},
      {kTargetPhp, 0, 0, kCheckFunction, kUnavailableTessaline, 0, kNotAvailable, {819}},
      {kTargetSecondTessaline, 0, 0, kCheckFunction, kUnavailableSecondTessaline, 0, kNotAvailable, {833}},
      {kTargetSecondTessaline, 0, 0, kCheckMember, kUnavailableTessalinePhp, 0, kNotAvailable, {836}},
      {kTargetSecondTessaline, 0, 0, kCheckFunction, kUnavailableTessalinePhp, 0, kAvailable, {}},
      // A Linux target among several: refused, or a warning when asked.
      {kTargetKelvara, 0x200, 0, kCheckFunction, kUnavailableLinux, 0, kNotAvailable, {816}},
      {kTargetKelvara, 0x200, 0, kCheckFunction, kUnavailableLinux, kAvailabilityWarnOnly, kAvailableWithWarning,
       {816}},
      {kTargetKelvara, 0x1, 0, kCheckFunction, kUnavailableLinux, 0, kAvailable, {}},
      {kTargetKelvara, 0x100, 0, kCheckFunction, kUnavailableTessalineLinux, 0, kNotAvailable, {816}},
      // Properties on several targets only when the configuration asks.
      {kTargetKelvara, 0x40, 0, kCheckProperty, kUnavailablePhp, 0, kAvailable, {}},
      {kTargetKelvara, 0x40, kTargetCheckProperties, kCheckProperty, kUnavailablePhp, 0, kNotAvailable, {830}},
      {kTargetKelvara, 0x400000, 0, kCheckFunction, kUnavailableStoreApp, 0, kNotAvailable, {816}},
      // Two refusals of one use: one group.
      {kTargetKelvara, 0x42, 0, kCheckFunction, kUnavailableWindowsMobile | kUnavailablePhp, 0, kNotAvailable,
       {816, 816}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.targets << " " << row.mask);
    // All three fields are assigned for every row, so nothing carries over from the row before. A
    // new row may rely on that, but a further config field would have to be reset here as well.
    config.compileKind = row.kind;
    config.featureMask = row.targets;
    config.flags = row.flags;
    const Outcome outcome = Check(row.checkKind, row.mask, row.extra);
    EXPECT_EQ(outcome.severity, row.severity);
    // Whole lists are compared, so the count matters as well as the number. The last row, with
    // targets 0x42 and two mask bits, must give 816 twice; a check that merged equal numbers would
    // fail.
    EXPECT_EQ(outcome.numbers, row.numbers);
  }
}

TEST_F(TargetAvailabilityTest, MessagesNameTheElementAndThePlatform) {
  config.compileKind = kTargetKelvara;
  // 0x42 is 0x40 | 0x02, two targets at once, and the mask below has one bit for each. Both are
  // refused, which gives the two lines whose separator is searched for below.
  config.featureMask = 0x42;
  const Outcome outcome = Check(kCheckFunction, kUnavailableWindowsMobile | kUnavailablePhp);
  EXPECT_NE(outcome.text.find(u"Vibre"), std::u16string::npos);
  EXPECT_NE(outcome.text.find(u"Windows Mobile"), std::u16string::npos);
  EXPECT_NE(outcome.text.find(u"\r\n"), std::u16string::npos) << "one line per message";
  EXPECT_NE(outcome.text.find(u"PHP"), std::u16string::npos);
  config.compileKind = kTargetKelvara;
  config.featureMask = 0;
  // This flag makes the product edition bit count on this target. With flags 0 the same mask is
  // available, and the text would be empty.
  config.flags = kServiceProductTwenty;
  EXPECT_NE(Check(kCheckFunction, kUnavailableProductEdition).text.find(u"Edition"), std::u16string::npos);
}

// A refused member of the external component 60 carries the component's
// note, in the column its owner type and member kind select.
TEST_F(TargetAvailabilityTest, MembersOfTheExternalComponentCarryItsNote) {
  config.compileKind = kTargetWindowsMobile;
  // The note starts with its own line break, so it follows the refusal as a separate line. The
  // expected texts include that break because the comparison below cuts the message at the break
  // and keeps it.
  const std::u16string french = u"\r\nCet élément appartient à un composant externe.";
  const std::u16string english = u"\r\nThis element belongs to an external component.";
  // Owner type 0 gives the French note for member kinds 1 and 2, type 1 the English one for 1 and
  // 3, and type 2 the English one for 4. The last two rows change only the component or the check
  // kind of a row that has a note, which shows that both conditions are needed.
  const struct {
    int32_t component, ownerType, checkKind, memberKind;
    std::u16string note;
  } rows[] = {
      {60, 0, kCheckMember, 1, french}, {60, 0, kCheckMember, 2, french},  {60, 0, kCheckMember, 3, u""},
      {60, 1, kCheckMember, 1, english}, {60, 1, kCheckMember, 3, english},
      {60, 1, kCheckMember, 4, u""},    {60, 2, kCheckMember, 4, english}, {60, 2, kCheckMember, 1, u""},
      {60, 3, kCheckMember, 1, u""},    {61, 0, kCheckMember, 1, u""},     {60, 1, kCheckFunction, 1, u""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.component << " " << row.ownerType << " " << row.checkKind << " "
                                    << row.memberKind);
    ICompileMessage* result = nullptr;
    CAvailabilityQuery query;
    query.name = u"Envoie";
    query.checkKind = row.checkKind;
    // This bit is refused on the configured target in every row, so the severity stays the same
    // and only the note varies.
    query.maskLow = kUnavailableWindowsMobile;
    query.result = &result;
    query.ownerComponent = row.component;
    query.ownerType = row.ownerType;
    query.memberKind = row.memberKind;
    EXPECT_EQ(nCheckAvailability(config, query), kNotAvailable);
    // A fatal assertion, because the lines after it dereference the result.
    ASSERT_NE(result, nullptr);
    result->AddRef();
    const std::u16string text = result->pszText();
    const size_t end = text.find(u"\r\n");
    // A message without a note has no line break, and substr with npos would throw, so that case
    // is turned into the empty text first.
    EXPECT_EQ(end == std::u16string::npos ? u"" : text.substr(end), row.note);
    EXPECT_NE(text.find(u"Envoie"), std::u16string::npos);
    result->Release();
  }
}

TEST_F(TargetAvailabilityTest, CodeContextsRefuseTheirOwnBits) {
  config.compileKind = kTargetKelvara;
  // The context argument is a bit set: 0x1 brings the context 0 bit into play, while the same mask
  // with 0x2 is accepted on the next line. The message number depends on the context too, 857 here
  // and 859 for context 1.
  EXPECT_EQ(Check(kCheckFunction, kUnavailableKelvaraContext0, 0, 0, 0x1).numbers, std::vector<int32_t>{857});
  EXPECT_EQ(Check(kCheckFunction, kUnavailableKelvaraContext0, 0, 0, 0x2).severity, kAvailable);
  EXPECT_EQ(Check(kCheckVariable, kUnavailableKelvaraContext1, 0, 0, 0x2).numbers, std::vector<int32_t>{859});
  config.compileKind = kTargetTessaline;
  // The bit for context 2 belongs to the high mask word, so the low word is 0 and the refusal can
  // come only from maskHigh together with context 0x4.
  EXPECT_EQ(Check(kCheckFunction, 0, 0, kUnavailableInContext2, 0x4).numbers, std::vector<int32_t>{895});
  // The warning has its own severity, distinct from the kAvailableWithWarning that a target bit
  // gives under the same extra flag.
  EXPECT_EQ(Check(kCheckFunction, 0, kAvailabilityWarnOnly, kUnavailableInContext2, 0x4).severity,
            kAvailableWithContextWarning);
}

TEST_F(TargetAvailabilityTest, WithoutAResultSlotOnlyTheSeverityIsGiven) {
  // The two calls in this test differ only in the last argument, so a null slot must change
  // neither the severity nor the path that computes it.
  EXPECT_EQ(nCheckAvailabilityOf(config, kCheckFunction, kUnavailableWindowsMobile, 0, 0, u"Vibre", {}, nullptr),
            kNotAvailable);
  ICompileMessage* result = nullptr;
  EXPECT_EQ(nCheckAvailabilityOf(config, kCheckFunction, kUnavailableWindowsMobile, 0, 0, u"Vibre", {}, &result),
            kNotAvailable);
  ASSERT_NE(result, nullptr);
  result->AddRef();
  EXPECT_TRUE(result->bIsError());
  // The returned object answers the number itself, without the walk through the group that Check
  // makes.
  EXPECT_EQ(result->nNumber(), 816);
  result->Release();
}

TEST_F(TargetAvailabilityTest, TheSupportLevelDependsOnTheTargetsInTheEightBitGroup) {
  // This must run before targetConfig is assigned below, since it tests the answer given while the
  // environment has no configuration.
  EXPECT_EQ(generator.nTargetSupportLevel(), 0) << "no compile service";
  // The feature bits add up to the level: on the same kind, 0x1 alone gives 0, 0x10002 gives 1,
  // and 0x10003, which is both together, gives 2. With mask 0 the kind alone decides, 1 for
  // Windows Mobile and 0 for the other.
  const struct {
    int32_t kind;
    int32_t mask;
    int32_t level;
  } rows[] = {
      {kTargetWindowsMobile, 0, 1}, {kTargetKelvara, 0, 0},     {kTargetKelvara, 0x1, 0},
      {kTargetKelvara, 0x10002, 1}, {kTargetKelvara, 0x10003, 2}, {kTargetWindowsMobile, 0x110402, 1},
  };
  environment.targetConfig = &config;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.mask);
    config.compileKind = row.kind;
    config.featureMask = row.mask;
    EXPECT_EQ(generator.nTargetSupportLevel(), row.level);
  }
  // The environment is not a member of this class and outlives config, so the pointer is cleared
  // before config is destroyed.
  environment.targetConfig = nullptr;
}

// A call of a function the machine's target lacks: the call keeps no
// overload and carries the refusal, which the default call reports.
TEST_F(TargetAvailabilityTest, AnUnavailableFunctionsCallIsRefused) {
  environment.targetConfig = &config;
  SElementRecord record{};
  // The record's flags are the availability mask. The config is still the Windows Mobile one from
  // the fixture, so this bit alone causes the refusal.
  record.flags = kUnavailableWindowsMobile;
  record.id = 1u << 24 | 42;
  CInstrList list(false, false, false);
  list.AddRef();
  AppendInstruction(list, IK_LANGUAGE_FUNCTION, u"Vibre", &record);
  CNod call{};
  EXPECT_EQ(ResolveElementCall(generator, list, &call), 1);
  // A reference into the list, so everything that reads it has to come before the list's Release.
  const CInstrRecord& refused = *list.pCurrentEntry();
  EXPECT_EQ(refused.nKind, IK_LANGUAGE_FUNCTION_CALL);
  EXPECT_EQ(refused.nNumber, int32_t(kNoOverload));
  ASSERT_NE(list.pError(), nullptr);
  EXPECT_EQ(list.pError()->nNumber(), 816);
  // Resolution only attaches the refusal to the list; emitting the call turns it into a reported
  // message. The checks on messages therefore come after this line.
  EXPECT_FALSE(EmitDefaultCall(generator, refused, true)) << "the function has no overload";
  EXPECT_TRUE(messages.HasError());
  EXPECT_NE(std::u16string(messages.FirstErrorText()).find(u"Windows Mobile"), std::u16string::npos);
  list.Release();
  environment.targetConfig = nullptr;
}

TEST_F(TargetAvailabilityTest, AnAvailableFunctionIsResolvedAsBefore) {
  environment.targetConfig = &config;
  SElementRecord record{};
  record.flags = kUnavailableTessaline | kUnavailableLinux;  // other targets' bits
  record.id = 0u << 24 | 42;
  CInstrList list(false, false, false);
  list.AddRef();
  AppendInstruction(list, IK_LANGUAGE_FUNCTION, u"Vibre", &record);
  CNod call{};
  ResolveElementCall(generator, list, &call);
  // A refusal could show up in two places, on the list and among the reported messages, and both
  // must stay empty.
  EXPECT_EQ(list.pError(), nullptr);
  EXPECT_FALSE(messages.HasError());
  list.Release();
  environment.targetConfig = nullptr;
}

}  // namespace
