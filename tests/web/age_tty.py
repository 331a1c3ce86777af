#!/usr/bin/env python3
"""Runs Debian's age with a passphrase typed on a terminal, the only way it takes one.

    age_tty.py PASSPHRASE AGE-ARGUMENT...

Answers every passphrase prompt with PASSPHRASE and exits with age's status; age's own
messages go to standard error.
"""
import os
import pty
import sys


def main():
    passphrase = sys.argv[1].encode()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("age", ["age"] + sys.argv[2:])
    seen = b""
    while True:
        try:
            data = os.read(fd, 1024)
        except OSError:
            break
        if not data:
            break
        seen += data
        # "Enter passphrase...:" and "Confirm passphrase:" both end in a colon and a blank.
        while b"passphrase" in seen.lower() and b": " in seen:
            os.write(fd, passphrase + b"\n")
            seen = seen[seen.index(b": ") + 2:]
    _, status = os.waitpid(pid, 0)
    if os.WEXITSTATUS(status) != 0:
        sys.stderr.write(seen.decode(errors="replace"))
    sys.exit(os.WEXITSTATUS(status))


if __name__ == "__main__":
    main()
