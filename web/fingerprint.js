// The library's cross-platform fingerprints computed in the page: the same
// inputs, export calls and FNV-1a hashes over the outputs' bytes as the C
// program tests/crossplatform/fingerprint.c, so that the lines equal
// tests/crossplatform/fingerprints.txt when the WebAssembly build gives the
// native bits. WebAssembly is little-endian like x86-64, so the bytes hashed
// are the same bytes.

const FNV_OFFSET = 0xcbf29ce484222325n;
const FNV_PRIME = 0x100000001b3n;
const MASK = (1n << 64n) - 1n;

class Hash {
  constructor() { this.value = FNV_OFFSET; }

  bytes(array) {
    const b = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
    let h = this.value;
    for (let i = 0; i < b.length; ++i) {
      h ^= BigInt(b[i]);
      h = (h * FNV_PRIME) & MASK;
    }
    this.value = h;
    return this;
  }

  i32(...values) { return this.bytes(Int32Array.from(values)); }
  u8(...values) { return this.bytes(Uint8Array.from(values)); }
  f64(...values) { return this.bytes(Float64Array.from(values)); }
  hex() { return this.value.toString(16).padStart(16, '0'); }
}

function line(name, hash, what, a, b) {
  let text = `${name.padEnd(14)} ${hash.hex()}`;
  if (what) text += `  ${what} ${a} ${b}`;
  return text;
}

/** The fingerprint lines, in the C program's order and format. */
export function fingerprints(lib) {
  const mod = lib.mod;
  const lines = [];
  const draw = (limit) => Math.trunc(mod._RanMT() * limit);

  // Random numbers.
  mod._IniciaMT();
  let h = new Hash();
  for (let k = 0; k < 10000; ++k) h.f64(mod._RanMT());
  lines.push(line('RanMT', h));
  h = new Hash();
  lines.push(line('UnifMT', h.bytes(lib.uniform(-3.0, 7.5, 2000))));
  h = new Hash();
  for (const mode of [0.0, 0.3, 1.0, 1.7]) h.bytes(lib.triangular(-3.0, 7.5, mode, 1000));
  lines.push(line('TriaMT', h));

  // Graphs: 200 nodes of 12 arcs each.
  const NODES = 200; const PER = 12; const ARCS = NODES * PER;
  const first = Int32Array.from({ length: NODES + 1 }, (_, i) => i * PER);
  const head = new Int32Array(ARCS); const value = new Int32Array(ARCS);
  for (let j = 0; j < ARCS; ++j) {
    head[j] = draw(NODES);
    value[j] = draw(100);
  }
  for (const [name, run] of [['Dijkstra', 'shortestPaths'], ['Prim', 'spanningTree']]) {
    const r = lib[run](NODES, first, head, value, 0);
    h = new Hash().u8(r.ok ? 1 : 0).i32(r.count).bytes(r.permanent).bytes(r.label).bytes(r.pred);
    lines.push(line(name, h, 'result, nodes finished:', r.ok ? 1 : 0, r.count));
  }
  const flow = lib.maxFlow(NODES, first, head, value, 0, NODES - 1);
  h = new Hash().i32(flow.value).bytes(flow.flow);
  lines.push(line('FordFulkerson', h, 'flow value, arcs:', flow.value, ARCS));

  // A linear system of order 120.
  const ORDER = 120;
  const A = Float64Array.from({ length: ORDER * ORDER }, () => mod._RanMT() - 0.5);
  const b = Float64Array.from({ length: ORDER }, () => mod._RanMT() * 10.0);
  const sol = lib.solve(ORDER, A, b);
  h = new Hash().f64(sol.det).bytes(sol.x);
  const finite = Number.isFinite(sol.det) ? 1 : 0;
  lines.push(line('LESolve', h, 'order, finite determinant:', ORDER, finite));

  // A dense LP: 15 rows, 30 random columns and a slack per row, b > 0.
  const ROWS = 15; const COLS = 30; const STRUCT = COLS + ROWS; const VARS = STRUCT + ROWS;
  const cost = new Float64Array(STRUCT);
  for (let j = 0; j < STRUCT; ++j) cost[j] = j < COLS ? draw(20) - 4.0 : 0.0;
  const rows = [];
  const rhs = new Float64Array(ROWS);
  for (let i = 0; i < ROWS; ++i) {
    const row = new Float64Array(STRUCT);
    for (let j = 0; j < STRUCT; ++j) {
      if (j < COLS) row[j] = draw(3) === 0 ? 0.0 : mod._RanMT() * 9.0;
      else row[j] = j - COLS === i ? 1.0 : 0.0;
    }
    rows.push(row);
    rhs[i] = 1.0 + draw(50);
  }
  const columnsOf = (artificial) => {
    const cols = new Float64Array(ROWS * VARS);
    for (let j = 0; j < VARS; ++j) {
      for (let i = 0; i < ROWS; ++i) {
        cols[j * ROWS + i] = j < STRUCT ? rows[i][j] : (j - STRUCT === i ? artificial : 0.0);
      }
    }
    return cols;
  };
  lines.push(simplexLine(lib, cost, columnsOf(0.0), rhs, STRUCT, ROWS, VARS));

  const c = Float64Array.from({ length: VARS }, (_, j) => (j < STRUCT ? 0.0 : -1.0));
  const state = { base: Uint8Array.from({ length: VARS }, (_, j) => (j >= STRUCT ? 1 : 0)),
    phase: 0, iter: 0 };
  const columns = columnsOf(1.0);
  h = new Hash();
  let code = 5; let calls;
  for (calls = 0; calls < 1000; ++calls) {
    const out = lib.iterSimplex2(STRUCT, ROWS, c, columns, rhs, state);
    code = out.code;
    h.i32(code).u8(state.phase).i32(state.iter).f64(out.z).bytes(state.base)
      .bytes(out.tableau).bytes(out.reduced);
    if (code === 3) {
      for (let j = 0; j < VARS; ++j) c[j] = j < STRUCT ? cost[j] : 0.0;
    } else if (code !== 5) {
      break;
    }
  }
  lines.push(line('IterSimplex2', h, 'last code, calls:', code, calls + 1));

  lines.push(...sequencingLines(lib, draw));
  return lines;
}

function simplexLine(lib, cost, columns, rhs, n, m, vars) {
  const mod = lib.mod;
  return lib.withArena((arena) => {
    const c = arena.f64(vars); arena.view(c).set(cost);
    const base = arena.u8(vars + 1); const A = arena.f64(columns);
    const tableau = arena.f64(m * vars); const reduced = arena.f64(vars);
    const solb = arena.f64(m + 1); const iter = arena.i32(1);
    const status = mod._Simplex(arena.i32([n]).ptr, arena.i32([m]).ptr, c.ptr, base.ptr, A.ptr,
      arena.f64(rhs).ptr, tableau.ptr, reduced.ptr, solb.ptr, iter.ptr);
    const it = arena.read(iter)[0];
    const h = new Hash().i32(status).i32(it).bytes(arena.read(c)).bytes(arena.read(base))
      .bytes(arena.read(A)).bytes(arena.read(tableau)).bytes(arena.read(reduced))
      .bytes(arena.read(solb));
    return line('Simplex', h, 'status, iterations:', status, it);
  });
}

function sequencingLines(lib, draw) {
  const mod = lib.mod;
  const JOBS = 60; const VALUES = 5000;
  const lines = [];
  const values = Float64Array.from({ length: VALUES }, () => draw(400) / 4.0);
  const companion = Int32Array.from({ length: VALUES }, (_, k) => k);
  lib.withArena((arena) => {
    const v = arena.f64(values); const comp = arena.i32(companion);
    mod._sortdll(v.ptr, arena.i32([0]).ptr, arena.i32([VALUES - 1]).ptr, comp.ptr);
    lines.push(line('sortdll', new Hash().bytes(arena.read(v)).bytes(arena.read(comp))));
  });
  const proc = new Float64Array(JOBS + 1); const due = new Float64Array(JOBS + 1);
  const weight = new Float64Array(JOBS + 1);
  for (let k = 0; k <= JOBS; ++k) {
    proc[k] = 1.0 + draw(10);
    due[k] = draw(200);
    weight[k] = 1.0 + draw(5);
  }
  // The C program passes the arrays of JOBS + 1 with n = JOBS: the same here.
  const sequence = lib.withArena((arena) => {
    const seq = arena.i32(JOBS + 1);
    mod._CoCr(arena.i32([JOBS]).ptr, arena.f64(due).ptr, arena.f64(proc).ptr, seq.ptr);
    return arena.read(seq);
  });
  lines.push(line('CoCr', new Hash().bytes(sequence.subarray(0, JOBS))));

  const times = new Float64Array(3 * JOBS);
  for (let k = 0; k < JOBS; ++k) {
    times[k] = due[k];
    times[2 * JOBS + k] = proc[k];
  }
  lib.withArena((arena) => {
    const out = arena.f64(3 * JOBS + 7);
    const ok = mod._EstSec(arena.i32([JOBS, ...sequence.subarray(0, JOBS)]).ptr,
      arena.f64(times).ptr, out.ptr);
    lines.push(line('EstSec', new Hash().u8(ok).bytes(arena.read(out)), 'result, jobs:', ok, JOBS));
  });

  const dispatched = lib.withArena((arena) => {
    const seq = arena.i32(Int32Array.from({ length: JOBS + 1 }, (_, k) => (k < JOBS ? k : sequence[JOBS])));
    mod._CoSoHo(arena.i32([JOBS]).ptr, arena.f64(proc).ptr, arena.f64(due).ptr,
      arena.f64(weight).ptr, seq.ptr);
    return arena.read(seq);
  });
  lines.push(line('CoSoHo', new Hash().bytes(dispatched.subarray(0, JOBS))));

  lib.withArena((arena) => {
    const small = 50;
    const start = dispatched.slice();
    start[0] = -7;
    const seq = arena.i32(start);
    const ok = mod._atrad(arena.i32([small]).ptr, arena.f64(due).ptr, arena.f64(proc).ptr,
      arena.f64(weight).ptr, seq.ptr);
    const out = arena.read(seq);
    lines.push(line('atrad', new Hash().u8(ok).bytes(out.subarray(0, small + 1)),
      'result, jobs:', ok, small));
  });
  return lines;
}
