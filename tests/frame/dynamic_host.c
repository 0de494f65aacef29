/* A host that loads the library at run time instead of linking it, as the
 * documentation shows: dlopen/dlsym on Linux (the library's path is the first
 * argument), LoadLibrary/GetProcAddress on Windows. Compiled with -Wall
 * -Wextra -Werror, so the documented casts must stay warning-free. Returns 0,
 * or the number of the first check that failed. */
#include <stdio.h>

#include "orvane.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* Every export of the list, in ordinal order. */
static const char* const names[] = {
#define ORV_EXPORT(name, ordinal) #name,
#include "orvane_exports.inc"
#undef ORV_EXPORT
};
enum { export_count = sizeof names / sizeof names[0] };

/* Calls through the pointers found: the generator's first draw, and the
 * documented shortest-path example. */
static int call(orv_IniciaMT_fn start, orv_RanMT_fn ran, orv_Dijkstra_fn dijkstra) {
  int32_t n = 3, source = 0, count = 0;
  int32_t first[4] = {0, 2, 2, 3}, head[3] = {1, 2, 1}, weight[3] = {4, 1, 2};
  int32_t label[3], pred[3];
  uint8_t permanent[3] = {0, 0, 0};
  if (start() != 1 || ran() != (3499211612.0 + 0.5) / 4294967296.0) return 10;
  if (dijkstra(&n, &source, weight, head, first, &count, permanent, label, pred) != 1) return 11;
  if (count != 3 || label[1] != 3 || pred[1] != 2 || label[2] != 1) return 12;
  return 0;
}

#if defined(_WIN32)

static int run(void) {
  int k, failed;
  /* ---- as in the documentation ---- */
  HMODULE dll = LoadLibraryA("Orvane.dll");
  if (dll == NULL) return 1;
  /* GetProcAddress gives a FARPROC; going through void (*)(void) says that
     the change of function type is meant, so -Wextra does not warn. */
  orv_RanMT_fn ran = (orv_RanMT_fn)(void (*)(void))GetProcAddress(dll, "RanMT");
  orv_RanMT_fn same = (orv_RanMT_fn)(void (*)(void))GetProcAddress(dll, MAKEINTRESOURCEA(10));
  /* ---- */
  orv_IniciaMT_fn start = (orv_IniciaMT_fn)(void (*)(void))GetProcAddress(dll, "IniciaMT");
  orv_Dijkstra_fn dijkstra = (orv_Dijkstra_fn)(void (*)(void))GetProcAddress(dll, "Dijkstra");
  if (ran == NULL || ran != same || start == NULL || dijkstra == NULL) return 2;
  for (k = 0; k < export_count; ++k) {
    FARPROC byName = GetProcAddress(dll, names[k]);
    if (byName == NULL || byName != GetProcAddress(dll, MAKEINTRESOURCEA(k + 1))) return 3;
  }
  failed = call(start, ran, dijkstra);
  if (!FreeLibrary(dll)) return 4;
  return failed;
}

#else

static int run(const char* path) {
  int k, failed;
  /* ---- as in the documentation ---- */
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (lib == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  orv_RanMT_fn ran = (orv_RanMT_fn)dlsym(lib, "RanMT");
  /* ---- */
  orv_IniciaMT_fn start = (orv_IniciaMT_fn)dlsym(lib, "IniciaMT");
  orv_Dijkstra_fn dijkstra = (orv_Dijkstra_fn)dlsym(lib, "Dijkstra");
  if (ran == NULL || start == NULL || dijkstra == NULL) return 2;
  for (k = 0; k < export_count; ++k) {
    if (dlsym(lib, names[k]) == NULL) return 3;
  }
  failed = call(start, ran, dijkstra);
  if (dlclose(lib) != 0) return 4;
  return failed;
}

#endif

int main(int argc, char** argv) {
  int failed;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  failed = run();
#else
  if (argc < 2) {
    fprintf(stderr, "usage: %s <path of libOrvane.so>\n", argv[0]);
    return 100;
  }
  failed = run(argv[1]);
#endif
  if (failed)
    printf("dynamic host: check %d failed\n", failed);
  else
    printf("dynamic host: %d exports found, calls correct\n", (int)export_count);
  return failed;
}
