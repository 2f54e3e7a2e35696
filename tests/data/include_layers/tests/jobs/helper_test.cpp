// Include check fixture: a test may use the helpers of the folders below its own.
#include "jobs/device_jobs.h"
#include "tests/hwi/hwi_test_support.h"
#include "tests/ui/ui_test_support.h"
