/*
 * Checks where long lines are cut into pieces and how the pieces are written out. The first test
 * compares cut_line with hand-counted piece sizes at the edges of its ranges; the second runs
 * whole lines through layout_lines and append_line_pieces to the final text.
 */
#include "generator/line_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/saved_lines.h"
#include "support/test_support.h"

namespace {

// A line of `length` letters with blanks at the given positions.
std::string line_with_blanks(std::size_t length, std::initializer_list<std::size_t> blanks) {
    std::string line(length, 'x');
    // Each position must be below `length`, as the index is not checked.
    for (std::size_t p : blanks) line[p] = ' ';
    return line;
}

TEST(LineLayout, Cuts) {
    struct Row {
        const char* what;
        std::string line;
        std::vector<std::size_t> sizes;  // of the pieces
    };
    // A line over 65 characters is cut at its first blank from 45 to 65, and a second piece over
    // 75 at its first blank from k+50 to k+75, k being the first cut. With 160 characters and
    // blanks at 50, 100 and 120, the pieces cover 0-49, 51-99 and 101-159: 50, 49 and 59.
    const std::vector<Row> rows = {
        {"65 characters stay whole", line_with_blanks(65, {50}), {65}},
        {"first blank from 45 on", line_with_blanks(80, {10, 50, 60}), {50, 29}},
        {"blank at 45 and at 65", line_with_blanks(70, {45}), {45, 24}},
        {"blank at 65 only", line_with_blanks(70, {65}), {65, 4}},
        {"no blank at 45-65", line_with_blanks(100, {44, 66}), {100}},
        {"trailing blank at 65", line_with_blanks(66, {65}), {65, 0}},
        {"second cut at k+50", line_with_blanks(160, {50, 100, 120}), {50, 49, 59}},
        {"second cut at k+75", line_with_blanks(160, {45, 120}), {45, 74, 39}},
        {"no blank at k+50..k+75", line_with_blanks(160, {45, 94, 121}), {45, 114}},
        {"piece 1 of 75 is not cut", line_with_blanks(121, {45, 100}), {45, 75}},
        {"piece 1 of 76 is cut", line_with_blanks(122, {45, 100}), {45, 54, 21}},
    };
    for (const Row& row : rows) {
        LinePieces pieces;
        const int count = cut_line(row.line, pieces);
        // Must stop the test on a mismatch, since row.sizes is indexed up to count below.
        ASSERT_EQ(count, static_cast<int>(row.sizes.size())) << row.what;
        std::size_t at = 0;
        for (int p = 0; p < MAX_PIECES; ++p) {
            const auto u = static_cast<std::size_t>(p);
            if (p >= count) {
                // Null data marks an unused piece; an empty piece after a trailing blank still
                // points into the line.
                EXPECT_EQ(pieces[u].data(), nullptr) << row.what;
                continue;
            }
            EXPECT_EQ(pieces[u].size(), row.sizes[u]) << row.what << " piece " << p;
            // Pieces follow one another in the line, one blank dropped at each cut.
            EXPECT_EQ(pieces[u].data(), row.line.data() + at) << row.what;
            at += pieces[u].size() + 1;
        }
    }
}

TEST(LineLayout, LayoutLinesAndOutputForm) {
    std::array<PoemLine, MAX_POEM_LINES> lines{};
    lines[0].append("the dog runs ");
    lines[1].append(line_with_blanks(80, {50}));
    lines[2].append(line_with_blanks(66, {65}));
    PoemLayout layout;
    // Fills the entry just past the three lines, to show that layout_lines clears it.
    layout.line_pieces[3][0] = "stale";
    layout_lines(layout, lines, 3);
    EXPECT_EQ(layout.piece_count[0], 1);
    EXPECT_EQ(layout.piece_count[1], 2);
    EXPECT_EQ(layout.piece_count[2], 2);
    EXPECT_EQ(layout.line_pieces[3][0].data(), nullptr);  // ends the list
    EXPECT_NE(layout.line_pieces[2][1].data(), nullptr);  // present, though empty

    std::string out;
    for (int j = 0; j < 3; ++j) {
        append_line_pieces(out, layout.line_pieces[static_cast<std::size_t>(j)],
                           layout.piece_count[static_cast<std::size_t>(j)]);
    }
    // Each piece gets its own newline, so the empty last piece adds a blank line.
    const std::string expected = "the dog runs \n" + std::string(50, 'x') + "\n" + std::string(29, 'x') +
                                 "\n" + std::string(65, 'x') + "\n\n";
    EXPECT_EQ(out, expected);
}

}  // namespace
