#!/usr/bin/env python3
"""Judges the program's forms (--form NAME) with a pronunciation dictionary
independent of espeak-ng: the CMU Pronouncing Dictionary of Debian's
festlex-cmu package (/usr/share/festival/dicts/cmu/cmudict-0.4.out), read
as bench/judge_verse.py reads it.

For each form it runs `versifier --print N --form NAME --seed S` over
several seeds, takes the forms' schemes, syllables and metres from
`versifier --form list`, and reports:

- syllables: the share of lines whose syllables can be read within their
  place's range (a word may have several readings);
- true rhymes: the share of the pairs the scheme says rhyme (two lines of one
  letter within one pass through the form) that are true rhymes;
- metre: the share of lines whose words, in some choice of their readings,
  fit the form's metre by the dictionary's stresses: each primary stress of a
  word of two or more syllables on a strong place, each unstressed syllable of
  one on a weak place, a secondary stress and a one-syllable word on either
  (the rule the program keeps, see man 6 versifier); with the syllables of
  the line's range too;
- unfitted: the lines the program says it could not fit;
- stanzas: whether the empty lines stand where the scheme's blanks and the
  ends of the form put them.

    python3 bench/judge_forms.py --binary build/versifier --words words
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judge_verse as jv  # noqa: E402

FEET = {"iambic": "ws", "trochaic": "sw", "anapestic": "wws", "dactylic": "sww", "amphibrachic": "wsw"}
UNFITTED = re.compile(r"(\d+) of (\d+) lines? could not")


def forms_of(binary):
    """name -> (scheme with blanks, list of (low, high), foot or None, loose)."""
    out = subprocess.run([binary, "--form", "list"], capture_output=True, text=True, check=True).stdout
    forms = {}
    for line in out.split("\n"):
        if not line or line.startswith(" "):
            continue
        name = line[:17].strip()
        scheme = line[17:37].strip()
        syllables = line[37:58].strip()
        metre = line[58:].strip()
        ranges = []
        for part in syllables.split(","):
            low, _, high = part.partition("-")
            ranges.append((int(low), int(high or low)))
        foot = metre.split(",")[0] if metre != "-" else None
        forms[name] = (scheme, ranges, foot, "loosely" in metre)
    return forms


def demands(reading):
    """What a reading's syllables may ask of their places: s, w or - (either).
    The dictionary marks both parts of many compounds with a primary stress
    ("always", "someone", "midnight" are 1 1), where a reader hears one
    primary and one secondary: such a reading asks one of its primaries as the
    primary and the others as secondary, whichever fits."""
    stresses = [s for _, s in reading]
    if len(stresses) < 2 or 1 not in stresses:
        return ["-" * len(stresses)]
    primaries = [k for k, s in enumerate(stresses) if s == 1]
    return ["".join("s" if k == p else "w" if s == 0 else "-" for k, s in enumerate(stresses)) for p in primaries]


def demand(reading):
    return demands(reading)[0]


def metre_counts(dictionary, line, foot, loose):
    """The syllable counts of the readings of the line that fit the metre
    (empty: none fits); None when a word is not known."""
    places = FEET[foot]
    size = len(places)
    starts = [0, 1] if loose else [0]
    states = {(p, 0) for p in starts}  # (start, syllables so far)
    for word in jv.line_words(line):
        readings = jv.phrase_readings(dictionary, word)
        if not readings:
            return None
        # A phrase's words each ask their own: split a phrase reading back
        # into its words by their readings' lengths.
        parts = [p for p in word.split("_") if p]
        options = []
        for reading in readings:
            asked, at = [""], 0
            for part in parts:
                for r in jv.readings_of(dictionary, part):
                    if reading[at : at + len(r)] == r:
                        asked = [x + y for x in asked for y in demands(r)]
                        at += len(r)
                        break
            options.extend(asked if at == len(reading) else demands(reading))
        next_states = set()
        for start, count in states:
            for asked in set(options):
                if all(a == "-" or a == places[(start + count + k) % size] for k, a in enumerate(asked)):
                    next_states.add((start, count + len(asked)))
        states = next_states
        if not states:
            return set()
    return {count for _, count in states}


def run(binary, words, form, seed, lines):
    args = [binary, "--print", str(lines), "--form", form, "--seed", str(seed), "--words", words]
    done = subprocess.run(args, capture_output=True, text=True, encoding="latin-1", check=True)
    m = UNFITTED.search(done.stderr)
    return done.stdout.split("\n")[:-1], int(m.group(1)) if m else 0


def stanzas_ok(output, scheme):
    """Whether the empty lines are where the stanzas and the passes end."""
    letters = scheme.replace(" ", "")
    ends = set()
    k = -1
    for ch in scheme:
        if ch == " ":
            ends.add(k)
        else:
            k += 1
    ends.add(len(letters) - 1)
    verse = 0
    expect_blank = False
    for i, line in enumerate(output):
        if expect_blank:
            if line != "":
                return False
            expect_blank = False
            continue
        if line == "":
            return False
        if verse % len(letters) in ends and i + 1 < len(output):
            expect_blank = True
        verse += 1
    return True


def judge_form(dictionary, binary, words, name, form, seeds, lines):
    scheme, ranges, foot, loose = form
    letters = scheme.replace(" ", "")
    counted = in_range = scanned = scanned_in_range = metred = total = unfitted = 0
    pairs = judged = true = 0
    stanzas = True
    for seed in range(1, seeds + 1):
        output, bad = run(binary, words, name, seed, lines)
        unfitted += bad
        stanzas = stanzas and stanzas_ok(output, scheme)
        verse = [l.rstrip(" ") for l in output if l != ""]
        total += len(verse)
        for i, line in enumerate(verse):
            low, high = ranges[i % len(ranges)]
            span = jv.syllable_span(dictionary, line)
            if span:
                counted += 1
                in_range += span[0] <= high and span[1] >= low
            if foot:
                counts = metre_counts(dictionary, line, foot, loose)
                if counts is not None:
                    metred += 1
                    scanned += bool(counts)
                    scanned_in_range += any(low <= c <= high for c in counts)
        for kind in jv.scheme_pair_kinds(dictionary, verse, letters):
            pairs += 1
            if kind:
                judged += 1
                true += kind == "true"
    print(f"--form {name}  ({total} lines, {seeds} seeds; {scheme}, "
          f"{','.join(f'{a}-{b}' if a != b else str(a) for a, b in ranges)}, {foot or 'no metre'})")
    print(f"  syllables                  {jv.share(in_range, counted):.1f}%  ({jv.share(counted, total):.1f}% of lines known)")
    if pairs:
        print(f"  true rhymes                {jv.share(true, judged):.1f}%  ({pairs} pairs, {jv.share(judged, pairs):.1f}% judged)")
    if foot:
        print(f"  metre                      {jv.share(scanned, metred):.1f}%  ({jv.share(metred, total):.1f}% of lines known)")
        print(f"  metre and syllables        {jv.share(scanned_in_range, metred):.1f}%")
    print(f"  unfitted (the program's)   {unfitted} of {total}  ({jv.share(unfitted, total):.2f}%)")
    print(f"  stanza breaks              {'as the scheme has them' if stanzas else 'MISPLACED'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/versifier")
    parser.add_argument("--words", default="words")
    parser.add_argument("--seeds", type=int, default=6, help="seeds 1..N")
    parser.add_argument("--lines", type=int, default=420)
    parser.add_argument("--forms", nargs="*", default=["sonnet", "limerick", "haiku", "ballad", "quatrain"])
    parser.add_argument("--dictionary", default=jv.DICTIONARY)
    args = parser.parse_args()
    dictionary = jv.load_dictionary(args.dictionary)
    forms = forms_of(args.binary)
    for name in args.forms:
        judge_form(dictionary, args.binary, args.words, name, forms[name], args.seeds, args.lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
