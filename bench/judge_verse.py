#!/usr/bin/env python3
"""Judges the program's rhymed and counted lines with a pronunciation
dictionary independent of espeak-ng: the CMU Pronouncing Dictionary as
Debian's festlex-cmu package installs it for Festival
(/usr/share/festival/dicts/cmu/cmudict-0.4.out, syllabified, with stress).

For each scheme it runs `versifier --print N --seed S --rhyme SCHEME
--syllables RANGE` over several seeds and reports:

- true rhymes: the share of the pairs the scheme says rhyme (two lines of one
  letter within one pass through the scheme) whose last words have the same
  sounds from a stressed vowel on and another sound just before it (reduced
  vowels heard alike, see normal_phones);
- identical rhymes: the share of those pairs with the same sounds and the same
  sound before (one/everyone, sun/son, day/today);
- in range: the share of lines whose syllables can be read within the range
  (each word may have several readings; the first reading only in brackets);
- the largest sound's share of line ends, and the ten most common end words'
  share;
- plain lines (no options) for comparison.

Words the dictionary lacks (and whose possessive or plural it cannot make)
leave their line or pair out; the share judged is reported.

    python3 bench/judge_verse.py --binary build/versifier --words words
"""

import argparse
import collections
import re
import subprocess
import sys

DICTIONARY = "/usr/share/festival/dicts/cmu/cmudict-0.4.out"
VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih", "ix", "iy", "ow", "oy", "uh", "uw"}
ENTRY = re.compile(r'^\("((?:[^"\\]|\\.)*)" \S+ \((.*)\)\)$')
SYLLABLE = re.compile(r"\(\(([^()]*)\) (\d)\)")


def load_dictionary(path):
    """word -> list of readings; a reading is a list of (phones, stress) syllables."""
    words = collections.defaultdict(list)
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = ENTRY.match(line.strip())
            if not m:
                continue
            reading = [(tuple(p.split()), int(s)) for p, s in SYLLABLE.findall(m.group(2))]
            if reading and reading not in words[m.group(1)]:
                words[m.group(1)].append(reading)
    return words


SIBILANTS = {"s", "z", "sh", "zh", "ch", "jh"}
VOICELESS = {"p", "t", "k", "f", "th"}


def with_s(reading):
    """The reading with an "s" ending (plural, possessive, third person)."""
    *rest, (phones, stress) = reading
    last = phones[-1]
    if last in SIBILANTS:
        return rest + [(phones, stress), (("ih", "z"), 0)]
    return rest + [(phones + ("s" if last in VOICELESS else "z",), stress)]


def readings_of(dictionary, word):
    word = word.lower()
    if word in dictionary:
        return dictionary[word]
    for suffix in ("'s", "s'"):
        if word.endswith(suffix) and word[: -len(suffix)] in dictionary:
            return [with_s(r) for r in dictionary[word[: -len(suffix)]]]
    return []


def phrase_readings(dictionary, token):
    """A token may be a phrase of words joined by "_"; its readings are the
    words' readings one after another."""
    readings = [[]]
    for part in token.split("_"):
        if not part:
            continue
        each = readings_of(dictionary, part)
        if not each:
            return []
        readings = [r + e for r in readings for e in each][:16]
    return readings if readings != [[]] else []


def core(token):
    return token.strip(" \",?!")


def line_words(line):
    return [w for w in (core(t) for t in line.split(" ")) if w]


REDUCED = {"ax", "ih", "ix", "ah", "uh"}


def normal_phones(reading):
    """The reading's phones, each with whether its syllable is stressed, as a
    reader hears them alike: the reduced vowels of unstressed syllables are
    one schwa ("pages" and "cages"), and ih and iy before r are one vowel
    ("here" and "tear")."""
    flat = []
    for phones, stress in reading:
        for p in phones:
            if stress == 0 and p in REDUCED:
                p = "ax"
            flat.append([p, stress > 0])
    for i in range(len(flat) - 1):
        if flat[i][0] == "iy" and flat[i + 1][0] == "r":
            flat[i][0] = "ih"
    return flat


def rhymes_of(reading):
    """Every (key, onset) of the reading: from each stressed vowel (the
    dictionary marks some secondary stresses as full ones, "tomorrow"), or
    from the last vowel when none is stressed, the phones to the end, and the
    phone just before (None when the vowel opens the reading)."""
    flat = normal_phones(reading)
    vowels = [i for i, (p, _) in enumerate(flat) if p in VOWELS or p == "ax"]
    starts = [i for i in vowels if flat[i][1]] or vowels[-1:]
    return [(" ".join(p for p, _ in flat[i:]), flat[i - 1][0] if i > 0 else None) for i in starts]


def rhyme_of(reading):
    """The (key, onset) from the last stressed vowel."""
    each = rhymes_of(reading)
    return each[-1] if each else None


def pair_kind(dictionary, a, b):
    """'true', 'identical', 'none', or None when a word is not known."""
    ra, rb = phrase_readings(dictionary, a), phrase_readings(dictionary, b)
    if not ra or not rb:
        return None
    same_sound = False
    for x in ra:
        for y in rb:
            for kx in rhymes_of(x):
                for ky in rhymes_of(y):
                    if kx[0] != ky[0]:
                        continue
                    if kx[1] != ky[1]:
                        return "true"
                    same_sound = True
    return "identical" if same_sound else "none"


def syllable_span(dictionary, line):
    """(fewest, most, first reading's) syllables of the line; None when a word
    is not known."""
    low = high = first = 0
    for word in line_words(line):
        readings = phrase_readings(dictionary, word)
        if not readings:
            return None
        counts = [len(r) for r in readings]
        low += min(counts)
        high += max(counts)
        first += counts[0]
    return low, high, first


def end_sound(dictionary, line):
    words = line_words(line)
    if not words:
        return None
    readings = phrase_readings(dictionary, words[-1])
    if not readings:
        return None
    rhyme = rhyme_of(readings[0])
    return rhyme[0] if rhyme else None


def run(binary, words, seed, lines, scheme, syllables):
    args = [binary, "--print", str(lines), "--seed", str(seed), "--words", words]
    if scheme:
        args += ["--rhyme", scheme]
    if syllables:
        args += ["--syllables", syllables]
    out = subprocess.run(args, capture_output=True, text=True, encoding="latin-1", check=True).stdout
    return [l.rstrip(" ") for l in out.split("\n") if l.strip()]


def share(n, d):
    return 100.0 * n / d if d else float("nan")


def judge(dictionary, all_lines, scheme, syllables):
    """The figures of one condition over runs of lines (a list of lists)."""
    kinds = collections.Counter()
    pairs = 0
    in_range = in_range_first = counted = total = 0
    sounds = collections.Counter()
    ends = collections.Counter()
    low = high = None
    if syllables:
        parts = syllables.split("-")
        low, high = int(parts[0]), int(parts[-1])
    for lines in all_lines:
        for line in lines:
            total += 1
            words = line_words(line)
            if words:
                ends[words[-1].lower()] += 1
            sound = end_sound(dictionary, line)
            if sound:
                sounds[sound] += 1
            if syllables:
                span = syllable_span(dictionary, line)
                if span:
                    counted += 1
                    in_range += span[0] <= high and span[1] >= low
                    in_range_first += low <= span[2] <= high
        if scheme:
            n = len(scheme)
            for start in range(0, len(lines) - n + 1, n):
                for a in range(n):
                    for b in range(a + 1, n):
                        if scheme[a] != scheme[b] or scheme[a] == "x":
                            continue
                        pairs += 1
                        wa, wb = line_words(lines[start + a]), line_words(lines[start + b])
                        kind = pair_kind(dictionary, wa[-1], wb[-1]) if wa and wb else None
                        kinds[kind] += 1
    judged = sum(v for k, v in kinds.items() if k)
    top_ten = sum(c for _, c in ends.most_common(10))
    largest = sounds.most_common(1)[0] if sounds else ("", 0)
    return {
        "lines": total,
        "pairs": pairs,
        "pairs judged": share(judged, pairs),
        "true rhymes": share(kinds["true"], judged),
        "identical rhymes": share(kinds["identical"], judged),
        "in range": share(in_range, counted),
        "in range (first reading)": share(in_range_first, counted),
        "lines counted": share(counted, total),
        "largest sound": share(largest[1], total),
        "largest sound is": largest[0],
        "ten end words": share(top_ten, total),
        "ten end words are": ", ".join(w for w, _ in ends.most_common(10)),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/versifier")
    parser.add_argument("--words", default="words")
    parser.add_argument("--seeds", type=int, default=6, help="seeds 1..N")
    parser.add_argument("--lines", type=int, default=400)
    parser.add_argument("--syllables", default="7-9")
    parser.add_argument("--schemes", nargs="*", default=["aabb", "abab"])
    parser.add_argument("--dictionary", default=DICTIONARY)
    args = parser.parse_args()
    dictionary = load_dictionary(args.dictionary)
    conditions = [(s, args.syllables) for s in args.schemes] + [("", "")]
    for scheme, syllables in conditions:
        runs = [run(args.binary, args.words, seed, args.lines, scheme, syllables) for seed in range(1, args.seeds + 1)]
        figures = judge(dictionary, runs, scheme, syllables)
        name = f"--rhyme {scheme} --syllables {syllables}" if scheme else "plain lines"
        print(f"{name}  ({figures['lines']} lines, {args.seeds} seeds)")
        for key, value in figures.items():
            if key in ("lines",) or (not scheme and key in ("pairs", "pairs judged", "true rhymes", "identical rhymes")):
                continue
            if not syllables and key.startswith(("in range", "lines counted")):
                continue
            print(f"  {key:26} {value:.1f}%" if isinstance(value, float) else f"  {key:26} {value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
