#!/usr/bin/env python3
"""Judges the program's rhymed and counted lines with pronunciation
dictionaries independent of espeak-ng, two releases of the CMU Pronouncing
Dictionary:

- cmudict 0.4 as Debian's festlex-cmu package installs it for Festival
  (/usr/share/festival/dicts/cmu/cmudict-0.4.out, syllabified, with stress),
  one reading a word: it gives the first reading of each word it holds, and
  alone the figures "festlex alone" that compare with earlier measurements;
- cmudict 0.7b as the npm package cmu-pronouncing-dictionary ships it
  (its index.js, or a plain cmudict-0.7b text file), whose variant readings
  ("every(2)" EH1 V R IY0, "fire(2)" F AY1 R) are further readings of the
  word, and whose words fill in those festlex lacks. The package is kept in a
  cache outside the repository; --fetch fetches it there with npm:

    mkdir -p ~/.cache/versifier-judge && cd ~/.cache/versifier-judge
    npm pack cmu-pronouncing-dictionary && tar xzf cmu-pronouncing-dictionary-*.tgz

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

    python3 bench/judge_verse.py --binary build/versifier --words words [--fetch]
"""

import argparse
import collections
import glob
import os
import re
import subprocess
import sys

DICTIONARY = "/usr/share/festival/dicts/cmu/cmudict-0.4.out"
VARIANTS_CACHE = os.path.expanduser("~/.cache/versifier-judge")
VARIANTS = os.path.join(VARIANTS_CACHE, "package", "index.js")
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


VARIANT_ENTRY = re.compile(r'^\s*"((?:[^"\\]|\\.)*)": "([^"]*)",?$|^([^;\s]\S*)  (.*)$')
VARIANT_NUMBER = re.compile(r"\(\d+\)$")


def reading_of_arpabet(phones):
    """A cmudict 0.7b reading ("EH1 V R IY0") in the form festlex's readings
    have: lower-case phones in syllables, each a vowel with the consonants
    before it (the last also with those after), secondary stress as stressed
    (festlex marks stress 0 or 1) and the unstressed AH as festlex's ax.
    Where the syllables divide does not matter to the judge: only the vowels
    are counted and only their stresses are read."""
    reading, onset = [], []
    for phone in phones.split():
        name, stress = phone.rstrip("012").lower(), phone[-1]
        if not stress.isdigit():
            onset.append(name)
            continue
        if name == "ah" and stress == "0":
            name = "ax"
        reading.append((tuple(onset + [name]), 0 if stress == "0" else 1))
        onset = []
    if onset and reading:
        phones_, stress_ = reading[-1]
        reading[-1] = (phones_ + tuple(onset), stress_)
    return reading


def load_variants(path):
    """word -> list of readings of cmudict 0.7b, from the npm package's
    index.js ("every(2)": "EH1 V R IY0",) or the plain text file
    (EVERY(2)  EH1 V R IY0); comments after "#" left out."""
    words = collections.defaultdict(list)
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = VARIANT_ENTRY.match(line.rstrip("\n"))
            if not m:
                continue
            word, phones = (m.group(1), m.group(2)) if m.group(1) is not None else (m.group(3), m.group(4))
            reading = reading_of_arpabet(phones.split("#")[0])
            word = VARIANT_NUMBER.sub("", word.lower())
            if reading and reading not in words[word]:
                words[word].append(reading)
    return words


def fetch_variants(cache):
    """Fetches the npm package cmu-pronouncing-dictionary into the cache
    folder and unpacks it; returns its index.js."""
    os.makedirs(cache, exist_ok=True)
    subprocess.run(["npm", "pack", "--silent", "cmu-pronouncing-dictionary"], cwd=cache, check=True,
                   stdout=subprocess.DEVNULL)
    archive = sorted(glob.glob(os.path.join(cache, "cmu-pronouncing-dictionary-*.tgz")))[-1]
    subprocess.run(["tar", "xzf", archive], cwd=cache, check=True)
    return os.path.join(cache, "package", "index.js")


def flat_key(reading):
    return tuple((p, stress) for phones, stress in reading for p in phones)


def with_variants(dictionary, variants):
    """The dictionary with each word's further readings from variants after
    its own (its first reading stays first), and the words it lacks."""
    merged = collections.defaultdict(list, {w: list(r) for w, r in dictionary.items()})
    for word, readings in variants.items():
        known = {flat_key(r) for r in merged[word]}
        for reading in readings:
            if flat_key(reading) not in known:
                known.add(flat_key(reading))
                merged[word].append(reading)
    return merged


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


def syllable_counts(dictionary, token):
    """The syllable counts a token's readings give, its first reading's
    first; a phrase's counts are its words' summed in every way. Empty when
    a word is not known."""
    counts = [0]
    for part in token.split("_"):
        if not part:
            continue
        each = [len(r) for r in readings_of(dictionary, part)]
        if not each:
            return []
        counts = list(dict.fromkeys(c + e for c in counts for e in each))
    return counts if token.strip("_") else []


def syllable_span(dictionary, line):
    """(fewest, most, first reading's) syllables of the line; None when a word
    is not known."""
    low = high = first = 0
    for word in line_words(line):
        counts = syllable_counts(dictionary, word)
        if not counts:
            return None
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


def scheme_pair_kinds(dictionary, lines, letters):
    """The kind of rhyme (pair_kind, None when not judged) of each pair of
    lines that share a letter of the scheme in each whole pass through it;
    "x" lines rhyme with none."""
    n = len(letters)
    for start in range(0, len(lines) - n + 1, n):
        for a in range(n):
            for b in range(a + 1, n):
                if letters[a] != letters[b] or letters[a] == "x":
                    continue
                wa, wb = line_words(lines[start + a]), line_words(lines[start + b])
                yield pair_kind(dictionary, wa[-1], wb[-1]) if wa and wb else None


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
            for kind in scheme_pair_kinds(dictionary, lines, scheme):
                pairs += 1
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


def dictionaries(args):
    """(festlex's dictionary, the one with cmudict 0.7b's readings too or None)."""
    festlex = load_dictionary(args.dictionary)
    path = args.variants
    if args.fetch and path == VARIANTS and not os.path.exists(path):
        path = fetch_variants(VARIANTS_CACHE)
    if not path:
        return festlex, None
    if not os.path.exists(path):
        hint = " (--fetch fetches it)" if path == VARIANTS else ""
        print(f"judge_verse: no {path}{hint}; judging with festlex alone", file=sys.stderr)
        return festlex, None
    return festlex, with_variants(festlex, load_variants(path))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/versifier")
    parser.add_argument("--words", default="words")
    parser.add_argument("--seeds", type=int, default=6, help="seeds 1..N")
    parser.add_argument("--lines", type=int, default=400)
    parser.add_argument("--syllables", default="7-9")
    parser.add_argument("--schemes", nargs="*", default=["aabb", "abab"])
    parser.add_argument("--dictionary", default=DICTIONARY)
    parser.add_argument("--variants", default=VARIANTS, help="cmudict 0.7b (index.js or text); '' for none")
    parser.add_argument("--fetch", action="store_true", help=f"fetch cmudict 0.7b with npm into {VARIANTS_CACHE}")
    args = parser.parse_args()
    festlex, both = dictionaries(args)
    conditions = [(s, args.syllables) for s in args.schemes] + [("", "")]
    for scheme, syllables in conditions:
        runs = [run(args.binary, args.words, seed, args.lines, scheme, syllables) for seed in range(1, args.seeds + 1)]
        alone = judge(festlex, runs, scheme, syllables)
        figures = judge(both, runs, scheme, syllables) if both else alone
        name = f"--rhyme {scheme} --syllables {syllables}" if scheme else "plain lines"
        print(f"{name}  ({figures['lines']} lines, {args.seeds} seeds)")
        if both:
            print(f"  {'':26} {'with 0.7b':>9}  festlex alone")
        for key, value in figures.items():
            if key in ("lines",) or (not scheme and key in ("pairs", "pairs judged", "true rhymes", "identical rhymes")):
                continue
            if not syllables and key.startswith(("in range", "lines counted")):
                continue
            if not isinstance(value, float):
                print(f"  {key:26} {value}")
            elif both:
                print(f"  {key:26} {value:8.1f}%  {alone[key]:8.1f}%")
            else:
                print(f"  {key:26} {value:.1f}%")
    return 0

if __name__ == "__main__":
    sys.exit(main())
