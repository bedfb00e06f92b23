# Installs missing Debian packages for the play and test scripts; sourced, not run.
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

# SDL 1.2 itself may be Debian's classic library or sdl12-compat; the game builds with either.
BUILD_PACKAGES=(build-essential cmake pkg-config "libsdl1.2-dev|libsdl1.2-compat-dev"
    libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev fonts-dejavu-core)

# The data files' fuzzers: Debian's clang with its libFuzzer and sanitizer run-times.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The web page: Debian's emscripten (with its packaged SDL and cache), the module's renderer and
# the OGG encoder for the music, and fontTools to cut the font down; WEB_PACKAGES adds the
# browsers and drivers the web tests use (Chromium's, and WebKitGTK's with its MiniBrowser).
WEB_BUILD_PACKAGES=(emscripten openmpt123 vorbis-tools python3-fonttools fonts-dejavu-core cmake)
WEB_PACKAGES=("${WEB_BUILD_PACKAGES[@]}" chromium chromium-driver python3-selenium
    webkit2gtk-driver)

# build_web_page ROOT BUILD_DIR PAGE_DIR: configures BUILD_DIR with emscripten's CMake and builds
# the page into PAGE_DIR. Emscripten's packaged cache serves its system libraries, so nothing is
# fetched or rebuilt.
build_web_page() {
    local root=$1 dir=$2 page=$3
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    emcmake cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCROSSINGS_TESTS=OFF \
        -DCROSSINGS_WEB_DIR="$page" >/dev/null
    cmake --build "$dir" --parallel 2
}
