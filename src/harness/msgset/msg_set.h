// Message sets: named collections of message templates and of numbered messages built from them.
//
// A set is made from one or more message-set files at start-up (msg_set_loader.h), bound and
// expanded into a message tree once (msg_set_prepare.h), and only read afterwards by Select
// (select_cmd.h). The MCB owns the sets in order of creation; each set owns its templates and trees.
//
// Templates: a MsgDefBlk or SegmentDefBlk holds one ordered list of entries, each an ElementBlk or a
// SegmentBlk (a use of a SegmentDefBlk), so an element and a segment of one definition may not share
// their identifying text. Single-threaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/core/blocks_fwd.h"

namespace korvane {

enum class TemplateKind : std::int32_t { kElement = 5, kSegDef = 6, kSegment = 7, kMsgDef = 8 };

enum class ElementType : std::int32_t { kChar = 1, kHex, kInt8, kInt16, kInt32, kInt64, kPD };

/// The common head of every template block: its kind and its identifying text (the Name of an
/// element, the Type of the others).
struct TemplateBlk {
  explicit TemplateBlk(TemplateKind k) : kind(k) {}
  virtual ~TemplateBlk() = default;
  TemplateKind kind;
  std::string ident;
  std::int32_t min_occurs = 1;
  std::int32_t max_occurs = 1;  ///< -1: no limit
};

struct ElementBlk : TemplateBlk {
  ElementBlk() : TemplateBlk(TemplateKind::kElement) {}
  std::string type_text;
  ElementType type = ElementType::kChar;
  std::string element_sep;
  std::int32_t len = -1;  ///< -1: the length follows from the value
  std::int32_t pos = -1;
  std::int32_t offset = -1;
  bool justify_right = false;
  std::string pad_char;
  std::int32_t end_align = 1;
  bool cmq_values = false;
  std::optional<std::string> default_value;
};

struct SegmentDefBlk;

/// A definition whose list lays out a message or a segment.
struct DefinitionBlk : TemplateBlk {
  using TemplateBlk::TemplateBlk;
  std::string output_format, element_sep, seg_sep, ccsid, encoding;
  std::vector<std::unique_ptr<TemplateBlk>> entries;  ///< elements and segments in layout order
  /// The entry whose identifying text is `ident`, or none.
  TemplateBlk* Find(std::string_view ident) const;
};

struct SegmentDefBlk : DefinitionBlk {
  SegmentDefBlk() : DefinitionBlk(TemplateKind::kSegDef) {}
};

struct MsgDefBlk : DefinitionBlk {
  MsgDefBlk() : DefinitionBlk(TemplateKind::kMsgDef) {}
  std::string msg_sep;
  bool truncate = false;
};

struct SegmentBlk : TemplateBlk {
  SegmentBlk() : TemplateBlk(TemplateKind::kSegment) {}
  std::string output_format, element_sep, seg_sep, ccsid, encoding;
  SegmentDefBlk* definition = nullptr;  ///< bound by PrepareMsgSets
};

enum class NodeKind : std::int32_t { kData = 0, kRoot = 1, kMessage = 2, kSegment = 3, kElement = 4 };

/// A node of a set's data tree (as read from the files) or message tree (as generated).
struct MsgSetTreeNode {
  MsgSetTreeNode* parent = nullptr;
  std::vector<std::unique_ptr<MsgSetTreeNode>> children;  ///< in order
  MsgSetTreeNode* next_same = nullptr;  ///< next sibling of the same name
  MsgSetTreeNode* prev_same = nullptr;
  std::int32_t occurrence = 0;  ///< 0 for the first of its name among its siblings
  NodeKind kind = NodeKind::kData;
  std::string name;
  std::optional<std::string> value;
  std::int32_t level = 0;
  MsgDefBlk* msg_def = nullptr;
  SegmentDefBlk* seg_def = nullptr;   ///< of the enclosing segment
  SegmentBlk* segment = nullptr;      ///< the enclosing segment
  TemplateBlk* definition = nullptr;  ///< MsgDefBlk, SegmentBlk or ElementBlk
  TemplateBlk* next_required = nullptr;

  /// Appends a child and returns it.
  MsgSetTreeNode* Append(std::unique_ptr<MsgSetTreeNode> child);
};

struct MsgSetHdr {
  std::string name;
  MsgSetTreeNode data_root;
  MsgSetTreeNode msg_root;
  std::vector<std::unique_ptr<MsgDefBlk>> msg_defs;
  std::vector<std::unique_ptr<SegmentDefBlk>> seg_defs;
  MsgSetHdr();
  MsgDefBlk* FindMsgDef(std::string_view type) const;
  SegmentDefBlk* FindSegDef(std::string_view type) const;
};

/// The set of exactly this name in the MCB's list, or none.
MsgSetHdr* FindMsgSet(const MCB& mcb, std::string_view name);
/// FindMsgSet, or a new empty set appended to the MCB's list.
MsgSetHdr* FindOrCreateMsgSet(MCB& mcb, std::string_view name);

}  // namespace korvane
