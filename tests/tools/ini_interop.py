# SPDX-License-Identifier: MIT
# zrktool ini against Python's configparser (RawConfigParser, duplicates allowed, names kept
# as written): files zrktool writes read the same in Python, and files Python writes read the
# same in zrktool.  Known differences are pinned at the end so a change to them is noticed.
# usage: python3 ini_interop.py ZRKTOOL WORKDIR
import configparser
import os
import shutil
import subprocess
import sys

tool, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def zrk(*args):
    r = subprocess.run([tool, "ini", *args], capture_output=True, encoding="utf-8")
    return r.returncode, r.stdout


def read_py(path):
    cp = configparser.RawConfigParser(strict=False)
    cp.optionxform = str
    with open(path, encoding="utf-8") as f:
        cp.read_file(f)
    return {s: dict(cp.items(s)) for s in cp.sections()}


def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, wanted {want!r}")


VALUES = [  # (section, key, value) that both sides must agree on
    ("Main", "Plain", "value"),
    ("Main", "Spaces", "a  b c"),
    ("Main", "Semicolons", "a;b ; c"),
    ("Main", "Equals", "x=y = z"),
    ("Main", "Hash", "1 # not a comment"),
    ("Main", "Empty", ""),
    ("Main", "Percent", "100% sure"),
    ("Main", "Quotes", 'say "hi"\tthen go'),
    ("Ünïcode", "Clé", "çà 一 ✓"),
    ("Ünïcode", "Brackets", "[x] y"),
]

# 1. zrktool writes, Python reads.
path = os.path.join(work, "from_zrk.ini")
for s, k, v in VALUES:
    expect(f"zrktool set {s}/{k}", zrk("set", path, s, k, v)[0], 0)
# A write under another case changes the existing entry.
zrk("set", path, "MAIN", "PLAIN", "changed")
want = {
    "Main": {
        "Plain": "changed",
        "Spaces": "a  b c",
        "Semicolons": "a;b ; c",
        "Equals": "x=y = z",
        "Hash": "1 # not a comment",
        "Empty": "",
        "Percent": "100% sure",
        "Quotes": 'say "hi"\tthen go',
    },
    "Ünïcode": {"Clé": "çà 一 ✓", "Brackets": "[x] y"},
}
expect("Python reads zrktool's file", read_py(path), want)

# 2. Python writes, zrktool reads.
path = os.path.join(work, "from_py.ini")
cp = configparser.RawConfigParser()
cp.optionxform = str
for s, k, v in VALUES:
    if not cp.has_section(s):
        cp.add_section(s)
    cp.set(s, k, v)
cp.set("Main", "Padded", "  x  ")  # both readers drop the blanks at the ends
with open(path, "w", encoding="utf-8") as f:
    cp.write(f)
for s, k, v in VALUES + [("Main", "Padded", "x")]:
    expect(f"zrktool get {s}/{k}", zrk("get", path, s.upper(), k.lower()), (0, v + "\n"))
    expect(f"Python's own {s}/{k}", read_py(path)[s][k], v)
expect("zrktool sections", zrk("sections", path), (0, "Main\nÜnïcode\n"))
expect("zrktool keys", zrk("keys", path, "Ünïcode"), (0, "Clé\nBrackets\n"))
expect("zrktool keys", zrk("keys", path, "main")[1].split(), [k for s, k, v in VALUES if s == "Main"] + ["Padded"])

# 3. An ASCII file from Python takes a non-ASCII value and stays readable as UTF-8; a
#    deletion shows in Python too.
path = os.path.join(work, "ascii.ini")
cp = configparser.RawConfigParser()
cp.optionxform = str
cp["Main"] = {"Plain": "value", "Hash": "1"}
with open(path, "w", encoding="utf-8") as f:
    cp.write(f)
zrk("set", path, "Main", "Plain", "naïve")
zrk("delete", path, "Main", "Hash")
got = read_py(path)["Main"]
expect("non-ASCII into a file", got.get("Plain"), "naïve")
expect("deleted key", "Hash" in got, False)

# 4. Known differences, listed atop src/tools/IniCommand.cpp.
path = os.path.join(work, "differences.ini")
cp = configparser.RawConfigParser()
cp["DEFAULT"] = {"Shared": "1"}
cp["S"] = {"Multi": "line1\nline2 = x"}
with open(path, "w", encoding="utf-8") as f:
    cp.write(f)
# A continuation line is not part of the value here; one holding "=" is a key of its own.
expect("multi-line value", zrk("get", path, "S", "Multi"), (0, "line1\n"))
expect("continuation as key", zrk("get", path, "S", "line2"), (0, "x\n"))
# DEFAULT is an ordinary section here, not defaults for every other section.
expect("DEFAULT section", zrk("sections", path), (0, "DEFAULT\nS\n"))
expect("no inherited default", zrk("get", path, "S", "Shared")[0], 1)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"ini interop with Python {sys.version.split()[0]}: all checks passed")
