// The reader of MSGSET files: an XML document of templates (MessageTemplates: SegDef and MsgDef
// with their Element and Segment entries) and messages (Messages: Msg elements holding data
// elements of any name, to any depth up to level 32).
//
// Every error is logged (E004, E014 to E021, E083, E139 to E146, E155, E206 to E209, E230, E237) and
// ends the parse; the caller reports the file (E138).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"

namespace korvane {

/// Parses `text` into `set`: templates join its definitions, messages its data tree. 0 or -1.
/// `file_name` is the file the compacted `text` was read from; the first refusal is followed by
/// its place in that file (xml_place.h).
int ParseMsgSetText(MCB& mcb, MsgSetHdr& set, std::string_view text, const std::string& file_name = "");

}  // namespace korvane
