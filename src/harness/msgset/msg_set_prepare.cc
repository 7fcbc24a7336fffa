// PrepareMsgSets and PrepareMsgSet: segment binding, data binding, occurrences, message tree.
// Tested by msg_set_prepare_test.cc.
#include "harness/msgset/msg_set_prepare.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/driver/phases.h"
#include "harness/log/catalogue.h"
#include "harness/log/message_writers.h"
#include "harness/mq/local_defaults.h"
#include "harness/msgset/msg_set.h"

namespace korvane {
namespace {

/// The entry after `entry` in `def`'s list that must occur at least once, or none.
TemplateBlk* NextRequired(const DefinitionBlk& def, const TemplateBlk* entry) {
  bool after = false;
  for (const auto& e : def.entries) {
    if (after && e->min_occurs > 0) return e.get();
    if (e.get() == entry) after = true;
  }
  return nullptr;
}

int BindSegments(MCB& mcb, MsgSetHdr& set) {
  for (const auto& def : set.msg_defs) {
    for (const auto& e : def->entries) {
      if (e->kind != TemplateKind::kSegment) continue;
      auto& seg = static_cast<SegmentBlk&>(*e);
      seg.definition = set.FindSegDef(seg.ident);
      if (seg.definition == nullptr) {
        LogMsg(mcb, 147, seg.ident, seg.ident, def->ident);
        return -1;
      }
    }
  }
  for (const auto& def : set.seg_defs) {
    for (const auto& e : def->entries) {
      if (e->kind != TemplateKind::kSegment) continue;
      auto& seg = static_cast<SegmentBlk&>(*e);
      seg.definition = set.FindSegDef(seg.ident);
      if (seg.definition == nullptr) {
        LogMsg(mcb, 148, seg.ident, seg.ident);
        return -1;
      }
    }
  }
  return 0;
}

// What the required entries of one message definition may expand to: every message of that type
// gets a node for each, and a few lines of definitions that each require two of the next make
// millions (a 3.5 KB file took 4 GB). Far beyond any record layout; the depth keeps the
// recursive expansion well within the stack.
constexpr std::int64_t kMostRequiredNodes = 100000;
constexpr std::size_t kMostRequiredDepth = 1000;

/// What the required entries of a definition expand to: nodes (at most kMostRequiredNodes + 1) and
/// the depth of nested segments (at most kMostRequiredDepth + 1).
struct Expansion {
  std::int64_t nodes = 0;
  std::size_t depth = 0;
};

/// Where the walk of RefuseRequiredSegmentCycles stands with a segment definition: on the path
/// (no expansion yet) or done, with its expansion.
using VisitedDefs = std::unordered_map<const SegmentDefBlk*, std::optional<Expansion>>;

/// The expansion of `def`, given those of the segment definitions done in `visited`.
Expansion RequiredExpansion(const DefinitionBlk& def, const VisitedDefs& visited) {
  Expansion total;
  for (const auto& e : def.entries) {
    if (e->min_occurs < 1) continue;
    total.nodes += 1;
    if (e->kind == TemplateKind::kSegment) {
      const SegmentDefBlk* inner = static_cast<const SegmentBlk&>(*e).definition;
      auto found = inner != nullptr ? visited.find(inner) : visited.end();
      if (found != visited.end() && found->second) {
        total.nodes += found->second->nodes;
        total.depth = std::max(total.depth, found->second->depth + 1);
      }
    }
    total.nodes = std::min(total.nodes, kMostRequiredNodes + 1);
    total.depth = std::min(total.depth, kMostRequiredDepth + 1);
  }
  return total;
}

/// Refuses (logged) a definition whose required entries expand too far; true when it did.
bool RefusedExpansion(MCB& mcb, const char* kind, const std::string& ident, const Expansion& e) {
  std::string why;
  if (e.nodes > kMostRequiredNodes) {
    why = "expands to more than " + std::to_string(kMostRequiredNodes) + " required elements and segments";
  } else if (e.depth > kMostRequiredDepth) {
    why = "nests required segments more than " + std::to_string(kMostRequiredDepth) + " deep";
  } else {
    return false;
  }
  LogMsg(mcb, kErrorDetail, std::string("<") + kind + " Type=\"" + ident + "\"...> " + why +
                                ": give some of its required segments MinOccurs=\"0\"");
  return true;
}

/// Refuses a segment definition that must contain itself, directly or through other required
/// segments: its expansion would never end; and a definition whose required entries expand to more
/// than kMostRequiredNodes nodes or nest more than kMostRequiredDepth segments deep. Walks the bound
/// definitions without recursion, so a long chain of segments cannot exhaust the stack either. 0 or
/// -1 (logged).
int RefuseRequiredSegmentCycles(MCB& mcb, const MsgSetHdr& set) {
  VisitedDefs visited;
  for (const auto& start : set.seg_defs) {
    if (visited.contains(start.get())) continue;
    // Each frame: a definition and the index of the next entry to look at.
    std::vector<std::pair<const SegmentDefBlk*, std::size_t>> path{{start.get(), 0}};
    visited[start.get()];
    while (!path.empty()) {
      auto& [def, next] = path.back();
      if (next == def->entries.size()) {
        const Expansion expansion = RequiredExpansion(*def, visited);
        if (RefusedExpansion(mcb, "SegDef", def->ident, expansion)) return -1;
        visited[def] = expansion;
        path.pop_back();
        continue;
      }
      const TemplateBlk& entry = *def->entries[next++];
      if (entry.kind != TemplateKind::kSegment || entry.min_occurs < 1) continue;
      const SegmentDefBlk* inner = static_cast<const SegmentBlk&>(entry).definition;
      if (inner == nullptr) continue;
      auto mark = visited.find(inner);
      if (mark == visited.end()) {
        visited[inner];
        path.emplace_back(inner, 0);
      } else if (!mark->second) {
        std::string chain;
        bool in_cycle = false;
        for (const auto& frame : path) {
          in_cycle = in_cycle || frame.first == inner;
          if (in_cycle) chain += frame.first->ident + " > ";
        }
        chain += inner->ident;
        LogMsg(mcb, kErrorDetail, "<SegDef Type=\"" + inner->ident + "\"...> contains itself through its required segments " +
                             chain + ": give one of them MinOccurs=\"0\"");
        return -1;
      }
    }
  }
  for (const auto& def : set.msg_defs) {
    if (RefusedExpansion(mcb, "MsgDef", def->ident, RequiredExpansion(*def, visited))) return -1;
  }
  return 0;
}

/// Chains the children of `node` of the same name and numbers them from 0.
void NumberChildren(MsgSetTreeNode& node) {
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    MsgSetTreeNode& child = *node.children[i];
    child.prev_same = nullptr;
    child.next_same = nullptr;
    child.occurrence = 0;
    for (std::size_t j = i; j-- > 0;) {
      MsgSetTreeNode& earlier = *node.children[j];
      if (earlier.name == child.name) {
        earlier.next_same = &child;
        child.prev_same = &earlier;
        child.occurrence = earlier.occurrence + 1;
        break;
      }
    }
  }
}

struct MessageContext {
  int number = 0;
  std::string type;
};

/// Binds the children of a bound data node to the entries of `def`, recursively.
int BindChildren(MCB& mcb, MsgSetTreeNode& node, const DefinitionBlk* def, const MessageContext& msg) {
  NumberChildren(node);
  for (auto& child_ptr : node.children) {
    MsgSetTreeNode& child = *child_ptr;
    TemplateBlk* entry = def != nullptr ? def->Find(child.name) : nullptr;
    if (entry == nullptr) {
      LogMsg(mcb, 151, child.name, msg.number, msg.type);
      return -1;
    }
    child.level = node.level + 1;
    child.msg_def = node.msg_def;
    child.segment = node.kind == NodeKind::kSegment ? static_cast<SegmentBlk*>(node.definition) : node.segment;
    child.seg_def = node.kind == NodeKind::kSegment ? static_cast<SegmentBlk*>(node.definition)->definition
                                                    : node.seg_def;
    child.definition = entry;
    child.next_required = NextRequired(*def, entry);
    child.kind = entry->kind == TemplateKind::kSegment ? NodeKind::kSegment : NodeKind::kElement;
    if (entry->max_occurs != -1 && child.occurrence >= entry->max_occurs) {
      LogMsg(mcb, 229, child.kind == NodeKind::kSegment ? "Segment" : "Element", MsgSetNodePath(child),
             entry->max_occurs);
      mcb.Fail();
    }
    const DefinitionBlk* inner =
        child.kind == NodeKind::kSegment ? static_cast<SegmentBlk*>(entry)->definition : nullptr;
    if (BindChildren(mcb, child, inner, msg) != 0) return -1;
  }
  return 0;
}

std::unique_ptr<MsgSetTreeNode> NewNode(TemplateBlk& entry, const MsgSetTreeNode& parent);

/// Gives `node` one child for every entry of `def` that must occur, recursively for segments.
void Expand(MsgSetTreeNode& node, const DefinitionBlk& def) {
  for (const auto& e : def.entries) {
    if (e->min_occurs > 0) node.Append(NewNode(*e, node));
  }
}

std::unique_ptr<MsgSetTreeNode> NewNode(TemplateBlk& entry, const MsgSetTreeNode& parent) {
  auto node = std::make_unique<MsgSetTreeNode>();
  node->name = entry.ident;
  node->definition = &entry;
  node->msg_def = parent.msg_def;
  node->level = parent.level + 1;
  if (entry.kind == TemplateKind::kSegment) {
    node->kind = NodeKind::kSegment;
    auto& seg = static_cast<SegmentBlk&>(entry);
    node->segment = &seg;
    node->seg_def = seg.definition;
    if (seg.definition != nullptr) Expand(*node, *seg.definition);
  } else {
    node->kind = NodeKind::kElement;
    node->segment = parent.kind == NodeKind::kSegment ? static_cast<SegmentBlk*>(parent.definition) : parent.segment;
    node->value = static_cast<ElementBlk&>(entry).default_value;
  }
  return node;
}

/// Carries the data children of `data` into the message-tree node `out`, recursively.
int BuildChildren(MCB& mcb, const MsgSetTreeNode& data, MsgSetTreeNode& out) {
  for (const auto& child_ptr : data.children) {
    const MsgSetTreeNode& child = *child_ptr;
    MsgSetTreeNode* target = nullptr;
    for (const auto& c : out.children) {
      if (c->name == child.name && c->occurrence == child.occurrence) {
        target = c.get();
        break;
      }
    }
    if (target == nullptr) {
      auto node = NewNode(*child.definition, out);
      node->parent = &out;
      auto where = out.children.end();
      if (child.next_required != nullptr) {
        for (auto it = out.children.begin(); it != out.children.end(); ++it) {
          if ((*it)->name == child.next_required->ident) {
            where = it;
            break;
          }
        }
      }
      target = out.children.insert(where, std::move(node))->get();
    }
    target->occurrence = child.occurrence;
    target->value = child.value;
    if (child.kind == NodeKind::kElement) {
      const auto& element = static_cast<const ElementBlk&>(*child.definition);
      bool mqmd = out.name == "MQMD" && out.kind == NodeKind::kSegment;
      bool sized = element.type == ElementType::kChar || element.type == ElementType::kHex ||
                   element.type == ElementType::kPD;
      const std::optional<std::string>& text =
          target->value && !target->value->empty() ? target->value : element.default_value;
      std::int64_t length = element.len != -1 ? element.len : static_cast<std::int64_t>(text ? text->size() : 0);
      if (sized && !mqmd && length < 1) {
        LogMsg(mcb, 232, MsgSetNodePath(child), element.ident, element.type_text);
        return -1;
      }
    }
    if (BuildChildren(mcb, child, *target) != 0) return -1;
  }
  return 0;
}

/// Chains same-named children at every level of the message tree and numbers new ones in order.
void LinkTree(MsgSetTreeNode& node) {
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    MsgSetTreeNode& child = *node.children[i];
    child.parent = &node;
    child.prev_same = nullptr;
    child.next_same = nullptr;
    for (std::size_t j = i; j-- > 0;) {
      if (node.children[j]->name == child.name) {
        node.children[j]->next_same = &child;
        child.prev_same = node.children[j].get();
        break;
      }
    }
    LinkTree(child);
  }
}

}  // namespace

std::string MsgSetNodePath(const MsgSetTreeNode& node) {
  std::vector<const MsgSetTreeNode*> chain;
  const MsgSetTreeNode* n = &node;
  while (n != nullptr && n->kind != NodeKind::kMessage && n->kind != NodeKind::kRoot) {
    chain.push_back(n);
    n = n->parent;
  }
  std::string path;
  if (n != nullptr && n->kind == NodeKind::kMessage) {
    std::string type = n->value.value_or("");
    if (n->msg_def != nullptr) type = n->msg_def->ident;
    path = "Msg#" + std::to_string(n->occurrence) + "(" + type + ")";
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += "." + (*it)->name + "[" + std::to_string((*it)->occurrence) + "]";
  }
  return path;
}

int PrepareMsgSet(MCB& mcb, MsgSetHdr& set) {
  if (BindSegments(mcb, set) != 0) return -1;
  if (RefuseRequiredSegmentCycles(mcb, set) != 0) return -1;
  NumberChildren(set.data_root);
  int number = 0;
  for (auto& msg_ptr : set.data_root.children) {
    MsgSetTreeNode& msg = *msg_ptr;
    std::string type = msg.value.value_or("");
    msg.kind = NodeKind::kMessage;
    msg.level = 1;
    msg.msg_def = set.FindMsgDef(type);
    if (msg.msg_def == nullptr) {
      LogMsg(mcb, 149, type, number);
      return -1;
    }
    msg.definition = msg.msg_def;
    if (BindChildren(mcb, msg, msg.msg_def, MessageContext{number, type}) != 0) return -1;
    ++number;
  }
  if (mcb.Failed()) return -1;
  set.msg_root.children.clear();
  for (auto& msg_ptr : set.data_root.children) {
    const MsgSetTreeNode& data = *msg_ptr;
    auto out = std::make_unique<MsgSetTreeNode>();
    out->kind = NodeKind::kMessage;
    out->name = "Msg";
    out->msg_def = data.msg_def;
    out->definition = data.msg_def;
    out->value = data.msg_def->ident;
    out->occurrence = data.occurrence;
    out->level = 1;
    out->parent = &set.msg_root;
    Expand(*out, *data.msg_def);
    MsgSetTreeNode* node = set.msg_root.Append(std::move(out));
    if (BuildChildren(mcb, data, *node) != 0) return -1;
  }
  LinkTree(set.msg_root);
  return 0;
}

int PrepareMsgSets(MCB& mcb) {
  if (SettleLocalDefaults(mcb) != 0) return -1;
  for (auto& set : mcb.msg_sets) {
    if (PrepareMsgSet(mcb, *set) != 0) {
      mcb.Fail();
      return -1;
    }
  }
  return 0;
}

}  // namespace korvane
