/* The WebAssembly ES module is the static library linked whole; its exports
   are named at link time (EXPORTED_FUNCTIONS, from exports.list). A program
   needs one translation unit of its own, and this is it: it defines nothing. */
typedef int orvane_wasm_module_has_no_code_of_its_own;
