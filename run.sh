#!/usr/bin/env bash
# Installs what is missing and builds the native target.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$ORV_ROOT"

orv_install_native
orv_configure native -DCMAKE_BUILD_TYPE=Release
orv_build native
orv_log "built build/native: the plug-in framework library (build/native/framework/liborv_framework.a) and its tests"
