# The architectures table (cmake/architectures.txt) for the build scripts; sourced, not run.
# read_architecture ARCH: sets triplet, port_arch, qemu, loader, qemu_cpu (an array) and
# processor for the Debian architecture ARCH; returns 1 when the table lacks it.
read_architecture() {
    local name port tri emu load cpu proc
    while read -r name port tri emu load cpu proc; do
        case "$name" in '' | '#'*) continue ;; esac
        [ "$name" = "$1" ] || continue
        port_arch=$port triplet=$tri qemu=$emu loader=$load processor=$proc
        qemu_cpu=()
        [ "$cpu" = - ] || qemu_cpu=(-cpu "$cpu")
        return 0
    done <"$(dirname "${BASH_SOURCE[0]}")/../cmake/architectures.txt"
    return 1
}

# port_architectures: the Debian architectures the handheld port is built for, one a line.
port_architectures() {
    awk '$1 !~ /^#/ && NF == 7 && $2 != "-" { print $1 }' \
        "$(dirname "${BASH_SOURCE[0]}")/../cmake/architectures.txt"
}
