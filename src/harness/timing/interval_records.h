// The records of a named interval: marks paired in arrival order, stamped records from received
// messages, and the line that each complete record adds to the interval file.
#pragma once

#include <cstdint>
#include <string>

#include "harness/core/blocks_fwd.h"
#include "harness/core/interval_info_blk.h"

namespace korvane {

enum class MarkKind : std::int32_t { kStart = 1, kEnd = 2 };

/// Records a start or end mark at the counter now. A start goes into the last record unless that
/// already has a start (then into a new record, flagged end-before-start when an end came first); an
/// end likewise. A record completed by the mark is written to the open interval file. Returns 0, or
/// -1 after a failure it has reported (the failure flag is then set).
std::int32_t RecordIntervalMark(MCB& mcb, IntervalInfoBlk& interval, MarkKind kind);

/// Appends a complete record from `start` to `end` (a received interval stamp) and writes it to the
/// open interval file. Returns 0 or -1 as above.
std::int32_t AppendStampedRecord(MCB& mcb, IntervalInfoBlk& interval, std::int64_t start, std::int64_t end);

/// The interval file line of `record`: time stamp, start delta, end delta and duration, separated by
/// the Control section's delimiter and ended by a line feed. `previous` is the record before it, or
/// null for the interval's first record.
std::string IntervalRecordLine(MCB& mcb, const IntervalInfoRec& record, const IntervalInfoRec* previous);

/// Writes the line of `record` (which must belong to `interval`) to the interval's file. Returns 0, or
/// -1 after E124 and the failure flag.
std::int32_t WriteIntervalRecord(MCB& mcb, IntervalInfoBlk& interval, const IntervalInfoRec& record);

}  // namespace korvane
