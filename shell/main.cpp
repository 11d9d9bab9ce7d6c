#include <cstdio>
#include <string_view>
#include <vector>

#include "shell/batch_mode.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
    if (is_batch_invocation(args)) return batch_main(args);
    std::puts("versifier: under construction");
    return 0;
}
