#!/usr/bin/env bash
# F12 (the directory tree) and F5 (a search for *.TXT) with their pages in
# a real terminal: tolv runs in a pseudo-terminal (80x25) on a tree of
# 102,000 files in 6,000 directories, and every page is answered with a key
# as soon as tolv waits for one with the page drawn. The clock runs from
# the command's key to the list's return. The peer is find over the same
# tree in a pseudo-terminal of its own, its names written to it, from its
# start to its end. Best of three each, taking turns. Usage:
#   bash bench/search_pages.sh BUILD_DIR
set -u
build=${1:?usage: search_pages.sh BUILD_DIR}
tolv="$(cd "$build" && pwd)/tolv"
if [ ! -x "$tolv" ]; then
  echo "search_pages: $tolv not built, skipped"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "search_pages: SKIPPED (needs python3 for the pseudo-terminal)"
  exit 0
fi
if [ ! -r /proc/self/syscall ] || [ "$(uname -m)" != x86_64 ]; then
  echo "search_pages: SKIPPED (needs /proc/PID/syscall on x86-64 to see tolv wait for a key)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolv-bench-pages-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c"
python3 - "$work/c" "${TOLV_BENCH_TOP_DIRS:-60}" <<'EOF'
import os, sys
root = sys.argv[1]
for t in range(int(sys.argv[2])):
    for d in ["top%d" % t] + ["top%d/sub%d" % (t, s) for s in range(99)]:
        os.makedirs(os.path.join(root, d), exist_ok=True)
        for f in range(17):
            name = "file%d%s" % (f, ".txt" if f % 5 == 0 else ".dat")
            with open(os.path.join(root, d, name), "w") as out:
                out.write("x")
EOF
find "$work/c" >/dev/null
sleep 2.1  # the program trusts a directory's times once they are two seconds old

python3 - "$work/c" "$tolv" <<'EOF'
import fcntl, os, pty, select, signal, struct, sys, termios, time

root, tolv = sys.argv[1], sys.argv[2]
POLL, PPOLL = 7, 271  # x86-64 system call numbers
BACK = b"TOLV <1.3>"  # the banner, drawn again as the list comes back

def spawn(argv, env):
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(root)
        os.environ.update(env)
        os.execvp(argv[0], argv)
    return pid, master

def drain(master, wait):
    data = b""
    while select.select([master], [], [], wait)[0]:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        wait = 0
    return data

def waiting_for_key(pid):
    # Blocked in poll with a timeout: a key read, not a peek (timeout 0).
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    if not fields or not fields[0].isdigit():
        return False
    number = int(fields[0])
    if number == POLL:
        return int(fields[3], 16) != 0
    return number == PPOLL and fields[3] != "0x0"

def end(pid, master):
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            drain(master, 0.02)
            if os.waitpid(pid, os.WNOHANG)[0]:
                break
        else:
            continue
        break
    os.close(master)

def tolv_once(keys):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "TOLV_DRIVES": "C=" + root, "PWD": root}
    pid, master = spawn([tolv], env)
    seen = b""
    limit = time.monotonic() + 60
    while b"FUNCTION BOX" not in seen or not waiting_for_key(pid):
        seen += drain(master, 0.01)
        if time.monotonic() > limit:
            end(pid, master)
            return None, 0
    drain(master, 0.05)
    start = time.monotonic()
    os.write(master, keys)
    pages, since, tail = 0, 0, b""
    while True:
        data = drain(master, 0.0005)
        since += len(data)
        tail += data
        if BACK in tail:
            break
        tail = tail[-64:]
        if since and waiting_for_key(pid):
            tail += drain(master, 0)
            if BACK in tail:
                break
            tail = tail[-64:]
            os.write(master, b" ")
            pages += 1
            since = 0
        if time.monotonic() > start + 120:
            end(pid, master)
            return None, 0
    took = time.monotonic() - start
    end(pid, master)
    return took, pages

def find_once(args):
    start = time.monotonic()
    pid, master = spawn(["find", root] + args, {})
    while True:
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    took = time.monotonic() - start
    os.close(master)
    return took

def measure(name, keys, find_args):
    best_tolv, best_find, pages = None, None, 0
    for _ in range(3):
        t, p = tolv_once(keys)
        if t is not None and (best_tolv is None or t < best_tolv):
            best_tolv, pages = t, p
        f = find_once(find_args)
        best_find = f if best_find is None else min(best_find, f)
    if best_tolv is None:
        print("search_pages: %s: tolv did not come back to the list" % name)
        return
    print("bench: %s ratio %.2f (tolv %.3f s, find %.3f s)" % (name, best_tolv / best_find, best_tolv, best_find))
    print("bench: %s_pages value %d pages" % (name, pages))

measure("search_f12", b"\033[24~", ["-type", "d"])
measure("search_f5_pty", b"\033[15~*.TXT\r", ["-iname", "*.txt"])
EOF
