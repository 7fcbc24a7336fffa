// The start-up phases that open the log, report and user-log files from the Control settings of the
// script (file, directory, append). Each returns 0 on success, also when the file is suppressed with
// the name "NONE" or (user log) not asked for, and -1 when the file cannot be opened (E005 on the
// console, failure flag set). Called in this order by the driver; the files stay open to the end of the
// run.
#pragma once

namespace korvane {

struct MCB;

int OpenLogFile(MCB& mcb);
int OpenReportFile(MCB& mcb);
int OpenUserLogFile(MCB& mcb);

}  // namespace korvane
