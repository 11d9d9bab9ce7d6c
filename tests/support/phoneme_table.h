// A fixed phoneme table for the tests: the phonemes that espeak-ng 1.51 gives
// with its American English voice for every word of the rhyme vocabulary (its
// loaded words with every ending the generator gives them, the question
// words) and for the known words of the pronunciation tests, written down so
// that the tests that need the same answers on every version of the library,
// or without it, have them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vocab/pronunciation.h"
#include "vocab/vocabulary.h"

inline constexpr auto TEST_PHONEMES = std::to_array<PhonemeEntry>({
    {"a", "'eI"},
    {"admire", "a# d m 'aI3"},
    {"and", "a n d"},
    {"at", "a t"},
    {"blue", "b l 'u:"},
    {"but", "b ,V t"},
    {"by", "b 'aI"},
    {"cat", "k 'a t"},
    {"cat's", "k 'a t s"},
    {"cats", "k 'a t s"},
    {"dance", "d 'aa n s"},
    {"danced", "d 'aa n s t"},
    {"dances", "d 'aa n s I# z"},
    {"dancing", "d 'aa n s I N"},
    {"desire", "d I2 z 'aI3"},
    {"desire's", "d I2 z 'aI3 z"},
    {"desires", "d I2 z 'aI3 z"},
    {"fire", "f 'aI3"},
    {"fire's", "f 'aI3 z"},
    {"fires", "f 'aI3 z"},
    {"fold", "f 'oU l d"},
    {"folded", "f 'oU l d I# d"},
    {"folding", "f 'oU l d I N"},
    {"folds", "f 'oU l d z"},
    {"gale", "g 'eI l"},
    {"gale's", "g 'eI l z"},
    {"gales", "g 'eI l z"},
    {"gently", "dZ 'E n t l i"},
    {"glance", "g l 'aa n s"},
    {"glanced", "g l 'aa n s t"},
    {"glances", "g l 'aa n s I# z"},
    {"glancing", "g l 'aa n s I N"},
    {"glove", "g l 'V v"},
    {"hat", "h 'a t"},
    {"hat's", "h 'a t s"},
    {"hats", "h 'a t s"},
    {"he", "h i:"},
    {"her", "h 3:"},
    {"him", "h ,I m"},
    {"hold", "h 'oU l d"},
    {"holded", "h 'oU l d I# d"},
    {"holding", "h 'oU l d I N"},
    {"holds", "h 'oU l d z"},
    {"hoped", "h 'oU p t"},
    {"in", "'I n"},
    {"is", "I z"},
    {"last", "l 'aa s t"},
    {"love", "l 'V v"},
    {"me", "m 'i:"},
    {"moon", "m 'u: n"},
    {"moon's", "m 'u: n z"},
    {"moons", "m 'u: n z"},
    {"move", "m 'u: v"},
    {"nightingale", "n 'aI t# I2 N g ,eI l"},
    {"nightingale's", "n 'aI t# I2 N g ,eI l z"},
    {"nightingales", "n 'aI t# I2 N g ,eI l z"},
    {"on", "'O2 n"},
    {"pale", "p 'eI l"},
    {"past", "p 'aa s t"},
    {"pillow", "p 'I l oU"},
    {"pillow's", "p 'I l oU z"},
    {"pillows", "p 'I l oU z"},
    {"red", "r 'E d"},
    {"ring", "r 'I N"},
    {"ringed", "r 'I N g d"},
    {"ringing", "r 'I N I N"},
    {"rings", "r 'I N z"},
    {"she", "S i:"},
    {"sing", "s 'I N"},
    {"singed", "s 'I n dZ d"},
    {"singing", "s 'I N I N"},
    {"sings", "s 'I N z"},
    {"slowly", "s l 'oU l i"},
    {"some", "s ,V m"},
    {"stone", "s t 'oU n"},
    {"stone's", "s t 'oU n z"},
    {"stones", "s t 'oU n z"},
    {"stoped", "s t 'oU p t"},
    {"stopped", "s t '0 p t"},
    {"the", "D @2"},
    {"they", "D eI"},
    {"tune", "t 'u: n"},
    {"tune's", "t 'u: n z"},
    {"tunes", "t 'u: n z"},
    {"wait", "w 'eI t"},
    {"waited", "w 'eI t# I# d"},
    {"waiting", "w 'eI t# I N"},
    {"waits", "w 'eI t s"},
    {"was", "w V z"},
    {"we", "w i:"},
    {"what", "w ,V t"},
    {"who", "h 'u:"},
    {"willow", "w 'I l oU"},
    {"willow's", "w 'I l oU z"},
    {"willows", "w 'I l oU z"},
    {"caf\x82", "k a f 'eI"},  // "café" in code page 437
});

// A source of the table above.
inline std::unique_ptr<PhonemeSource> test_phonemes() {
    return make_table_phonemes(TEST_PHONEMES);
}

// A vocabulary whose every word is in the table: loaded words, one list per
// CategoryId. Its line-ending words rhyme in pairs and more ("cat", "hat";
// "moon", "tune"; "sing", "ring"; "me", "she"), and some rhyme with none
// ("stone", "slowly").
inline const std::array<std::vector<std::string>, CATEGORY_COUNT> RHYME_WORDS = {{
    {"sing", "ring", "wait"},
    {"dance", "glance"},
    {"is", "was"},
    {"hold", "fold"},
    {"red", "blue", "pale"},
    {"slowly", "gently", "at last"},
    {"cat", "hat", "moon", "tune", "stone", "willow", "pillow", "nightingale", "gale", "fire", "desire"},
    {"and", "but"},
    {"in", "on", "by"},
    {"the", "some"},
    {"a", "the"},
    {"we", "they"},
    {"she", "he"},
    {"me", "him", "her"},
}};
