#include <cstdio>

int main()
{
    std::puts("KOVARINE: the window is not built yet.");
    return 0;
}
