# Words and file names holding ESC, BEL and CSI (0x1B, 0x07, 0x9B) never reach
# the terminal or the output file as those bytes: words show, and are saved,
# as the glyphs of their bytes (← • ¢), names that are not plain printable
# text are left out of the file list, and the recording of everything the program sent holds no BEL, no
# stray byte outside UTF-8 and none of the words' raw sequences.
source "$(dirname "$0")/lib/common.bash"

v="$WORK/v"
make_vocabulary "$v"
words=$'E\x1b[2JE O\x1b]0;PWN\x07O C\x9b31mC'
for file in "$v"/*.dat; do printf '%s\n' "$words" >"$file"; done
printf 'x\n' >"$v/"$'F\x1b[2JF.dat'
printf 'x\n' >"$v/"$'G\x07G.dat'
printf 'x\n' >"$v/"$'H\x9bH.dat'

# The program waits for the recording to start before it runs.
printf 'set -g status off\nset -g escape-time 0\n' >"$WORK/tmux.conf"
tmux -L "$SOCKET" -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$v" \
    "while [ ! -e '$WORK/go' ]; do sleep 0.02; done; '$VERSIFIER'; echo \$? >'$WORK/status'; sleep 30"
tmux -L "$SOCKET" pipe-pane -o "cat >>'$WORK/sent'"
sleep 0.2
touch "$WORK/go"

wait_for "Use defaults"
keys Right Enter
wait_for "general articles"
keys Enter
wait_for "adj.dat"
listing=$(screen_text)
for glyph_name in "←" "•" "¢" "F.dat" "G.dat" "H.dat"; do
    grep -qF -- "$glyph_name" <<<"$listing" && fail "a name with a control byte is listed: $glyph_name"
done
keys Escape
wait_for "No file selected."
keys Escape
wait_for "Make some lines"
keys Enter
wait_for "Number of lines"
keys Enter
wait_for "<Esc> for more lines"
sleep 0.2
review=$(screen_text)
for glyphs in "E←[2JE" "O←]0;PWN•O" "C¢31mC"; do
    grep -qF -- "$glyphs" <<<"$review" || fail "the review does not show $glyphs"
done
# A saves every line: the file holds what the review showed, the glyphs, and
# no control byte but the line ends.
keys A
wait_for "Saved 20 lines to poem0.txt"
for glyphs in "E←[2JE" "O←]0;PWN•O" "C¢31mC"; do
    grep -qF -- "$glyphs" "$v/poem0.txt" || fail "poem0.txt does not hold $glyphs"
done
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$v/poem0.txt" && fail "poem0.txt holds a control byte"
rm "$v/poem0.txt"
keys Escape
expect_eq "$(wait_exit)" 0 "exit status"
tmux -L "$SOCKET" pipe-pane
sleep 0.2

python3 - "$WORK/sent" <<'PY' || fail "the recording of the terminal output holds raw control bytes"
import sys
sent = open(sys.argv[1], "rb").read()
problems = []
if len(sent) < 2000:
    problems.append("only %d bytes recorded" % len(sent))
if b"\x07" in sent:
    problems.append("a BEL byte at %d" % sent.index(b"\x07"))
for word in (b"E\x1b[2JE", b"O\x1b]0;PWN", b"C\x9b31mC", b"\x1b]0;", b"\x9b31m"):
    if word in sent:
        problems.append("raw %r at %d" % (word, sent.index(word)))
try:
    text = sent.decode("utf-8")
except UnicodeDecodeError as error:
    problems.append("not UTF-8: %s" % error)
else:
    # Every ESC starts a sequence of the terminal library: CSI, charset, keypad or mode.
    import re
    for at in (m.start() for m in re.finditer("\x1b", text)):
        nxt = text[at + 1:at + 2]
        if nxt not in ("[", "(", ")", "=", ">", "7", "8", "M"):
            problems.append("ESC followed by %r at %d" % (nxt, at))
    for glyphs in ("E←[2JE", "O←]0;PWN•O", "C¢31mC"):
        if glyphs not in text:
            problems.append("the glyphs %s were never sent" % glyphs)
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "ok"
