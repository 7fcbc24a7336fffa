// MQMD, RFH2 and list files: reading them into the blocks of MQMD, RFH2 and List variables, and
// writing MQMD and RFH2 variables out.
//
// File texts (lines end in carriage return and line feed):
//   <?xml version="1.0"?>            <?xml version="1.0"?>
//   <MQMD>                           <MQRFH2>
//       <Priority>5</Priority>           <Format>MQSTR</Format>
//       ... (each non-empty field)       <Folder><![CDATA[<usr><a>1</a></usr>]]></Folder>
//   </MQMD>                          </MQRFH2>
// Format, ReplyToQ, ReplyToQMgr and folder data are written without leading and trailing blanks.
// "&", "<" and ">" in field texts are written as character references and "]]>" in folder data is
// split over two CDATA sections, so that every text reads back as written.
// A list file is plain text: every non-empty line (ended by CR, LF or both) is one element.
//
// Paths are the directory, "/" and the file name; an empty directory gives the bare file name.
// A failure writes the detail lines below, sets the test's result -1 and returns -1 (the out
// reference is then empty); nothing is thrown.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "harness/core/blocks_fwd.h"
#include "harness/core/mq_info_blks.h"
#include "harness/values/list_info.h"

namespace korvane {

/// `dir` + "/" + `file`, or `file` alone when `dir` is empty.
std::string JoinFilePath(std::string_view dir, std::string_view file);

/// The file texts of an MQMD and of an RFH2 block.
std::string MqmdFileText(const MQMDInfoBlk& mqmd);
std::string Rfh2FileText(const RFH2InfoBlk& rfh2);

/// Release `out`, read the file, parse it and store the new block in `out`. Detail lines:
/// "Get MQMDFile=<path> failed" / "MQMD data loaded. File=<path>" / "Parse of MQMD data failed.
/// File=<path>" (and the same with RFH2).
int LoadMQMDFile(MCB& mcb, TestInfoBlk& test, std::unique_ptr<MQMDInfoBlk>& out, const std::string& file,
                 const std::string& dir);
int LoadRFH2File(MCB& mcb, TestInfoBlk& test, std::unique_ptr<RFH2InfoBlk>& out, const std::string& file,
                 const std::string& dir);
/// "Get ListFile=<path> failed" / "List data loaded. File=<path>".
int LoadListFile(MCB& mcb, TestInfoBlk& test, std::unique_ptr<ListInfoBlk>& out, const std::string& file,
                 const std::string& dir);

/// Writes the MQMD (RFH2) variable `var_name` of the test to dir/file, replacing the file or
/// appending to it. A missing variable (E081/E079), one of another type (E082/E080) or without a
/// block (E076/E073) writes "Unable to save MQMDFile=<path>"; a write failure "Failed to put
/// MQMDFile=<path>" (mcb.last_file_error holds its errno). Success: "Put MQMDFile=<path>" (and for an
/// RFH2 the folder counts).
int SaveMQMDFile(MCB& mcb, TestInfoBlk& test, const std::string& var_name, const std::string& file,
                 const std::string& dir, bool append);
int SaveRFH2File(MCB& mcb, TestInfoBlk& test, const std::string& var_name, const std::string& file,
                 const std::string& dir, bool append);

/// Installs the reader of List, MQMD and RFH2 files behind List, MQMD and RFH2 variables that name a
/// file (harness/values/find_or_create.h). InitCBs calls it.
void InstallObjectFileReader();

}  // namespace korvane
