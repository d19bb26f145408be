#pragma once
// Look-ups over a scene driver's frame records, which carry `run` and `frame`.
#include <vector>

// The record of the frame in the run; the last one when the frame was not reached.
template <class Record> const Record& RecordAt(const std::vector<Record>& records, int frame, int run) {
    for (const Record& record : records)
        if (record.frame == frame && record.run == run)
            return record;
    return records.back();
}

// The first frame of the run at or after `from` whose record passes `test`; -1 when none.
template <class Record, class Test>
int FirstFrameWhere(const std::vector<Record>& records, int from, int run, Test test) {
    for (const Record& record : records)
        if (record.run == run && record.frame >= from && test(record))
            return record.frame;
    return -1;
}
