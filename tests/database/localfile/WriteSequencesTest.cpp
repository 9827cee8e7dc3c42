// The write sequences' order of steps (keys, then full-text words, then
// the link passes) and their undo: a store that notes every step and fails
// the one named, the first error reaching the caller (a failed link pass
// as 70908) and the in-indexes marks of both images put back.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LinkPasses.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/WriteSequences.h"
#include "database/records/RecordBuffer.h"

namespace {

// Notes each step as "name" or "name!" when it fails; a step fails when
// its name and occurrence are given.
class CNotingStore final : public IRecordStore, public ILinkPasses {
 public:
  // The occurrence number is always part of the match: "insert1" is the first insert and
  // "remove~2" the second "remove~". An empty text never matches, because each noted name ends in
  // its number, so such a store fails nothing.
  std::string failing;     // "insert", "insert2" for the second one, ...
  // A second failure, used to make a step of the undo fail after the step in failing has started
  // it.
  std::string alsoFailing;
  // All steps in call order, separated by spaces, for comparison as one text.
  std::string steps;

  // The steps ignore the record contents; only the order of the calls and which images are passed
  // can be seen in the notes.
  void AddRecord(CRecordBuffer&, uint32_t) override { Step("add"); }
  void ModifyRecord(CRecordBuffer&, CRecordBuffer&) override { Step("modify"); }
  void DeleteRecord(CRecordBuffer&) override { Step("delete"); }
  void CrossOutRecord(CRecordBuffer&) override { Step("cross"); }
  void RestoreCrossedRecord(CRecordBuffer&) override { Step("restore"); }
  // A "~" marks a call that was given both images, so "insert" and "insert~" are different steps
  // with separate counts.
  void InsertKeys(const CRecordBuffer* old, const CRecordBuffer&) override { Step(old ? "insert~" : "insert"); }
  void RemoveKeys(const CRecordBuffer&, const CRecordBuffer* other) override { Step(other ? "remove~" : "remove"); }
  void CheckUniqueKeys(const CRecordBuffer&, const CRecordBuffer*) override { Step("check"); }
  void AddFullText(CRecordBuffer&) override { Step("words"); }
  void RemoveFullText(CRecordBuffer&) override { Step("unwords"); }
  void UpdateFullText(CRecordBuffer&, CRecordBuffer&) override { Step("words~"); }
  void AddPass(const CRecordBuffer&) override { Step("links"); }
  // The suffix tells the two uses apart: "links-x" when crossing out, "links-" when deleting.
  void DeletePasses(const CRecordBuffer&, bool crossOut) override { Step(crossOut ? "links-x" : "links-"); }
  void ModifyPasses(const CRecordBuffer&, const CRecordBuffer&) override { Step("links~"); }
  // Answers without noting a step, so asking for the name does not disturb the expected texts.
  std::u16string SourceName() const override { return u"Orders"; }

 private:
  // Counts the call, notes it, then throws if it is one of the named ones. The note is written
  // before the throw so that a failed step still shows, as in "check add!". The exception carries
  // the name with its number, which lets Run tell which of two failures reached the caller.
  void Step(const std::string& name) {
    const std::string nth = name + std::to_string(++counts_[name]);
    const bool fails = nth == failing || nth == alsoFailing;
    steps += (steps.empty() ? "" : " ") + name + (fails ? "!" : "");
    if (fails) throw std::runtime_error(nth);
  }
  // Calls so far by step name; a new name starts at 0, so its first call is number 1.
  std::map<std::string, int> counts_;
};

// Gives each test one old and one new image of the same single-item file, together with the noting
// store.
class WriteSequencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = new CFileDescription();
    auto* item = new CItemDescription(u"Count", 5, 4, 1, 0);
    description_->AddItem(item);
    // Gives up the test's own reference once the description has the item.
    item->Release();
    // The layout is finished after the item is added and before the buffers are created from the
    // description.
    description_->FinishLayout();
    old_ = CRecordBuffer::pCreate(*description_);
    new_ = CRecordBuffer::pCreate(*description_);
  }
  void TearDown() override {
    // The buffers go before the description they were created from.
    old_->Release();
    new_->Release();
    description_->Release();
  }
  // The first error's text, empty when the sequence succeeded.
  std::string Run(void (*sequence)(IRecordStore&, CRecordBuffer&, CRecordBuffer&)) {
    try {
      // Both images are passed to each sequence; the adapters below pick the ones they need.
      sequence(store_, *old_, *new_);
    } catch (const std::runtime_error& raised) {
      // A step's own failure, such as "insert1".
      return raised.what();
    } catch (const _CXErrorModule7& raised) {
      // An engine error comes back as its decimal code, so both kinds can be compared as text.
      return std::to_string(raised.Error().nCode);
    }
    return "";
  }

  CFileDescription* description_ = nullptr;
  CRecordBuffer* old_ = nullptr;
  CRecordBuffer* new_ = nullptr;
  CNotingStore store_;
};

// These adapters give the sequences one common signature so that the table of cases can hold them
// as function pointers. An add uses only the new image.
void Add(IRecordStore& store, CRecordBuffer&, CRecordBuffer& record) { RunAddSequence(store, record, 0); }
void ReAdd(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) { RunReAddSequence(store, old, record); }
void Modify(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) {
  RunModifySequence(store, old, record);
}
// Delete and cross out work on the old image alone, so the new one's mark stays clear in their
// rows.
void Delete(IRecordStore& store, CRecordBuffer& old, CRecordBuffer&) { RunDeleteSequence(store, old); }
void CrossOut(IRecordStore& store, CRecordBuffer& old, CRecordBuffer&) { RunCrossOutSequence(store, old); }
// The same with the store's link passes.
ILinkPasses* Links(IRecordStore& store) { return &static_cast<CNotingStore&>(store); }
// The one store object notes both record steps and link passes, so their order relative to each
// other shows in a single text.
void AddLinked(IRecordStore& store, CRecordBuffer&, CRecordBuffer& record) {
  RunAddSequence(store, record, 0, Links(store));
}
void ReAddLinked(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) {
  RunReAddSequence(store, old, record, Links(store));
}
void ModifyLinked(IRecordStore& store, CRecordBuffer& old, CRecordBuffer& record) {
  RunModifySequence(store, old, record, Links(store));
}
void DeleteLinked(IRecordStore& store, CRecordBuffer& old, CRecordBuffer&) {
  RunDeleteSequence(store, old, Links(store));
}
void CrossOutLinked(IRecordStore& store, CRecordBuffer& old, CRecordBuffer&) {
  RunCrossOutSequence(store, old, Links(store));
}
// In the same decimal form as Run returns for an engine error.
const std::string kPassFailed = std::to_string(kErrLinkPassFailed);

// Each row runs one sequence with at most two named failures and compares the steps, the error and
// both marks. The undo differs by sequence: after "words1" an add goes on to "delete" even if
// "remove" fails, while a modify whose write-back fails stops there and does not put the keys
// back.
TEST_F(WriteSequencesTest, EachStepFailingUndoesTheStepsBeforeItAndTheFirstErrorStands) {
  const struct {
    const char* name;
    void (*sequence)(IRecordStore&, CRecordBuffer&, CRecordBuffer&);
    // Whether the old image starts as being in the indexes. A modify then replaces its keys with
    // "remove~" and "insert~"; otherwise it inserts them as for a new record, and a delete runs
    // nothing but "delete".
    bool oldActive;
    // Also the text expected from Run, except for link passes.
    std::string failing;
    const char* alsoFailing;
    // For example "check remove~ modify insert~! modify insert~": the second "modify" writes the
    // old image back and the last "insert~" restores its keys.
    const char* steps;
    // A successful modify moves the mark from the old image to the new; an undone one leaves it
    // where it was. A successful delete clears the old one's mark.
    bool oldMark, newMark;  // the in-indexes marks afterwards
  } rows[] = {
      {"add", Add, false, "", "", "check add insert words", false, true},
      {"add refused", Add, false, "check1", "", "check!", false, false},
      {"add not written", Add, false, "add1", "", "check add!", false, false},
      {"add without keys", Add, false, "insert1", "", "check add insert! delete", false, false},
      {"add, undo fails", Add, false, "insert1", "delete1", "check add insert! delete!", false, false},
      {"add without words", Add, false, "words1", "", "check add insert words! remove delete", false, false},
      {"add without words, undo fails", Add, false, "words1", "remove1", "check add insert words! remove! delete",
       false, false},
      {"re-add", ReAdd, false, "", "", "check modify insert words", false, true},
      {"re-add without keys", ReAdd, false, "insert1", "", "check modify insert! delete", false, false},
      {"re-add without words", ReAdd, false, "words1", "", "check modify insert words! remove delete", false, false},
      {"modify", Modify, true, "", "", "check remove~ modify insert~ words~", false, true},
      {"modify refused", Modify, true, "check1", "", "check!", true, false},
      {"modify, keys not removed", Modify, true, "remove~1", "", "check remove~!", true, false},
      {"modify not written", Modify, true, "modify1", "", "check remove~ modify! insert~", true, false},
      {"modify without keys", Modify, true, "insert~1", "", "check remove~ modify insert~! modify insert~", true,
       false},
      {"modify, write-back fails", Modify, true, "insert~1", "modify2",
       "check remove~ modify insert~! modify!", true, false},
      {"modify without words", Modify, true, "words~1", "",
       "check remove~ modify insert~ words~! remove~ modify insert~", true, false},
      {"modify without words, keys stay", Modify, true, "words~1", "remove~2",
       "check remove~ modify insert~ words~! remove~!", true, false},
      {"modify of an image not in the indexes", Modify, false, "", "", "check modify insert words", false, true},
      {"modify of an image not in the indexes, without words", Modify, false, "words1", "",
       "check modify insert words! remove~ modify", false, false},
      {"delete", Delete, true, "", "", "unwords remove delete", false, false},
      {"delete not in the indexes", Delete, false, "", "", "delete", false, false},
      {"delete, words not removed", Delete, true, "unwords1", "", "unwords!", true, false},
      {"delete, keys not removed", Delete, true, "remove1", "", "unwords remove! words", true, false},
      {"delete not written", Delete, true, "delete1", "", "unwords remove delete! insert words", true, false},
      {"cross out", CrossOut, true, "", "", "unwords remove cross", false, false},
      {"cross out not written", CrossOut, true, "cross1", "", "unwords remove cross! insert words", true, false},
      {"add with links", AddLinked, false, "", "", "check add insert words links", false, true},
      {"add refused by a link", AddLinked, false, "links1", "", "check add insert words links! unwords remove delete",
       false, false},
      {"re-add refused by a link", ReAddLinked, false, "links1", "",
       "check modify insert words links! unwords remove delete", false, false},
      {"modify with links", ModifyLinked, true, "", "", "check remove~ modify insert~ words~ links~", false, true},
      {"modify refused by a link", ModifyLinked, true, "links~1", "",
       "check remove~ modify insert~ words~ links~! remove~ modify words~ insert~", true, false},
      {"modify refused by a link, write-back fails", ModifyLinked, true, "links~1", "modify2",
       "check remove~ modify insert~ words~ links~! remove~ modify!", true, false},
      {"modify of an image not in the indexes refused by a link", ModifyLinked, false, "links~1", "",
       "check modify insert words links~! remove~ modify unwords", false, false},
      {"delete with links", DeleteLinked, true, "", "", "unwords remove links- delete", false, false},
      {"delete refused by a link", DeleteLinked, true, "links-1", "", "unwords remove links-! insert words", true,
       false},
      {"delete not in the indexes runs no link pass", DeleteLinked, false, "", "", "delete", false, false},
      {"cross out with links", CrossOutLinked, true, "", "", "unwords remove links-x cross", false, false},
      {"cross out refused by a link", CrossOutLinked, true, "links-x1", "", "unwords remove links-x! insert words",
       true, false},
  };
  for (const auto& row : rows) {
    // A new store starts with no notes and all counts at 0. With the counts of earlier rows
    // carried over, "insert1" could not occur again and the planned failure would not happen.
    store_ = CNotingStore();
    store_.failing = row.failing;
    store_.alsoFailing = row.alsoFailing;
    // The two buffers are shared by all rows, and the first row already leaves the new image
    // marked, so both marks are cleared before the old one is set as the row asks.
    old_->ClearFlag10();
    new_->ClearFlag10();
    if (row.oldActive) old_->SetFlag10();
    // A link pass that fails otherwise than by an engine error raises 70908.
    const std::string expected = row.failing.rfind("links", 0) == 0 ? kPassFailed : row.failing;
    // The first failure has to win: "add, undo fails" names "insert1" and "delete1" and must
    // return "insert1". Names beginning with "links", such as "links~1" or "links-x1", expect the
    // engine code instead.
    EXPECT_EQ(Run(row.sequence), expected) << row.name;
    // The whole text is compared, so an extra, missing or misplaced step fails the row.
    EXPECT_EQ(store_.steps, row.steps) << row.name;
    // The marks are checked after failed undos too: "modify, write-back fails" still expects the
    // old image marked and the new one not.
    EXPECT_EQ(old_->bIsFlag10(), row.oldMark) << row.name;
    EXPECT_EQ(new_->bIsFlag10(), row.newMark) << row.name;
  }
}

}  // namespace
