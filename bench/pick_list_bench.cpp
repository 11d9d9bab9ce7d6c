// Type-ahead in long pick lists: letters typed into a list of a thousand and of
// a hundred thousand items (a folder of many word files), each letter one that
// no item begins with, so that every letter is a search of the list. The
// per-letter cost is the difference between the runs of 41 letters and of 1
// letter, over 40; a scan of every item for every letter is measured beside it
// for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_platform.h"
#include "support/toolkit_fixture.h"
#include "toolkit/pick_list.h"
#include "toolkit/text_routines.h"
#include "toolkit/window_stack.h"

namespace {

std::vector<std::string> numbered_names(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "w%06d.dat  ", i);
        names.emplace_back(name);
    }
    return names;
}

// One pick list run over `count` items: `letters` letters that match nothing,
// then Enter.
void BM_pick_list_type_ahead(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto letters = static_cast<std::size_t>(state.range(1));
    const std::vector<std::string> names = numbered_names(count);
    const std::vector<std::string_view> items(names.begin(), names.end());
    for (auto _ : state) {
        state.PauseTiming();
        Platform p;
        Toolkit tk;
        start_toolkit(tk, p);
        win_open(tk, 35, 2, 12, 20, BORDER_SINGLE, "", 0x07, 0x07);
        memory_script_keys(p, std::string(letters, 'q') + "\r");
        state.ResumeTiming();
        benchmark::DoNotOptimize(pick_list(tk, items));
    }
}
BENCHMARK(BM_pick_list_type_ahead)
    ->Args({1000, 1})
    ->Args({1000, 41})
    ->Args({100000, 1})
    ->Args({100000, 41})
    ->Unit(benchmark::kMicrosecond);

// For comparison: one letter searched by a scan of every item.
void BM_scan_every_item_per_letter(benchmark::State& state) {
    const std::vector<std::string> names = numbered_names(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int found = -1;
        for (std::size_t i = 0; i < names.size() && found < 0; ++i) {
            if (text_find_nocase(names[i], "q") == 0) found = static_cast<int>(i);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_scan_every_item_per_letter)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
