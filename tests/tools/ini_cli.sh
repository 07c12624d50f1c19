#!/bin/sh
# zrktool ini end to end: every subcommand's output and exit status, the store's rules
# (names ignore case, the first duplicate wins, private mode, CRLF lines, UTF-8) and the
# refusal of names and values that would not read back as given.
# usage: ini_cli.sh ZRKTOOL WORKDIR
set -u
tool=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
f=$dir/t.ini
fails=0

# check STATUS OUTPUT ARGS... - runs "zrktool ini ARGS..." and compares status and stdout.
check() {
    want_rc=$1 want_out=$2
    shift 2
    out=$("$tool" ini "$@" 2>"$dir/err")
    rc=$?
    if [ "$rc" != "$want_rc" ] || [ "$out" != "$want_out" ]; then
        echo "FAIL: ini $*: status $rc, output '$out' (wanted $want_rc, '$want_out'); stderr: $(cat "$dir/err")"
        fails=$((fails + 1))
    fi
}
# stderr_has TEXT - the last command's error message contains TEXT.
stderr_has() {
    grep -qF "$1" "$dir/err" || { echo "FAIL: stderr lacks '$1': $(cat "$dir/err")"; fails=$((fails + 1)); }
}
nl='
'

check 1 "" get "$f" Main Name
stderr_has "no such file"
check 0 "" set "$f" Main Name "hello world"
[ "$(stat -c %a "$f")" = 600 ] || { echo "FAIL: mode $(stat -c %a "$f"), wanted 600"; fails=$((fails + 1)); }
check 0 "hello world" get "$f" MAIN name
check 0 "" set "$f" Main Eq "a=b; c # d"
check 0 "a=b; c # d" get "$f" Main Eq
check 0 "" set "$f" Main Empty ""
check 0 "" get "$f" Main Empty
check 0 "" set "$f" main NAME second
check 0 "" set "$f" "Ünï" "Clé" "çà 一"
check 0 "çà 一" get "$f" "Ünï" "Clé"
check 0 "Main${nl}Ünï" sections "$f"
check 0 "Name${nl}Eq${nl}Empty" keys "$f" main
printf '[Main]\r\nName=second\r\nEq=a=b; c # d\r\nEmpty=\r\n[Ünï]\r\nClé=çà 一\r\n' >"$dir/want.ini"
cmp "$f" "$dir/want.ini" || { echo "FAIL: file bytes differ"; fails=$((fails + 1)); }

check 1 "" get "$f" Main Nope
stderr_has "no key 'Nope' in section [Main]"
check 1 "" keys "$f" Nope
stderr_has "no section [Nope]"
check 0 "" delete "$f" MAIN eq
check 1 "" get "$f" Main Eq
check 1 "" delete "$f" Main Eq
check 0 "" delete "$f" "ünï"
check 0 "Main" sections "$f"

# Refused before anything is written: status 2 and the file unchanged.
cp "$f" "$dir/before.ini"
check 2 "" set "$f" Main "a=b" x
check 2 "" set "$f" Main "a:b" x
check 2 "" set "$f" Main ";k" x
check 2 "" set "$f" Main "#k" x
check 2 "" set "$f" Main "[k" x
check 2 "" set "$f" Main " k" x
check 2 "" set "$f" Main k "x "
check 2 "" set "$f" Main k "x${nl}y"
check 2 "" set "$f" "" k x
check 2 "" set "$f" Main "" x
check 2 "" frobnicate "$f"
check 2 "" get "$f" Main
cmp "$f" "$dir/before.ini" || { echo "FAIL: a refused set changed the file"; fails=$((fails + 1)); }

# A file written elsewhere: duplicates, comments, blanks around "=".
printf '; note\n[A]\n  k = first \nK=second\n[a]\nk=third\nonly=here\n' >"$dir/dup.ini"
check 0 "first" get "$dir/dup.ini" a K
check 0 "A" sections "$dir/dup.ini"
check 0 "k" keys "$dir/dup.ini" A
check 1 "" get "$dir/dup.ini" A only

# zrktool about lists every ini usage.
for usage in "ini sections FILE" "ini keys FILE SECTION" "ini get FILE SECTION IDENT" \
    "ini set FILE SECTION IDENT VALUE" "ini delete FILE SECTION [IDENT]"; do
    "$tool" about | grep -qxF "  zrktool $usage" || { echo "FAIL: about lacks '$usage'"; fails=$((fails + 1)); }
done

[ "$fails" = 0 ] || { echo "$fails failures"; exit 1; }
echo "all ini checks passed"
