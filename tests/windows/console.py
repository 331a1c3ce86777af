#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal, which wine turns into the program's console, and types
on it: each --type line once the program has waited a moment, then Ctrl-C with --ctrl-c.
What the console showed goes to standard output; the exit status is the command's."""
import argparse
import os
import pty
import select
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--type", action="append", default=[], help="a line to type")
parser.add_argument("--ctrl-c", action="store_true", help="press Ctrl-C after the lines")
parser.add_argument("--wait", type=float, default=3.0, help="seconds before each key")
parser.add_argument("command", nargs=argparse.REMAINDER)
options = parser.parse_args()

pid, terminal = pty.fork()
if pid == 0:
    os.execvp(options.command[0], options.command)

shown = b""


def gather(seconds):
    global shown
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([terminal], [], [], 0.1)
        if ready:
            try:
                shown += os.read(terminal, 4096)
            except OSError:
                return


for line in options.type:
    gather(options.wait)
    os.write(terminal, line.encode() + b"\r")
if options.ctrl_c:
    gather(options.wait)
    os.write(terminal, b"\x03")
while True:
    gather(0.5)
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
gather(0.2)
sys.stdout.write(shown.decode(errors="replace"))
sys.exit(os.waitstatus_to_exitcode(status))
