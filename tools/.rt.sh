#!/bin/sh
# usage: rt.sh binary filter
cd /work/main/build/test/tests && LSAN_OPTIONS=suppressions=/work/main/tests/sanitizer/lsan.supp /work/main/tests/support/with-xvfb.sh ./$1 --gtest_filter="$2" 2>&1 | grep -v "^\[ \|^Running\|^Note" | head -${3:-40}
