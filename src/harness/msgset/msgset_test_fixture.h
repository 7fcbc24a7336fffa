// For message-set tests: an MCB with Control settings and a captured console (E messages reach it
// when no log is open), a temporary folder for files, and a few helpers to read a parsed set.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/core/mcb.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/log/console_capture.h"
#include "harness/msgset/msg_set.h"
#include "harness/msgset/msg_set_parser.h"

namespace korvane {

class MsgSetTest : public ::testing::Test {
 protected:
  void SetUp() override { mcb_.control = std::make_unique<ControlInfoBlk>(); }

  /// Parses `xml` into the set `name` (made when missing).
  int Parse(const std::string& xml, const std::string& name = "TestMsgSet") {
    return ParseMsgSetText(mcb_, *FindOrCreateMsgSet(mcb_, name), xml);
  }
  MsgSetHdr& Set(const std::string& name = "TestMsgSet") { return *FindOrCreateMsgSet(mcb_, name); }
  std::string Console() const { return console_.Text(); }

  MCB mcb_;
  ScopedTempDir dir_;
  ConsoleCapture console_;
};

/// A small template section: MsgDef "M1" with a Char element "A" (Len 4) and a segment "S1" of two
/// elements, the second optional.
inline constexpr const char* kTemplates =
    "<MessageTemplates>"
    "<SegDef Type=\"S1\"><Element Name=\"X\" Type=\"Int16\">7</Element>"
    "<Element Name=\"Y\" Type=\"Char\" MinOccurs=\"0\" MaxOccurs=\"2\">y</Element></SegDef>"
    "<MsgDef Type=\"M1\"><Element Name=\"A\" Type=\"Char\" Len=\"4\">abcd</Element>"
    "<Segment Type=\"S1\"/>"
    "<Element Name=\"B\" Type=\"Char\" MinOccurs=\"0\">b</Element>"
    "<Element Name=\"C\" Type=\"Char\">c</Element></MsgDef>"
    "</MessageTemplates>";

}  // namespace korvane
