#!/usr/bin/env bash
# Vestrano 3.0: set-up, build and run.
#   ./build.sh run    build and start the program (on a virtual display when there is none)
#   ./build.sh test   build and run every test headless
#   ./build.sh dates  run the built tests again with the clock moved to dates that break date code
#   ./build.sh sanitize   build under AddressSanitizer/UBSan into build-sanitize/ and run the tests
#   ./build.sh package    build the Debian package (.deb) and print its path
#   ./build.sh bench      build the benchmarks and developer tools into build/bench/
#   ./build.sh format-check   check that every source file is in the code format
#   ./build.sh fuzz [SECONDS]   build the libFuzzer targets with clang into build-fuzz/ and run each
#                               for SECONDS (default 20) under AddressSanitizer/UBSan
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
# ccache (installed below) shares compiled objects between clones and work trees in other folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
# Precompiled headers are cached only when ccache may overlook their macros and time stamps.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The same sources make the same package whatever the day: dates written into it are the last
# commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$ROOT" rev-parse HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
# Under CI, warnings in our own code fail the build.
WERROR=OFF
if [ -n "${CI:-}" ]; then WERROR=ON; fi

PACKAGES=(g++ cmake ninja-build pkg-config ccache
          qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
          qt6-translations-l10n  # Qt's own buttons and dialogs in Italian
          fonts-liberation fonts-dejavu-core
          xvfb xauth poppler-utils
          dpkg-dev file desktop-file-utils appstream
          clang libclang-rt-14-dev clang-format
          libxlsxwriter-dev unzip libzip-dev zlib1g-dev
          libical-dev  # libical: tests only, reads our calendar files back
          at-spi2-core python3-pyatspi dbus  # tests only: the screens walked as a screen reader does
          faketime     # faketime: tests only, the suite run again with the clock moved
          libreoffice-calc-nogui  # tests only: reads our .xls/.xlsx back as users do
          libcurl4-openssl-dev libsecret-1-dev  # the deadline digest by mail; its password in the keyring
          python3-dbus python3-gi python3-aiosmtpd systemd  # tests only: a notification service, a mail server, unit checks
          dunst        # a real notification daemon, for the screenshots of a notice
          sqlite3      # sqlite3: benchmarks only, the same rows in SQLite timed beside our scans
          libpq-dev    # the PostgreSQL backend's client
          libxxhash-dev  # checks the database scans kept on the workstation between runs
          libpoppler-qt6-dev  # attached PDFs drawn as pages of the vehicle dossier
          postgresql postgresql-common)  # tests and benchmarks: a throw-away server in a temporary folder

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# build DIR [TARGET] [CMAKE OPTIONS...]
build() {
    local dir=$1 target=${2:-all}; shift; shift || true
    # ccache makes rebuilds in several work trees and clones cheap.
    local launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTRANO_WERROR="$WERROR" \
        "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" --target "$target" -j "$(nproc)"
}

run_tests() {
    local dir=$1
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}

# The run data folder survives rebuilds. The password store is seeded once (the user may change
# the password); the user guide is the program's own and follows every build.
seed_data_dir() {
    local data=$1
    mkdir -p "$data"
    if [ ! -e "$data/unins000.dll" ] && [ -e "$ROOT/build/unins000.dll" ]; then
        cp "$ROOT/build/unins000.dll" "$data/unins000.dll"
    fi
    if [ -e "$ROOT/build/Guida.pdf" ]; then cp "$ROOT/build/Guida.pdf" "$data/Guida.pdf"; fi
}

# The suite again on days that break date code: the last seconds of a year, 29 February and the
# day after, the night the clocks go forward in Italy, and five years from now. The clock starts
# at each moment and runs on from there, so midnight passes during the run. Every process keeps
# its own clock (FAKETIME_SHARED unset): the shared one is guarded by a semaphore across processes,
# and a test that kills a child with kill -9 while it holds it would hang every other process.
run_tests_at_dates() {
    local dir=$1 moment
    local moments=("2026-12-31 23:59:50" "2028-02-29 12:00:00" "2028-03-01 00:00:05"
                   "2027-03-28 01:59:50" "$(date -d '+5 years' '+%Y-%m-%d %H:%M:%S')")
    for moment in "${moments[@]}"; do
        echo "Tests with the clock at $moment (Europe/Rome)"
        TZ=Europe/Rome FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$moment" \
            env -u FAKETIME_SHARED QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
    done
}

# Each target starts from its seeds in fuzz/corpus/<name>/ and keeps what it finds in
# build-fuzz/corpus/<name>/, so the seeds in the repository stay as they are. A crash, a
# sanitizer report or a hang fails the run and leaves the input in build-fuzz/.
run_fuzzers() {
    local seconds=$1 dir="$ROOT/build-fuzz" launcher=() target
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$ROOT/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
    for target in records year_files password_store csv_import backup_archive; do
        mkdir -p "$dir/corpus/$target"
        echo "Fuzzing $target for ${seconds} s"
        if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
            "$dir/fuzz_$target" "$dir/corpus/$target" "$ROOT/fuzz/corpus/$target" \
            -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$dir/$target-" -print_final_stats=1 >"$dir/$target.log" 2>&1; then
            tail -n 60 "$dir/$target.log"
            echo "fuzz_$target found a fault; the input is in $dir/$target-*" >&2
            return 1
        fi
        grep -E '^(Done|stat::(number_of_executed_units|new_units_added|peak_rss_mb))' "$dir/$target.log"
    done
}

case "${1:-}" in
    run)
        install_missing_packages
        build "$ROOT/build"
        DATA=${VESTRANO_DATA_DIR:-$ROOT/data}
        seed_data_dir "$DATA"
        echo "Data folder: $DATA"
        if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
            exec "$ROOT/build/vestrano" --data-dir "$DATA"
        else
            SHOT="$ROOT/build/first-screen.png"
            echo "No display: starting on a virtual display."
            xvfb-run -a -s "-screen 0 1366x768x24" \
                "$ROOT/build/vestrano" --data-dir "$DATA" --screenshot "$SHOT"
            echo "Screenshot of the first screen: $SHOT"
        fi
        ;;
    test)
        install_missing_packages
        build "$ROOT/build"
        run_tests "$ROOT/build"
        ;;
    dates)
        install_missing_packages
        build "$ROOT/build"
        run_tests_at_dates "$ROOT/build"
        ;;
    sanitize)
        install_missing_packages
        build "$ROOT/build-sanitize" all -DVESTRANO_SANITIZE=ON
        # Leaks in our code fail the run; the ones the toolkit keeps on purpose are listed.
        ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0" \
            UBSAN_OPTIONS=print_stacktrace=1 run_tests "$ROOT/build-sanitize"
        ;;
    package)
        install_missing_packages
        build "$ROOT/build"
        (cd "$ROOT/build" && cpack -G DEB >/dev/null)
        ls "$ROOT"/build/vestrano_*.deb
        ;;
    fuzz)
        install_missing_packages
        run_fuzzers "${2:-20}"
        ;;
    bench)
        install_missing_packages
        build "$ROOT/build" benchmarks
        echo "Benchmarks and tools: $ROOT/build/bench/"
        ;;
    format-check)
        install_missing_packages
        git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
        ;;
    *)
        echo "usage: $0 run|test|dates|sanitize|package|bench|fuzz [SECONDS]|format-check" >&2
        exit 2
        ;;
esac
