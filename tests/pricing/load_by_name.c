/* Loads the pricing library as an outside program would, by file name, and
 * calls two of its calculations by name. Exit status 0 when both answer. */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>

typedef double (*Calculation)(double, double);

static int check(void* library, const char* name, double a, double b, double expected)
{
    Calculation f = (Calculation)dlsym(library, name);
    if (!f) {
        fprintf(stderr, "%s not exported: %s\n", name, dlerror());
        return 1;
    }
    const double got = f(a, b);
    if (fabs(got - expected) > 0.00005) {
        fprintf(stderr, "%s(%g, %g) = %.6f, expected %.4f\n", name, a, b, got, expected);
        return 1;
    }
    printf("%s(%g, %g) = %.4f\n", name, a, b, got);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s libbalcora32.so\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    int failures = 0;
    failures += check(library, "CalculaVL_ACRESCIMO", 12.35, 7.0, 0.8645);
    failures += check(library, "CalculaPCT_LPU", 6.40, 12.50, 51.20);
    dlclose(library);
    return failures == 0 ? 0 : 1;
}
