#!/bin/sh
# The house's kill test with many more kills than the suite makes (default 300):
#   bench/house_kill.sh [KILLS]
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
BOO_HOUSE_KILLS="${1:-300}" exec "$here/build/debug/tests/house/house_tests" \
  --gtest_filter='HouseProcess.KilledAtAnyMoment*'
