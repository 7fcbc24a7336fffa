// The generated schemas: the script language, the message-set files and the MQMD and RFH2 files.
#pragma once

#include <string>

namespace korvane::schema {

std::string ScriptSchema();
std::string MsgSetSchema();
std::string ControlBlockSchema();

/// The first lines of every generated file (an XML comment).
std::string GeneratedNotice();

}  // namespace korvane::schema
