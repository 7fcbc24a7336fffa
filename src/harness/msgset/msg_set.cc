// Message-set lookups and the tree-node helpers.
#include "harness/msgset/msg_set.h"

#include "harness/core/mcb.h"

namespace korvane {

// A linear search in layout order. The definition keeps ownership of the entry returned.
TemplateBlk* DefinitionBlk::Find(std::string_view wanted) const {
  for (const auto& entry : entries) {
    if (entry->ident == wanted) return entry.get();
  }
  return nullptr;
}

// Takes ownership and sets the parent link. The node is held through its own pointer, so its
// address stays valid when the list grows; the same-name links are not set here.
MsgSetTreeNode* MsgSetTreeNode::Append(std::unique_ptr<MsgSetTreeNode> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

// Both trees start with a root node, so there is always a parent to append to.
MsgSetHdr::MsgSetHdr() {
  data_root.kind = NodeKind::kRoot;
  data_root.name = "Root";
  msg_root.kind = NodeKind::kRoot;
  msg_root.name = "Root";
}

MsgDefBlk* MsgSetHdr::FindMsgDef(std::string_view type) const {
  for (const auto& def : msg_defs) {
    if (def->ident == type) return def.get();
  }
  return nullptr;
}

SegmentDefBlk* MsgSetHdr::FindSegDef(std::string_view type) const {
  for (const auto& def : seg_defs) {
    if (def->ident == type) return def.get();
  }
  return nullptr;
}

MsgSetHdr* FindMsgSet(const MCB& mcb, std::string_view name) {
  for (const auto& set : mcb.msg_sets) {
    if (set->name == name) return set.get();
  }
  return nullptr;
}

// Looking up first keeps names unique among the sets created here. The MCB owns the new set.
MsgSetHdr* FindOrCreateMsgSet(MCB& mcb, std::string_view name) {
  if (MsgSetHdr* found = FindMsgSet(mcb, name)) return found;
  auto set = MakeOwned<MsgSetHdr>();
  set->name = std::string(name);
  mcb.msg_sets.push_back(std::move(set));
  return mcb.msg_sets.back().get();
}

}  // namespace korvane
