// The generated schemas: the script language, the message-set files and the MQMD and RFH2 files.
#pragma once

#include <string>

#include "harness/script/element_table.h"

namespace korvane::schema {

std::string ScriptSchema();
std::string MsgSetSchema();
std::string ControlBlockSchema();

/// The place whose elements are the children of the root and of the two sections that take a
/// vocabulary of their own (Korvane: the sections, Control: its entries, Defaults: its entries);
/// 0 for any other element, whose children its table entry lists.
unsigned ChildPlace(ElementCode code);

/// The first lines of every generated file (an XML comment).
std::string GeneratedNotice();

}  // namespace korvane::schema
