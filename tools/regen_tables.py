#!/usr/bin/env python3
"""Regenerates the committed cipher tables from their inputs in tools/data.

    tools/regen_tables.py              rewrite the committed headers
    tools/regen_tables.py --check DIR  generate them into DIR, and exit 1 on any difference
                                       from the committed ones

Each header is made by tools/gen_tables.py; the list below says from which input, with which
name prefix and entry type.
"""
import difflib
import os
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)

TABLES = [
    # input in tools/data, header in crypto/ciphers, prefix, entry type
    ("blowfish-init.txt", "blowfish_tables.h", "kBlowfish", "std::uint32_t"),
    ("cast128-sboxes.txt", "cast128_tables.h", "kCast128", "std::uint32_t"),
    ("misty1-sboxes.txt", "misty1_tables.h", "kMisty1", "std::uint16_t"),
]


def generate(src, dst, prefix, ctype):
    subprocess.run([sys.executable, os.path.join(TOOLS, "gen_tables.py"), src, dst, prefix, ctype],
                   check=True)


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check and len(args) != 2 or not check and args:
        sys.exit(__doc__)
    out_dir = args[1] if check else os.path.join(ROOT, "crypto", "ciphers")
    os.makedirs(out_dir, exist_ok=True)
    differ = False
    for data, header, prefix, ctype in TABLES:
        generated = os.path.join(out_dir, header)
        generate(os.path.join(TOOLS, "data", data), generated, prefix, ctype)
        if not check:
            continue
        committed = os.path.join(ROOT, "crypto", "ciphers", header)
        with open(committed) as f:
            want = f.readlines()
        with open(generated) as f:
            got = f.readlines()
        if want != got:
            differ = True
            sys.stdout.writelines(difflib.unified_diff(want, got, committed, generated))
    if differ:
        print("The committed tables differ from what their inputs make; "
              "run tools/regen_tables.py or mend the input.")
        sys.exit(1)


if __name__ == "__main__":
    main()
