// Breaks the width rule on purpose: an inline function with external
// linkage, kept out of line, is a definition the linker may share.
__attribute__((noinline)) inline int ScaledByThree(int x) { return 3 * x; }

int UsesTheSharedFunction(int x) { return ScaledByThree(x) + 1; }
