# Every signal that ends the program gives the terminal back first, through a pseudo-terminal:
# each terminating signal of signal(7) (the real-time ones too, and 32 and 33, which glibc
# keeps for itself but anyone may send, on every screen) ends tlv as that signal, with
# the terminal's modes as they were, the alternate screen left and the cursor shown. SIGXFSZ
# is ignored: a save beyond the file-size limit fails on the screen instead (below, in tmux).
source "$(dirname "$0")/lib.sh" "$1"
cp -r "$BUILD/home" "$WORK/home"

python3 - "$BUILD/tlv" "$WORK/home" <<'PY' || fail "the signal table"
import fcntl, os, select, signal, struct, subprocess, sys, termios, time

tlv, home = sys.argv[1], sys.argv[2]
RMCUP, CNORM, SMCUP = b"\x1b[?1049l", b"\x1b[?25h", b"\x1b[?1049h"
names = ["SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE",
         "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT",
         "SIGXCPU", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSYS"]
table = [(n, getattr(signal, n)) for n in names if hasattr(signal, n)]
table += [("SIGRTMIN", signal.SIGRTMIN), ("SIGRTMIN+3", signal.SIGRTMIN + 3),
          ("SIGRTMAX", signal.SIGRTMAX)]
# 32 and 33, the two below SIGRTMIN that glibc keeps, on the menu and on the screens of the
# choices (the menu choice started at once, and what the screen shows once it is up).
table = [(n, number, "", b"Enter Choice") for n, number in table]
for number in (32, 33):
    for choice, shows in (("", b"Enter Choice"), ("5", b"Escape"), ("6", b"Press [F1]"),
                          ("7", b"Escape"), ("4", b"Calibration")):
        table.append(("%d %s" % (number, choice or "menu"), number, choice, shows))

def read_for(master, seconds, until=None):
    out, deadline = b"", time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if not ready:
            if until is not None and until(out):
                return out
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            return out
        if not chunk:
            return out
        out += chunk
    return out

def start(ignored=(), choice="", shows=b"Enter Choice"):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    before = termios.tcgetattr(slave)
    def controlling():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        for number in ignored:
            signal.signal(number, signal.SIG_IGN)
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
    program = subprocess.Popen(["setpriv", "--bounding-set=-sys_time", "--", tlv] +
                               ([choice] if choice else []), cwd=home,
                               stdin=slave, stdout=slave, stderr=slave, env=env,
                               start_new_session=True, preexec_fn=controlling)
    shown = read_for(master, 10, lambda out: shows in out)
    if shows not in shown:
        sys.exit("the screen did not show %r" % shows)
    return master, slave, before, program

failures = []
for name, number, choice, shows in table:
    master, slave, before, program = start(choice=choice, shows=shows)
    os.kill(program.pid, number)
    after = read_for(master, 5, lambda out: program.poll() is not None)
    program.wait(5)
    problems = []
    if program.returncode != -number:
        problems.append("ended with %s" % program.returncode)
    if RMCUP not in after:
        problems.append("the alternate screen was not left")
    if CNORM not in after:
        problems.append("the cursor was not shown")
    if termios.tcgetattr(slave) != before:
        problems.append("the terminal's modes were not given back")
    print("%-11s %s" % (name, "; ".join(problems) or "terminal given back"))
    if problems:
        failures.append(name)
    os.close(master)
    os.close(slave)

# The file-size limit's signal is ignored: the program goes on and leaves as it always does.
master, slave, before, program = start()
os.kill(program.pid, signal.SIGXFSZ)
# (Half a second of reading, not time.sleep: under libfaketime Python's absolute monotonic
# sleep is refused.)
read_for(master, 0.5)
if program.poll() is not None:
    failures.append("SIGXFSZ ended the program")
os.write(master, b"x")
read_for(master, 5, lambda out: program.poll() is not None)
if program.wait(5) != 0 or termios.tcgetattr(slave) != before:
    failures.append("SIGXFSZ: no normal end")
print("SIGXFSZ     ignored")

# Started with hangups ignored (as nohup starts a program), a hangup still ends it as one, the
# terminal given back: the terminal it drew on is gone, and the program cannot go on without.
master, slave, before, program = start(ignored=(signal.SIGHUP,))
os.kill(program.pid, signal.SIGHUP)
after = read_for(master, 5, lambda out: program.poll() is not None)
if program.wait(5) != -signal.SIGHUP or RMCUP not in after or termios.tcgetattr(slave) != before:
    failures.append("SIGHUP started ignored: ended with %s" % program.returncode)
else:
    print("SIGHUP (started ignored) ended as SIGHUP, terminal given back")
if failures:
    sys.exit("not given back: " + ", ".join(failures))
PY

# Beyond the file-size limit F7 fails on every screen that saves, the old file whole, no
# temporary file left, and the program goes on; the limit of 0 blocks turns every write away.
for choice in 5 6 7; do
    rm -rf "$WORK/home" && cp -r "$BUILD/home" "$WORK/home"
    cp "$WORK/home/cityzone.db" "$WORK/cities.before"
    start "$WORK/home" bash -c "ulimit -f 0; exec $(printf %q "$BUILD/tlv") $choice"
    case $choice in
        5) wait_for "Escape" && keys PageDown ;;     # a change of the rule
        6) wait_for "Press [F1]" && keys PageDown ;; # another home city
        7) wait_for "Escape" && keys Enter Space ;;  # the first city's observing
    esac
    sleep 0.3
    keys F7
    wait_for "could not be saved (file too large?)"
    [[ ! -e $WORK/home/localdst.db ]] || fail "screen $choice: a rules file was written"
    cmp -s "$WORK/home/cityzone.db" "$WORK/cities.before" || fail "screen $choice: the city file changed"
    ls -A "$WORK/home" | grep -q tlvsave && fail "screen $choice: a temporary file was left"
    keys Escape
    wait_for "Enter Choice"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "screen $choice: the program did not end normally"
    expect_restored
    echo "screen $choice beyond the file-size limit: ok"
done
echo "signals: ok"
