#!/usr/bin/env bash
# The first screen of a 100,000-file directory in a real terminal: the tolv
# binary is started in a pseudo-terminal (80x25) and the clock runs from
# the start until the output settles, that is to the last byte written
# before a quiet period. The directory is listed once first, so the cache
# is warm. When nnn is installed it is timed the same way on the same
# directory, for the ratio. Usage:
#   bash bench/first_screen.sh BUILD_DIR
set -u
build=${1:?usage: first_screen.sh BUILD_DIR}
tolv="$build/tolv"
if [ ! -x "$tolv" ]; then
  echo "first_screen: $tolv not built, skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "first_screen: SKIPPED (needs python3 for the pseudo-terminal)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolv-bench-screen-XXXXXX")
trap 'rm -rf "$work"' EXIT
dir="$work/c/BIG"
mkdir -p "$dir"

# Runs a command in a pseudo-terminal and prints the seconds from its start
# to the last byte before QUIET seconds without output; then ends it. Only
# a quiet period after the first SCREEN bytes counts: the terminal's setup
# (the alternate screen, the keypad) comes in well under that and is
# followed by the silence of the listing, while a drawn 80x25 list of
# names is well over it.
# Usage: settle DIR QUIET RUNS COMMAND...; prints the median of RUNS, and
# the largest peak resident size of the process (VmHWM, in MB) beside it.
settle() {
  python3 - "$@" <<'EOF'
import fcntl, os, pty, select, signal, struct, sys, termios, time

where, quiet, runs, argv = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
SCREEN = 512

def once():
    start = time.monotonic()
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(where)
        os.environ["PWD"] = where  # a program may start where PWD says
        os.environ["TERM"] = "xterm-256color"
        os.execvp(argv[0], argv)
    last = None
    seen = 0
    peak = 0
    limit = start + 120
    while True:
        now = time.monotonic()
        drawn = seen >= SCREEN
        wait = quiet if not drawn else last + quiet - now
        if not drawn and now > limit:
            break
        if wait <= 0:
            break
        ready, _, _ = select.select([master], [], [], wait)
        if not ready:
            if drawn:
                break
            continue
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        seen += len(data)
        last = time.monotonic()
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) / 1024.0
    except OSError:
        pass
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            # Keep the terminal drained so that the program can end.
            if select.select([master], [], [], 0.05)[0]:
                try:
                    os.read(master, 65536)
                except OSError:
                    pass
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                break
        else:
            continue
        break
    os.close(master)
    return (last - start if seen >= SCREEN else None), peak

# A warm cache, and what the program writes on its first visits: the log,
# and the log again once its own line shows its full size.
once()
once()
results = [once() for _ in range(runs)]
times = sorted(t for t, _ in results if t is not None)
peak = max(p for _, p in results)
print("%.3f %.1f" % (times[len(times) // 2], peak) if times else "")
EOF
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }

# 100,000 small files; one name in ten is long (it gets an alias).
python3 - "$dir" <<'EOF'
import os, random, sys
where = sys.argv[1]
random.seed(100000)
ext = ["TXT", "DAT", "C", "H", "DOC", "EXE"]
for i in range(100000):
    if i % 10 == 0:
        name = "%06x holiday picture %d.jpeg" % (random.getrandbits(24), i)
    else:
        name = "F%d.%s" % (i, ext[i % 6])
    with open(os.path.join(where, name), "wb") as f:
        f.write(b"x" * random.randrange(64))
EOF

runs=5
quiet=0.3
read -r t rss <<<"$(TOLV_DRIVES="C=$work/c" settle "$dir" "$quiet" "$runs" "$tolv")"
if [ -z "${t:-}" ]; then
  echo "first_screen: tolv drew nothing"
  exit 0
fi
echo "bench: first_screen_100k value $t s"
echo "bench: rss_100k value $rss MB"
if command -v nnn >/dev/null 2>&1; then
  read -r p _ <<<"$(settle "$dir" "$quiet" "$runs" nnn)"
  [ -n "${p:-}" ] && echo "bench: first_screen_100k ratio $(ratio "$t" "$p") (tolv $t s, nnn $p s)"
else
  echo "first_screen: nnn not installed, the ratio is skipped"
fi

# Two cores, as a smaller machine has them: against nnn on the same two
# cores where it is installed, else against tolv itself on one core (the
# floor of a listing without the parallel looks).
if command -v taskset >/dev/null 2>&1 && [ "$(nproc)" -ge 2 ]; then
  read -r t2 _ <<<"$(TOLV_DRIVES="C=$work/c" settle "$dir" "$quiet" "$runs" taskset -c 0,1 "$tolv")"
  if command -v nnn >/dev/null 2>&1; then
    read -r p2 _ <<<"$(settle "$dir" "$quiet" "$runs" taskset -c 0,1 nnn)"
    peer="nnn"
  else
    read -r p2 _ <<<"$(TOLV_DRIVES="C=$work/c" settle "$dir" "$quiet" "$runs" taskset -c 0 "$tolv")"
    peer="one core"
  fi
  [ -n "${t2:-}" ] && [ -n "${p2:-}" ] &&
    echo "bench: first_screen_100k_2cores ratio $(ratio "$t2" "$p2") (tolv $t2 s, $peer $p2 s)"
else
  echo "first_screen: taskset or a second core missing, the two-core figure is skipped"
fi

# The peak resident size listing a directory of 1,000,000 entries.
big="$work/c/HUGE"
mkdir -p "$big"
python3 - "$big" <<'EOF'
import os, sys
where = sys.argv[1]
for i in range(1000000):
    name = "holiday picture %d.jpeg" % i if i % 10 == 0 else "F%d.DAT" % i
    os.close(os.open(os.path.join(where, name), os.O_CREAT | os.O_WRONLY, 0o644))
EOF
read -r _ rss1m <<<"$(TOLV_DRIVES="C=$work/c" settle "$big" 1.0 1 "$tolv")"
[ -n "${rss1m:-}" ] && echo "bench: rss_1m value $rss1m MB"
