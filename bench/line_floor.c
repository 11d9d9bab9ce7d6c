/* The floor of the batch mode: a bare program that does per line what every
 * composed line costs at the least, and nothing else. It reads the fourteen
 * word files of the current directory (one word a line, as 32-byte records)
 * and makes its draws from the same generator as versifier (the additive
 * feedback generator of the GNU C library's rand(), seeded the same way),
 * each brought into its range as low + value % span; a pick is a draw of 0
 * to 100 and a draw of the index; each picked word is copied with a blank
 * after it into the line, which ends with a line end; the output goes out
 * with write(2) in blocks of 128 KiB. No inflection and no layout.
 *
 *     line_floor LINES SEED [SHAPES] > /dev/null     (in a folder of word files)
 *
 * With SHAPES (a file that bench/line_shapes.cpp writes), the lines make the
 * draws of real lines, in turn: the same spans in the same order, the same
 * draws picking words from the same categories, 52.2 draws a line over the
 * bundled words; the spans then come from data. Without it every line makes
 * the same 52 draws of spans fixed in the code (eleven as a line opens, 17
 * more, twelve picks), so that no branch depends on a draw.
 *
 * bench/floor_ratio.sh runs it beside `versifier --print`. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { DEGREE = 31, SEPARATION = 3, MAX_WORDS = 500, WORD_CHARS = 31, BLOCK = 1 << 17, LINE_MAX = 1024 };

struct word {
    char chars[WORD_CHARS];
    unsigned char length;
};

struct category {
    struct word words[MAX_WORDS];
    uint32_t count;
};

/* The generator as the C library runs it: a front and a rear index into a
 * ring of 31 words. */
struct generator {
    uint32_t ring[DEGREE];
    int front, rear;
};

static void seed_generator(struct generator *g, uint32_t seed) {
    int32_t word = (int32_t)(seed == 0 ? 1 : seed);
    g->ring[0] = (uint32_t)word;
    for (int i = 1; i < DEGREE; ++i) {
        const int64_t x = word;
        int64_t next = 16807 * (x % 127773) - 2836 * (x / 127773);
        if (next < 0) next += 2147483647;
        word = (int32_t)next;
        g->ring[i] = (uint32_t)word;
    }
    g->front = SEPARATION;
    g->rear = 0;
    for (int i = 0; i < 10 * DEGREE; ++i) {
        g->ring[g->front] += g->ring[g->rear];
        if (++g->front >= DEGREE) g->front = 0;
        if (++g->rear >= DEGREE) g->rear = 0;
    }
}

static inline uint32_t next_value(struct generator *g) {
    g->ring[g->front] += g->ring[g->rear];
    const uint32_t value = g->ring[g->front] >> 1;
    if (++g->front >= DEGREE) g->front = 0;
    if (++g->rear >= DEGREE) g->rear = 0;
    return value;
}

static inline int draw(struct generator *g, int low, int high) {
    return low + (int)(next_value(g) % (uint32_t)(high - low + 1));
}

/* One draw of a line's shape: its span, and the category it picks from
 * (-1 for none). */
struct shape_draw {
    uint16_t span;
    int16_t category;
};

struct shapes {
    struct shape_draw *draws;
    size_t *line_ends; /* line k's draws end at draws[line_ends[k]] */
    size_t lines;
};

static int read_shapes(const char *name, struct shapes *s) {
    FILE *f = fopen(name, "r");
    if (f == NULL) return 0;
    size_t capacity = 1 << 16, count = 0, line_capacity = 1 << 12;
    s->draws = malloc(capacity * sizeof *s->draws);
    s->line_ends = malloc(line_capacity * sizeof *s->line_ends);
    s->lines = 0;
    int c = 0;
    while (c != EOF) {
        unsigned span = 0;
        int category = -1;
        if (fscanf(f, "%u", &span) != 1) break;
        c = fgetc(f);
        if (c == ':') {
            if (fscanf(f, "%d", &category) != 1) break;
            c = fgetc(f);
        }
        if (count == capacity) s->draws = realloc(s->draws, (capacity *= 2) * sizeof *s->draws);
        s->draws[count].span = (uint16_t)span;
        s->draws[count++].category = (int16_t)category;
        if (c == '\n' || c == EOF) {
            if (s->lines == line_capacity)
                s->line_ends = realloc(s->line_ends, (line_capacity *= 2) * sizeof *s->line_ends);
            s->line_ends[s->lines++] = count;
        }
    }
    fclose(f);
    return s->lines > 0;
}

static const char *const FILES[14] = {"verbs.dat", "prepverb.dat", "pverb.dat", "overbs.dat", "adj.dat",
                                      "adv.dat",   "nouns.dat",    "conj.dat",  "prep.dat",   "art.dat",
                                      "sing_art.dat", "spron.dat", "thspron.dat", "opron.dat"};

static int load(struct category *c, const char *name) {
    FILE *f = fopen(name, "r");
    if (f == NULL) return 0;
    char text[256];
    c->count = 0;
    while (c->count < MAX_WORDS && fgets(text, sizeof text, f) != NULL) {
        size_t n = strcspn(text, "\r\n");
        if (n == 0) continue;
        if (n > WORD_CHARS - 2) n = WORD_CHARS - 2;
        struct word *w = &c->words[c->count++];
        memset(w, 0, sizeof *w);
        memcpy(w->chars, text, n);
        w->length = (unsigned char)n;
    }
    fclose(f);
    return c->count > 0;
}

/* A word picked from the category, copied with its blank. */
static inline char *pick(struct generator *g, const struct category *c, char *at) {
    (void)draw(g, 0, 100);
    const struct word *w = &c->words[next_value(g) % c->count];
    memcpy(at, w->chars, sizeof w->chars);
    at += w->length;
    *at++ = ' ';
    return at;
}

static int flush(char *out, size_t *used) {
    size_t done = 0;
    while (done < *used) {
        const ssize_t n = write(1, out + done, *used - done);
        if (n <= 0) return 0;
        done += (size_t)n;
    }
    *used = 0;
    return 1;
}

/* Real lines' draws in turn: the spans come from data. */
static int replay_shapes(struct generator *g, const struct category *cats, const struct shapes *s, long lines,
                         char *out) {
    size_t used = 0, next = 0, shape = 0;
    int sum = 0;
    for (long i = 0; i < lines; ++i) {
        char *const line = out + used;
        char *at = line;
        const size_t end = s->line_ends[shape];
        for (; next < end; ++next) {
            const struct shape_draw d = s->draws[next];
            const uint32_t value = next_value(g) % d.span;
            if (d.category < 0) {
                sum += (int)value;
                continue;
            }
            const struct word *w = &cats[d.category].words[value];
            memcpy(at, w->chars, sizeof w->chars);
            at += w->length;
            *at++ = ' ';
        }
        if (++shape == s->lines) shape = next = 0;
        if (at > line) --at;
        *at++ = '\n';
        used += (size_t)(at - line);
        if (used >= BLOCK && !flush(out, &used)) return 1;
    }
    if (!flush(out, &used)) return 1;
    return sum == -1 ? 3 : 0; /* keeps the draws' values in use */
}

int main(int argc, char **argv) {
    if (argc != 3 && argc != 4) {
        fputs("usage: line_floor LINES SEED [SHAPES]\n", stderr);
        return 2;
    }
    const long lines = atol(argv[1]);
    static struct category cats[15];
    for (int c = 0; c < 14; ++c) {
        if (!load(&cats[c], FILES[c])) {
            fprintf(stderr, "line_floor: cannot read %s\n", FILES[c]);
            return 1;
        }
    }
    /* The question words. */
    memcpy(cats[14].words[0].chars, "what", 4);
    cats[14].words[0].length = 4;
    memcpy(cats[14].words[1].chars, "who", 3);
    cats[14].words[1].length = 3;
    cats[14].count = 2;
    struct generator g;
    seed_generator(&g, (uint32_t)strtoul(argv[2], NULL, 10));
    static char out[BLOCK + LINE_MAX];
    if (argc == 4) {
        struct shapes s;
        if (!read_shapes(argv[3], &s)) {
            fprintf(stderr, "line_floor: cannot read the shapes in %s\n", argv[3]);
            return 1;
        }
        return replay_shapes(&g, cats, &s, lines, out);
    }
    size_t used = 0;
    int sum = 0;
    /* The categories of the twelve picks: conjunction, article, noun,
     * preposition, adjective, article, noun, adverb, verb, preposition,
     * adjective, noun. */
    static const int picks[12] = {7, 10, 6, 8, 4, 10, 6, 5, 0, 8, 4, 6};
    for (long i = 0; i < lines; ++i) {
        /* The eleven draws that open a line. */
        sum += draw(&g, 0, 5) + draw(&g, 0, 10) + draw(&g, 0, 10) + draw(&g, 0, 5) + draw(&g, 0, 1);
        sum += draw(&g, 0, 10) + draw(&g, 0, 2) + draw(&g, 0, 10) + draw(&g, 0, 1) + draw(&g, 0, 10);
        sum += draw(&g, 0, 10);
        /* Seventeen draws of the line's other decisions. */
        for (int k = 0; k < 17; ++k) sum += draw(&g, 0, 10);
        /* Twelve words, two draws each. */
        char *const line = out + used;
        char *at = line;
        for (int k = 0; k < 12; ++k) at = pick(&g, &cats[picks[k]], at);
        at[-1] = '\n';
        used += (size_t)(at - line);
        if (used >= BLOCK && !flush(out, &used)) return 1;
    }
    if (!flush(out, &used)) return 1;
    return sum == -1 ? 3 : 0; /* keeps the draws' values in use */
}
