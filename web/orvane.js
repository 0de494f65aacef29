// The library's fifteen exports in the browser (and in node): the WebAssembly
// module built by scripts/build-wasm.sh, with every argument passed by address
// as in C. This file only moves arrays in and out of the module's memory; all
// arithmetic is the library's.

/** Loads the module; `url` is where orvane.mjs lies (orvane.wasm beside it). */
export async function loadOrvane(url = new URL('./orvane.mjs', import.meta.url).href) {
  const { default: createOrvane } = await import(url);
  const options = {};
  if (typeof process === 'object' && process.versions && process.versions.node) {
    // Under node, Emscripten 3.1's ES module still looks for the CommonJS
    // globals require and __dirname, and would fetch the .wasm by URL: give it
    // those globals and the bytes of the .wasm file beside the module.
    const { createRequire } = await import('node:module');
    const { fileURLToPath } = await import('node:url');
    const file = fileURLToPath(url);
    const require = createRequire(url);
    globalThis.require ??= require;
    globalThis.__dirname ??= require('node:path').dirname(file);
    options.wasmBinary = require('node:fs').readFileSync(file.replace(/\.mjs$/, '.wasm'));
  }
  return new Orvane(await createOrvane(options));
}

/** Arrays in the module's memory for one call, freed together. */
class Arena {
  constructor(mod) {
    this.mod = mod;
    this.blocks = [];
  }

  alloc(kind, values) {
    const length = typeof values === 'number' ? values : values.length;
    const size = { f64: 8, i32: 4, u8: 1 }[kind];
    const ptr = this.mod._malloc(Math.max(1, length) * size);
    if (!ptr) throw new Error('the module could not allocate memory');
    const block = { kind, ptr, length };
    this.blocks.push(block);
    const view = this.view(block);
    if (typeof values === 'number') view.fill(0);
    else view.set(values);
    return block;
  }

  f64(values) { return this.alloc('f64', values); }
  i32(values) { return this.alloc('i32', values); }
  u8(values) { return this.alloc('u8', values); }

  /** The block's current contents (memory may have grown: views are made afresh). */
  view(block) {
    const heap = { f64: this.mod.HEAPF64, i32: this.mod.HEAP32, u8: this.mod.HEAPU8 }[block.kind];
    const start = block.ptr / heap.BYTES_PER_ELEMENT;
    return heap.subarray(start, start + block.length);
  }

  /** A copy of the block's contents, as a plain typed array. */
  read(block) { return this.view(block).slice(); }

  free() {
    for (const block of this.blocks) this.mod._free(block.ptr);
    this.blocks = [];
  }
}

/** The size limits of orvane.h (ORV_*_MAX_*), under the same names; a test checks them. */
export const LIMITS = Object.freeze({
  GRAPH_MAX_NODES: 300,
  ESTSEC_MAX_JOBS: 300,
  ATRAD_MAX_JOBS: 50,
  SIMPLEX_MAX_COLUMNS: 10000,
});

export class Orvane {
  constructor(mod) { this.mod = mod; }

  /** Runs `body(arena)` and frees what it allocated, whatever happens. */
  withArena(body) {
    const arena = new Arena(this.mod);
    try {
      return body(arena);
    } finally {
      arena.free();
    }
  }

  // ---- random numbers: the library's one generator ----------------------------

  reset() { return this.mod._IniciaMT() !== 0; }
  random() { return this.mod._RanMT(); }

  uniform(a, b, count) {
    return this.withArena((arena) => {
      const pa = arena.f64([a]); const pb = arena.f64([b]);
      const out = new Float64Array(count);
      for (let k = 0; k < count; ++k) out[k] = this.mod._UnifMT(pa.ptr, pb.ptr);
      return out;
    });
  }

  triangular(a, b, c, count) {
    return this.withArena((arena) => {
      const pa = arena.f64([a]); const pb = arena.f64([b]); const pc = arena.f64([c]);
      const out = new Float64Array(count);
      for (let k = 0; k < count; ++k) out[k] = this.mod._TriaMT(pa.ptr, pb.ptr, pc.ptr);
      return out;
    });
  }

  // ---- graphs in forward-star arrays -----------------------------------------

  _labelling(name, n, first, head, weight, source) {
    return this.withArena((arena) => {
      const count = arena.i32(1); const permanent = arena.u8(n);
      const label = arena.i32(n); const pred = arena.i32(n);
      const ok = this.mod[`_${name}`](arena.i32([n]).ptr, arena.i32([source]).ptr,
        arena.i32(weight).ptr, arena.i32(head).ptr, arena.i32(first).ptr, count.ptr,
        permanent.ptr, label.ptr, pred.ptr);
      return { ok: ok !== 0, count: arena.read(count)[0], permanent: arena.read(permanent),
        label: arena.read(label), pred: arena.read(pred) };
    });
  }

  /** Dijkstra: shortest paths from `source`; label -1 is unreached. */
  shortestPaths(n, first, head, weight, source) {
    return this._labelling('Dijkstra', n, first, head, weight, source);
  }

  /** Prim: the spanning tree grown from `source` (give each edge as two arcs). */
  spanningTree(n, first, head, weight, source) {
    return this._labelling('Prim', n, first, head, weight, source);
  }

  /** FordFulkerson: the flow value (or -1, -2) and the flow on each arc. */
  maxFlow(n, first, head, capacity, source, sink) {
    return this.withArena((arena) => {
      const flow = arena.i32(head.length);
      const value = this.mod._FordFulkerson(arena.i32([n]).ptr, arena.i32(capacity).ptr,
        flow.ptr, arena.i32(head).ptr, arena.i32(first).ptr, arena.i32([source]).ptr,
        arena.i32([sink]).ptr);
      return { value, flow: arena.read(flow) };
    });
  }

  // ---- linear algebra --------------------------------------------------------

  /** LESolve: A row-major, n * n. */
  solve(n, A, b) {
    return this.withArena((arena) => {
      const x = arena.f64(n);
      const det = this.mod._LESolve(arena.i32([n]).ptr, arena.f64(A).ptr, arena.f64(b).ptr, x.ptr);
      return { det, x: arena.read(x) };
    });
  }

  // ---- linear programming (maximise c.x, A x = b, x >= 0; A by columns) -------

  /** One IterSimplex2 call; `state` holds base (Uint8Array n+m), phase and iter. */
  iterSimplex2(n, m, c, columns, b, state) {
    return this.withArena((arena) => {
      const base = arena.u8(state.base); const phase = arena.u8([state.phase]);
      const tableau = arena.f64(m * (n + m)); const z = arena.f64(1);
      const iter = arena.i32([state.iter || 0]); const reduced = arena.f64(n + m);
      const code = this.mod._IterSimplex2(arena.i32([n]).ptr, arena.i32([m]).ptr,
        arena.f64(c).ptr, base.ptr, arena.f64(columns).ptr, arena.f64(b).ptr, phase.ptr,
        tableau.ptr, z.ptr, iter.ptr, reduced.ptr);
      state.base = arena.read(base);
      state.phase = arena.read(phase)[0];
      state.iter = arena.read(iter)[0];
      return { code, tableau: arena.read(tableau), z: arena.read(z)[0],
        reduced: arena.read(reduced) };
    });
  }

  // ---- sequencing --------------------------------------------------------------

  /** CoCr: critical-ratio sequence, jobs from 0. */
  criticalRatio(due, proc) {
    return this.withArena((arena) => {
      const seq = arena.i32(due.length);
      this.mod._CoCr(arena.i32([due.length]).ptr, arena.f64(due).ptr, arena.f64(proc).ptr,
        seq.ptr);
      return arena.read(seq);
    });
  }

  /** CoSoHo: weighted-tardiness dispatch, jobs from 0. */
  weightedDispatch(proc, due, weight) {
    return this.withArena((arena) => {
      const n = proc.length;
      const seq = arena.i32(Array.from({ length: n }, (_, k) => k));
      this.mod._CoSoHo(arena.i32([n]).ptr, arena.f64(proc).ptr, arena.f64(due).ptr,
        arena.f64(weight).ptr, seq.ptr);
      return arena.read(seq);
    });
  }

  /** atrad: jobs from 0 in and out here (the export counts from 1). */
  atrad(due, proc, weight) {
    return this.withArena((arena) => {
      const n = due.length;
      const one = (v) => arena.f64([0, ...v]);
      const seq = arena.i32(n + 1);
      const ok = this.mod._atrad(arena.i32([n]).ptr, one(due).ptr, one(proc).ptr,
        one(weight).ptr, seq.ptr);
      return { ok: ok !== 0, sequence: Array.from(arena.read(seq).slice(1), (j) => j - 1) };
    });
  }

  /** EstSec: the statistics of a sequence (jobs from 0). */
  statistics(due, proc, order) {
    return this.withArena((arena) => {
      const n = due.length;
      const times = new Float64Array(3 * n);
      times.set(due, 0);
      times.set(proc, 2 * n);
      const out = arena.f64(3 * n + 7);
      const ok = this.mod._EstSec(arena.i32([n, ...order]).ptr, arena.f64(times).ptr, out.ptr);
      const o = arena.read(out);
      const names = ['meanLateness', 'meanTardiness', 'maxTardiness', 'meanCompletion',
        'totalTardiness', 'totalLateness', 'maxLateness'];
      const result = { ok: ok !== 0, lateness: o.slice(0, n), tardiness: o.slice(n, 2 * n),
        completion: o.slice(2 * n, 3 * n) };
      names.forEach((name, k) => { result[name] = o[3 * n + k]; });
      return result;
    });
  }
}
