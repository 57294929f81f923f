"""Runs a program as a job-control shell does: in its own process group, in
the terminal's foreground, so that SIGTSTP stops it. Writes its pid to
$E2E_RUN/pid; while it is stopped, waits for $E2E_RUN/continue, then gives
it the terminal again and continues it. Never touches the terminal's modes."""
import os
import signal
import sys
import time

run = os.environ["E2E_RUN"]
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
child = os.fork()
if child == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
try:
    os.setpgid(child, child)
except PermissionError:
    pass  # the child has run its program already, in the group it made itself
with open(os.path.join(run, "pid"), "w") as pid_file:
    pid_file.write(f"{child}\n")
while True:
    _, status = os.waitpid(child, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
    os.tcsetpgrp(0, os.getpgrp())
    while not os.path.exists(os.path.join(run, "continue")):
        time.sleep(0.02)
    os.remove(os.path.join(run, "continue"))
    os.tcsetpgrp(0, child)
    os.killpg(child, signal.SIGCONT)
os.tcsetpgrp(0, os.getpgrp())
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
