#!/usr/bin/env bash
# Configures and builds everything in build/ (the program folder when started from there).
# With "sanitize", builds into build-sanitize/ with AddressSanitizer and UBSan instead. Further arguments go to
# `cmake --build` (--target SettingsFuzz builds that alone).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ ${1:-} == sanitize ]]; then
    shift
    dir=build-sanitize
    # Line tables only (-g1): sanitizer reports still name file and line, and the build is a fifth faster.
    # The libraries are compiled as unity files: this build is made whole, not edited file by file.
    options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRERAVI_UNITY_BUILD=ON
        "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
fi
# ccache when installed; the precompiled headers need it to accept their defines and time stamps.
command -v ccache >/dev/null &&
    options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache")
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "$@"
