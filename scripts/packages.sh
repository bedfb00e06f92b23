# Installs missing Debian packages for the play, test and build scripts; sourced by them. Run as
# `scripts/packages.sh SET` (say ARM_PACKAGES), it prints the packages of that set.
# ensure_packages PKG...: apt-get as root, or through sudo where it needs no password; otherwise
# prints the apt-get line to run and exits 1 (it never waits for a password nobody can type).
# A PKG of the form a|b is satisfied by either; a is installed when neither is.
ensure_packages() {
    local missing=()
    local wanted pkg
    for wanted in "$@"; do
        local found=""
        for pkg in ${wanted//|/ }; do
            if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
                found=1
                break
            fi
        done
        [ -n "$found" ] || missing+=("${wanted%%|*}")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    local run
    if [ "$(id -u)" -eq 0 ]; then
        run=""
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        run="sudo -n"
    else
        echo "Missing packages: ${missing[*]}. Run as root:" >&2
        echo "  apt-get update && $line" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    $run env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $run env DEBIAN_FRONTEND=noninteractive $line
}

# The named sets of packages, each said here once: the scripts install the sets they need and
# the tests that skip name the set they miss. `scripts/packages.sh SET` prints a set's packages.
# SDL 1.2 itself may be Debian's classic library or sdl12-compat; the game builds with either.
BUILD_PACKAGES=(build-essential cmake pkg-config "libsdl1.2-dev|libsdl1.2-compat-dev"
    libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev fonts-dejavu-core)

# The Debian package: dpkg-dev has dpkg-buildflags and dpkg-shlibdeps; CPack finds the programs to
# examine with file.
PACKAGE_PACKAGES=(dpkg-dev file)

# The console's ARM code: Debian's armel compilers (also the console build's stand-in) and
# qemu-arm to run it; googletest's sources for the ARM builds of the tests; python3, which
# unpacks the armel sysroot's packages.
ARM_PACKAGES=(g++-arm-linux-gnueabi qemu-user googletest python3)

# The handheld port: make and Ninja, the aarch64 and armhf compilers, the machine's own (x86_64),
# patchelf, the archive's keyring for the Debian 11 sysroots; googletest and qemu-user for its
# tests, and qemu-system-arm, e2fsprogs, cpio and python3-pil to make and run the emulated handheld.
HANDHELD_PACKAGES=(cmake make ninja-build g++ g++-aarch64-linux-gnu g++-arm-linux-gnueabihf
    patchelf debian-archive-keyring fonts-dejavu-core python3 pkg-config)
HANDHELD_TEST_PACKAGES=("${HANDHELD_PACKAGES[@]}" googletest qemu-user qemu-system-arm e2fsprogs cpio
    python3-pil)

# The real program under Xvfb: xdotool's keys, ImageMagick's screenshots, sdl12-compat, whose
# fullscreen needs a window manager (evilwm), and openbox, which iconifies a minimised window as
# evilwm does not; libxfixes3 shows them the pointer; x11-xserver-utils gives xrandr, which
# changes Xvfb's screen size under the game.
DESKTOP_TEST_PACKAGES=(xvfb xdotool imagemagick python3 libsdl1.2-compat evilwm openbox libxfixes3
    x11-xserver-utils)

# The data files' fuzzers: Debian's clang with its libFuzzer and sanitizer run-times.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The web page: Debian's emscripten (with its packaged SDL and cache), the module's renderer and
# the OGG encoder for the music, fontTools to cut the font down and Brotli for the compressed
# copies; WEB_PACKAGES adds the browsers and drivers the web tests use (Chromium's, and
# WebKitGTK's with its MiniBrowser).
WEB_BUILD_PACKAGES=(emscripten openmpt123 vorbis-tools python3-fonttools python3-brotli
    fonts-dejavu-core cmake)
WEB_PACKAGES=("${WEB_BUILD_PACKAGES[@]}" chromium chromium-driver python3-selenium
    webkit2gtk-driver)

# Everything ./scripts/test needs: the sets above (the fuzzers' too), GoogleTest, valgrind for the
# soak, the checkers of the installed files (appstream, desktop-file-utils, lintian), and Ninja for
# its builds.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev valgrind appstream desktop-file-utils
    lintian ninja-build "${PACKAGE_PACKAGES[@]}" "${ARM_PACKAGES[@]}" "${HANDHELD_TEST_PACKAGES[@]}"
    "${DESKTOP_TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}")

# Everything ./scripts/bench needs: Google Benchmark, callgrind, the ARM build under qemu-arm, the
# scaled window under Xvfb, the web page in Chromium, and libmikmod and sox for the web music's
# measurement.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev valgrind "${ARM_PACKAGES[@]}"
    "${DESKTOP_TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" libmikmod-dev sox)

# generator_for DIR: the generator options for a build folder DIR: Ninja, which spends less than
# make between the compiles, for a new folder where it is installed; none for one made before,
# which keeps the generator it was made with.
generator_for() {
    if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then
        echo "-G Ninja"
    fi
}

# build_web_page ROOT BUILD_DIR PAGE_DIR: configures BUILD_DIR with emscripten's CMake and builds
# the page into PAGE_DIR. Emscripten's packaged cache serves its system libraries, so nothing is
# fetched or rebuilt. Emscripten's tools run on Debian's interpreter, whatever python3 comes first
# on PATH, and the libraries are archived by the llvm-ar that emar would only pass them on to: each
# of emscripten's tools starts an interpreter, half a second or more.
build_web_page() {
    local root=$1 dir=$2 page=$3 llvm
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
    llvm=$(em-config LLVM_ROOT)
    # shellcheck disable=SC2046 # the generator's options are two words
    emcmake cmake -S "$root" -B "$dir" $(generator_for "$dir") -DCMAKE_BUILD_TYPE=Release \
        -DCROSSINGS_TESTS=OFF -DCROSSINGS_WEB_DIR="$page" -DCMAKE_AR="$llvm/llvm-ar" \
        -DCMAKE_RANLIB="$llvm/llvm-ranlib" >/dev/null
    cmake --build "$dir" --parallel 2
}

# Run rather than sourced: prints the set named on the command line, one line.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ $# -ne 1 ] || ! declare -p "$1" 2>/dev/null | grep -q '^declare -a [A-Z_]*_PACKAGES='; then
        echo "usage: $0 SET, one of: $(compgen -A arrayvar | grep '_PACKAGES$' | tr '\n' ' ')" >&2
        exit 2
    fi
    set_name="$1[@]"
    echo "${!set_name}"
fi
