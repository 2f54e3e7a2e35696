// Small fixtures shared by the jobs tests.
#pragma once

#include "jobs/job_notice.h"
#include "tests/hwi/hwi_test_support.h"

#include <vector>

namespace zelvik::test {

// Records a job's notices.
using JobRecorder = NoticeRecorder<JobNotice>;

// The outcomes of the jobs and tasks that finished, in order.
inline std::vector<JobOutcome> outcomes(const JobRecorder& target) {
    std::vector<JobOutcome> values;
    for (const JobFinished& f : target.all<JobFinished>()) values.push_back(f.outcome);
    return values;
}

// A job's progress: a key table's slot (table index) or a step of `total`, in a phase.
inline JobNotice slotProgress(int index, ProgressPhase phase) { return JobProgress{phase, TransferProgress::slot(index, 216)}; }
inline JobNotice stepProgress(int step, int total, ProgressPhase phase) {
    return JobProgress{phase, TransferProgress::step(step, total)};
}

} // namespace zelvik::test
