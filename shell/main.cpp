#include <cstdio>

int main(int, char**) {
    std::puts("versifier: under construction");
    return 0;
}
