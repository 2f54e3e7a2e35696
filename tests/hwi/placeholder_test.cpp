/*
 * Checks that a default-constructed CJX58HWI links and starts out not open.
 */
#include "hwi/jx58hwi.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { CJX58HWI h; EXPECT_FALSE(h.isOpen()); }
