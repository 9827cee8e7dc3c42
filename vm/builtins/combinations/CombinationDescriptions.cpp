/*
 * Reads combination types, their members and their incompatibility rules from nested sized blocks,
 * and writes the same layout back. On reading, each nested level is checked against the end of the
 * block around it, so a damaged size makes the read fail instead of running into the following
 * data. Readers and writers must keep the same field order. Reading appends to the type or item as
 * it goes, so after a false result the target may hold part of the data.
 */
#include "vm/builtins/combinations/CombinationDescriptions.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/declarations/StoredForms.h"

namespace {

// Writes the block's content and closes it.
bool bReadComponent(SCombinationComponent& component, CBinaryStream& stream, uint32_t nCodePage) {
  // The kind word stands in front of the component's blocks and decides their form. An item is
  // read by bReadCombinationItem, a link is one block with a type number, and another kind fails,
  // since its extent is unknown.
  if (!bReadStoredInt32(stream, &component.nKind))
    return false;
  if (component.nKind == kCombinationComponentItem) {
    component.pItem = std::make_unique<CCombinationItemDesc>();
    return bReadCombinationItem(*component.pItem, stream, nCodePage);
  }
  if (component.nKind != kCombinationComponentLink)
    return false;
  // A link only stores the number of the linked type; nothing is looked up here.
  CSizedBlockReader block(stream);
  if (!block.bOpen() || !block.bInside(4))
    return false;
  component.nLinkedType = int32_t(stream.ReadInt32());
  block.End();
  return true;
}

bool bReadComponents(CCombinationType& type, CBinaryStream& stream, uint32_t nCodePage) {
  CSizedBlockReader block(stream);
  if (!block.bOpen() || !block.bInside(4))
    return false;
  // The count is taken as signed: a stored 0xFFFFFFFF becomes -1, the loop does not run and the
  // list is read as empty.
  const int32_t count = int32_t(stream.ReadInt32());
  for (int32_t i = 0; i < count; ++i) {
    SCombinationComponent component;
    // The component's own blocks may claim more than the list holds, so the position is compared
    // with the list's end before the component is kept.
    if (!bReadComponent(component, stream, nCodePage) || stream.nPosition() > block.nEnd())
      return false;
    type.Components().push_back(std::move(component));
  }
  block.End();
  return true;
}

bool bReadRules(CCombinationType& type, CBinaryStream& stream) {
  CSizedBlockReader block(stream);
  if (!block.bOpen() || !block.bInside(4))
    return false;
  const int32_t count = int32_t(stream.ReadInt32());
  for (int32_t i = 0; i < count; ++i) {
    CSizedBlockReader rule(stream);
    // Four bytes must remain in the list before a rule block is opened, and the opened block must
    // end within the list.
    if (!block.bInside(4) || !rule.bOpen() || rule.nEnd() > block.nEnd())
      return false;
    SIncompatibility r;
    // Ids that the block is too short for take kNoCombinationId. A rule block of 8 bytes thus
    // fills nOwner1 and nMember1 and leaves the other two at that value.
    r.nOwner1 = rule.nReadInt32(kNoCombinationId);
    r.nMember1 = rule.nReadInt32(kNoCombinationId);
    r.nOwner2 = rule.nReadInt32(kNoCombinationId);
    r.nMember2 = rule.nReadInt32(kNoCombinationId);
    rule.End();
    type.Rules().push_back(r);
  }
  block.End();
  return true;
}

}  // namespace

bool bReadCombinationItem(CCombinationItemDesc& item, CBinaryStream& stream, uint32_t nCodePage) noexcept {
  // The kind word is not part of what is read here: bReadComponent has already consumed it,
  // whereas WriteCombinationItem writes it. A direct caller must have moved the stream past it.
  CSizedBlockReader head(stream);
  // The text carries its own length, so only the position after it shows whether it stayed within
  // the head block.
  if (!head.bOpen() || !bReadStoredText(stream, kStringRecordOrAnsi, nCodePage, &item.name) ||
      stream.nPosition() > head.nEnd())
    return false;
  item.nOwnerId = head.nReadInt32(kNoCombinationId);
  item.nMemberId = head.nReadInt32(kNoCombinationId);
  head.End();
  CSizedBlockReader body(stream);
  if (!body.bOpen() || !body.bInside(4))
    return false;
  const int32_t count = int32_t(stream.ReadInt32());
  for (int32_t i = 0; i < count; ++i) {
    CSizedBlockReader part(stream);
    // Both numbers of a part are required, hence the test for 8 bytes, unlike the ids of the head,
    // which have a default.
    if (!body.bInside(4) || !part.bOpen() || !part.bInside(8) || part.nEnd() > body.nEnd())
      return false;
    SCombinationPart p;
    p.nTypeNumber = int32_t(stream.ReadInt32());
    p.nMemberIndex = int32_t(stream.ReadInt32());
    part.End();
    item.composition.push_back(p);
  }
  // The associated value follows the parts without a block of its own. Its reader returns 0 on
  // success, and the position test catches a value that runs past the body.
  if (item.associated.ReadTaggedFromStream(stream) != 0 || stream.nPosition() > body.nEnd())
    return false;
  body.End();
  return true;
}

bool bReadCombinationDesc(CCombinationType& type, CBinaryStream& stream, uint32_t nCodePage) noexcept {
  // The first inner block is opened and ended without a read, which moves the stream past its
  // content whatever its size. The components must follow it directly, then the rules.
  CSizedBlockReader whole(stream);
  CSizedBlockReader skipped(stream);
  if (!whole.bOpen() || !skipped.bOpen())
    return false;
  skipped.End();
  if (!bReadComponents(type, stream, nCodePage) || !bReadRules(type, stream) || stream.nPosition() > whole.nEnd())
    return false;
  whole.End();
  return true;
}

bool WriteCombinationItem(CBinaryStream& stream, const CCombinationItemDesc& item) noexcept {
  // Writes the kind word, the head block and the body block, in the order in which bReadComponent
  // and bReadCombinationItem take them. The && chain stops at the first failed write.
  return stream.WriteInt32(kCombinationComponentItem) && bWriteSizedBlock(stream, [&] {
           return stream.WriteStringRecord(item.name) && stream.WriteInt32(uint32_t(item.nOwnerId)) &&
                  stream.WriteInt32(uint32_t(item.nMemberId));
         }) && bWriteSizedBlock(stream, [&] {
           // After a failure the loop still runs to its end, but written stays false and nothing
           // more goes to the stream.
           bool written = stream.WriteInt32(uint32_t(item.composition.size()));
           for (const SCombinationPart& part : item.composition)
             written = written && bWriteSizedBlock(stream, [&] {
                         return stream.WriteInt32(uint32_t(part.nTypeNumber)) &&
                                stream.WriteInt32(uint32_t(part.nMemberIndex));
                       });
           return written && item.associated.WriteToStream(stream);
         });
}

bool WriteCombinationDesc(CBinaryStream& stream, CCombinationType& type) noexcept {
  return bWriteSizedBlock(stream, [&] {
    // An empty block takes the place of the one that bReadCombinationDesc skips; without it the
    // reader would skip the components instead.
    bool written = bWriteSizedBlock(stream, [] { return true; });
    written = written && bWriteSizedBlock(stream, [&] {
                bool ok = stream.WriteInt32(uint32_t(type.Components().size()));
                for (const SCombinationComponent& component : type.Components()) {
                  // WriteCombinationItem writes its own kind word, so only the link branch writes
                  // one here. An item component must have its pItem set, and a component of
                  // another kind is stored as a link.
                  if (component.nKind == kCombinationComponentItem)
                    ok = ok && WriteCombinationItem(stream, *component.pItem);
                  else
                    ok = ok && stream.WriteInt32(kCombinationComponentLink) &&
                         bWriteSizedBlock(stream, [&] { return stream.WriteInt32(uint32_t(component.nLinkedType)); });
                }
                return ok;
              });
    return written && bWriteSizedBlock(stream, [&] {
             bool ok = stream.WriteInt32(uint32_t(type.Rules().size()));
             // Each rule is a block of four 32-bit ids, 16 bytes of content, in the order
             // bReadRules expects. The casts keep the bits, so an id of -1 reads back as -1.
             for (const SIncompatibility& rule : type.Rules())
               ok = ok && bWriteSizedBlock(stream, [&] {
                      return stream.WriteInt32(uint32_t(rule.nOwner1)) && stream.WriteInt32(uint32_t(rule.nMember1)) &&
                             stream.WriteInt32(uint32_t(rule.nOwner2)) && stream.WriteInt32(uint32_t(rule.nMember2));
                    });
             return ok;
           });
  });
}

bool WriteCombinationNameList(CBinaryStream& stream, const std::vector<std::u16string_view>& names) noexcept {
  // CCombinationTypeRef::bBindNames reads this form. The order of the names matters, because a
  // name's position in the list becomes the index by which its member is fetched.
  return bWriteSizedBlock(stream, [&] {
    bool written = stream.WriteInt32(uint32_t(names.size()));
    for (std::u16string_view name : names)
      written = written && bWriteSizedBlock(stream, [&] { return stream.WriteStringRecord(name); });
    return written;
  });
}
