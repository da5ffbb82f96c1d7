# Sourced by the desktop tests: a private HOME and runtime folder, the real program under a
# virtual X display (xvfb-run starts and stops it), and no process left behind.

# Makes $work, removed on exit, with a HOME whose null ALSA device lets media load (no sound card).
window_setup() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    printf 'pcm.!default { type null }\n' > "$work/home/.asoundrc"
}

# window_sample_answers <make_sample_roms>
# Builds the sample set in $work/samples and answers each slot's file dialog with its image
# ($work/dialog-answers, for the probe's VARNOK_PROBE_DIALOG_ANSWERS).
window_sample_answers() {
    "$1" "$work/samples" >/dev/null || { echo "make_sample_roms failed"; exit 1; }
    printf '%s\t%s\n' \
        "选择 varnok tovasi (Tovasi) (.gba)" "$work/samples/slot1_tovasi-1.gba" \
        "选择 varnok quessen (Quessen) (.gba)" "$work/samples/slot2_quessen-1.gba" \
        "选择 varnok durn / sellor (Durn / Sellor) (.nds)" "$work/samples/slot3_durn_sellor-1.nds" \
        "选择 varnok merrow / tallis (Merrow / Tallis) (.nds)" "$work/samples/slot4_merrow_tallis-1.nds" \
        "选择 varnok ossery (Ossery) (.nds)" "$work/samples/slot5_ossery-1.nds" > "$work/dialog-answers"
}

# window_run <seconds> <screen WxHxD> <program> [NAME=value ...]
# Runs the program with a clean environment plus the given variables; sets $status and $stray.
window_run() {
    seconds=$1 screen=$2 program=$3
    shift 3
    env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1 VARNOK_SMOKE_RUN="$work" "$@" \
        xvfb-run -a -s "-screen 0 $screen" timeout -k 5 "$seconds" "$program" >"$work/stdout" 2>"$work/stderr"
    status=$?
    # Every process of the run carries VARNOK_SMOKE_RUN: none may outlive the program.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        [ -z "$(window_leftover)" ] && break
        sleep 0.5
    done
    stray=$(window_leftover)
    [ -n "$stray" ] && kill -9 $stray 2>/dev/null
    return 0
}

window_leftover() {
    grep -lsz "^VARNOK_SMOKE_RUN=$work\$" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
