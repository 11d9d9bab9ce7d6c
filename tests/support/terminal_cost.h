// What an action's output costs a terminal, against two yardsticks computed
// from the terminal model before and after it: the bytes of the rows that
// changed, and the least the changed cells can cost. Used by the terminal
// output benchmark and by the test of its byte budgets.
//
// "The bytes of the rows that changed" are, for every row with a changed cell,
// one cursor positioning "ESC [ row ; col H" to its first changed cell, the
// UTF-8 text of every cell from the first to the last changed cell of the row,
// and, for every run of equal attributes within that span, one SGR sequence
// setting its colours and flags from scratch.
//
// "The minimal bytes" are, for every run of changed cells on a row, one
// cursor positioning "ESC [ row ; col H" to its first cell, then the UTF-8
// text of the run, and an SGR sequence from scratch wherever the attribute
// differs from the one in effect (the terminal's attribute before the action,
// then that of the last cell written).
#pragma once

#include <cstddef>
#include <string>

#include "support/terminal_model.h"

struct OutputCost {
    std::size_t bytes_sent = 0;      // what the program wrote to the terminal
    std::size_t changed_rows = 0;    // rows with at least one changed cell
    std::size_t row_bytes = 0;       // the bytes of the rows that changed
    std::size_t rows_sent = 0;       // rows the output wrote into
    std::size_t idle_rows_sent = 0;  // rows written into although none of their cells changed
    std::size_t min_bytes = 0;       // the least the changed cells can cost
};

// The SGR sequence that sets attribute `a` from scratch.
std::string sgr_from_scratch(const ModelAttr& a);

// The least the cells that differ between `before` and `after` can cost,
// starting from the terminal's attribute `pen` before the action.
std::size_t minimal_bytes(const ModelGrid& before, const TerminalModel& after, ModelAttr pen);

// What an action that sent `bytes_sent` bytes changed, from the model's grid
// and attribute before it to the model after it (its marks the cells written).
OutputCost output_cost(const ModelGrid& before, const ModelAttr& pen_before, const TerminalModel& after,
                       std::size_t bytes_sent);
