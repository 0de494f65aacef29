// The simplex method step by step, as orvane.teaching does it in Python: the
// same teaching form, the same starting basis, the same labels and row order,
// so that both show the same numbers. Every tableau, reduced cost, objective
// value and basic value comes from an IterSimplex2 call; this file only does
// the bookkeeping and turns the exports' maximisation into the problem as the
// user stated it. Variables are non-negative.

export const PHASE_ONE = 'phase one';
export const PHASE_TWO = 'phase two';

const ITER = { optimal: 0, singular: 1, infeasible: 2, phaseOneDone: 3, unbounded: 4, pivoted: 5 };

/**
 * The steps of a two-phase solve of
 *   min (or max) c.x  with  A_ub x <= b_ub,  A_eq x = b_eq,  x >= 0.
 * Rows are taken in that order: the inequalities, then the equalities.
 */
export function simplexSteps(lib, problem, maxiter = 1000) {
  const { c, A_ub = [], b_ub = [], A_eq = [], b_eq = [], maximize = false } = problem;
  const count = c.length;
  const names = problem.names || c.map((_, j) => `x${j + 1}`);
  const rowsUb = A_ub.length;
  const m = rowsUb + A_eq.length;
  const n = count + rowsUb; // structural columns: the variables, then one slack per inequality
  // Rows with a negative right-hand side are negated: their slack becomes a surplus.
  const A = [];
  const b = new Float64Array(m);
  [...A_ub, ...A_eq].forEach((row, i) => {
    const full = new Float64Array(n);
    row.forEach((v, j) => { full[j] = v; });
    if (i < rowsUb) full[count + i] = 1;
    const rhs = i < rowsUb ? b_ub[i] : b_eq[i - rowsUb];
    const flip = rhs < 0 ? -1 : 1;
    for (let j = 0; j < n; ++j) full[j] = full[j] * flip;
    b[i] = rhs * flip;
    A.push(full);
  });
  const labels = [...names];
  for (let i = 0; i < rowsUb; ++i) labels.push((A[i][count + i] > 0 ? 's' : 'e') + (i + 1));
  for (let i = 0; i < m; ++i) labels.push(`a${i + 1}`);
  // The slack basis where the slack is positive, an artificial variable elsewhere.
  const needsArtificial = Array.from({ length: m }, (_, i) => !(i < rowsUb && A[i][count + i] > 0));
  const base = new Uint8Array(n + m);
  const rowOf = new Map(); // basic variable -> tableau row (its constraint's row)
  for (let i = 0; i < m; ++i) {
    const v = needsArtificial[i] ? n + i : count + i;
    base[v] = 1;
    rowOf.set(v, i);
  }
  // Columns in the exports' layout: column j is the run at j*m; artificial unit columns.
  const columns = new Float64Array(m * (n + m));
  for (let j = 0; j < n; ++j) for (let i = 0; i < m; ++i) columns[j * m + i] = A[i][j];
  for (let i = 0; i < m; ++i) columns[(n + i) * m + i] = 1;
  const phaseOneCost = new Float64Array(n + m);
  needsArtificial.forEach((need, i) => { if (need) phaseOneCost[n + i] = -1; });
  const phaseTwoCost = new Float64Array(n + m);
  for (let j = 0; j < count; ++j) phaseTwoCost[j] = maximize ? c[j] : -c[j];
  const flips = Array.from(b, (_, i) => ((i < rowsUb ? b_ub[i] : b_eq[i - rowsUb]) < 0 ? -1 : 1));
  const form = { count, m, n, labels, needsArtificial, maximize, names, c, flips };

  const steps = [];
  let phase = needsArtificial.some(Boolean) ? PHASE_ONE : PHASE_TWO;
  let state = { base, phase: 0, iter: 0 };
  for (let call = 1; call <= maxiter; ++call) {
    const before = state.base.slice();
    const values = basicValues(lib, form, columns, b, before);
    state = { base: before.slice(), phase: phase === PHASE_TWO ? 1 : 0, iter: 0 };
    const cost = phase === PHASE_ONE ? phaseOneCost : phaseTwoCost;
    const out = lib.iterSimplex2(n, m, cost, columns, b, state);
    let code = out.code;
    if (code === 6 || code === 7) throw new Error(`IterSimplex2 refused the problem (code ${code})`);
    if (code === ITER.singular || values === null) {
      steps.push(emptyStep(form, call, phase, before, rowOf));
      break;
    }
    let entering = null; let leaving = null; let action;
    if (code === ITER.pivoted) {
      [entering, leaving] = changed(before, state.base);
      action = 'pivot';
    } else if (code === ITER.unbounded) {
      [entering] = changed(before, state.base);
      action = 'unbounded';
    } else if (code === ITER.phaseOneDone) {
      action = 'end of phase one';
    } else if (code === ITER.optimal) {
      action = 'optimal';
    } else { // phase one is over with an artificial variable basic
      action = 'infeasible';
      const stuck = basicOf(before).filter((v) => v >= n);
      if (stuck.every((v) => values[position(before, v)] === 0)) {
        const out2 = driveOut(out.tableau, before, stuck, n, m);
        if (out2) {
          [entering, leaving] = out2;
          state.base = before.slice();
          state.base[leaving] = 0;
          state.base[entering] = 1;
          action = 'artificial driven out';
          code = -1;
        } else {
          action = 'end of phase one';
        }
      }
    }
    steps.push(makeStep(form, { call, phase, action, code, before, out, values, entering,
      leaving, rowOf }));
    if (action === 'pivot' || action === 'artificial driven out') {
      rowOf.set(entering, rowOf.get(leaving));
      rowOf.delete(leaving);
      continue;
    }
    if (action === 'end of phase one') {
      phase = PHASE_TWO;
      state.base = before.slice();
      continue;
    }
    break;
  }
  return steps;
}

/** B^-1 b from the library: a call that cannot pivot (zero costs, phase two) with b in
 *  place of the last nonbasic column; null for a singular basis. */
function basicValues(lib, form, columns, b, base) {
  const { n, m } = form;
  let spare = -1;
  for (let j = n + m - 1; j >= 0; --j) if (!base[j]) { spare = j; break; }
  const withB = columns.slice();
  withB.set(b, spare * m);
  const state = { base: base.slice(), phase: 1, iter: 0 };
  const out = lib.iterSimplex2(n, m, new Float64Array(n + m), withB, b, state);
  if (out.code !== ITER.optimal) return null;
  return out.tableau.slice(spare * m, spare * m + m);
}

function basicOf(base) {
  const list = [];
  base.forEach((flag, j) => { if (flag) list.push(j); });
  return list;
}

/** The library's basis position of a basic variable: basic ones with a lower index. */
function position(base, variable) {
  let p = 0;
  for (let j = 0; j < variable; ++j) if (base[j]) ++p;
  return p;
}

function changed(before, after) {
  let entering = null; let leaving = null;
  for (let j = 0; j < before.length; ++j) {
    if (after[j] && !before[j] && entering === null) entering = j;
    if (!after[j] && before[j] && leaving === null) leaving = j;
  }
  return [entering, leaving];
}

function driveOut(tableau, before, stuck, n, m) {
  for (const variable of stuck) {
    const p = position(before, variable);
    for (let j = 0; j < n; ++j) {
      if (!before[j] && tableau[j * m + p] !== 0) return [j, variable];
    }
  }
  return null;
}

function shownColumns(form, phase, before) {
  const shown = [];
  for (let k = 0; k < form.n + form.m; ++k) {
    if (k < form.n || (form.needsArtificial[k - form.n] && (phase === PHASE_ONE || before[k]))) {
      shown.push(k);
    }
  }
  return shown;
}

function orderByRow(before, rowOf) {
  return basicOf(before).sort((u, v) => rowOf.get(u) - rowOf.get(v));
}

function statement(form, one) {
  if (one) {
    const used = form.needsArtificial.map((need, i) => (need ? `a${i + 1}` : null))
      .filter(Boolean);
    return `min w = ${used.join(' + ')}`;
  }
  const terms = [];
  form.c.forEach((v, j) => {
    if (v === 0) return;
    const size = Math.abs(v);
    terms.push([v < 0 ? '-' : '+', size === 1 ? form.names[j] : `${formatNumber(size)} ${form.names[j]}`]);
  });
  let body = '0';
  if (terms.length) {
    body = (terms[0][0] === '-' ? '- ' : '') + terms[0][1]
      + terms.slice(1).map(([s, t]) => ` ${s} ${t}`).join('');
  }
  return `${form.maximize ? 'max' : 'min'} z = ${body}`;
}

function emptyStep(form, call, phase, before, rowOf) {
  const one = phase === PHASE_ONE;
  const order = orderByRow(before, rowOf);
  return {
    call, phase, action: 'singular basis', code: ITER.singular,
    variables: shownColumns(form, phase, before).map((k) => form.labels[k]),
    basis_before: order.map((v) => form.labels[v]),
    sense: one || !form.maximize ? 'min' : 'max', objective_name: one ? 'w' : 'z',
    tableau: null, rhs: null, objective_row: null, objective: null, entering: null,
    leaving: null, pivot_row: null, pivot_column: null, pivot: null, ratios: null,
    basis_after: order.map((v) => form.labels[v]), x: null, statement: statement(form, one),
    shadow_prices: null,
  };
}

function makeStep(form, s) {
  const { n, m } = form;
  const one = s.phase === PHASE_ONE;
  const order = orderByRow(s.before, s.rowOf);
  const shown = shownColumns(form, s.phase, s.before);
  const positions = order.map((v) => position(s.before, v));
  const tableau = positions.map((p) => shown.map((k) => s.out.tableau[k * m + p] + 0.0));
  const rhs = positions.map((p) => s.values[p] + 0.0);
  const sense = one || !form.maximize ? 'min' : 'max';
  const flip = sense === 'min' ? 1 : -1;
  const objectiveRow = shown.map((k) => flip * s.out.reduced[k] + 0.0);
  const objective = one ? -s.out.z + 0.0 : (form.maximize ? 1 : -1) * s.out.z + 0.0;
  const ratios = new Array(m).fill(null);
  let pivotRow = null; let pivotColumn = null; let pivot = null;
  if (s.entering !== null) {
    pivotColumn = shown.indexOf(s.entering);
    for (let i = 0; i < m; ++i) {
      const a = tableau[i][pivotColumn];
      if (a > 0) ratios[i] = rhs[i] / a;
    }
    if (s.leaving !== null) {
      pivotRow = s.rowOf.get(s.leaving);
      pivot = tableau[pivotRow][pivotColumn];
      if (s.code === -1) ratios.fill(null);
    }
  }
  const moved = s.action === 'pivot' || s.action === 'artificial driven out';
  let after = order;
  if (moved) {
    after = order.map((v) => (v === s.leaving ? s.entering : v));
  }
  const x = new Array(form.count).fill(0);
  basicOf(s.before).forEach((v, p) => { if (v < form.count) x[v] = s.values[p]; });
  return {
    call: s.call, phase: s.phase, action: s.action, code: s.code,
    variables: shown.map((k) => form.labels[k]), basis_before: order.map((v) => form.labels[v]),
    sense, objective_name: one ? 'w' : 'z', tableau, rhs, objective_row: objectiveRow,
    objective, entering: s.entering === null ? null : form.labels[s.entering],
    leaving: s.leaving === null ? null : form.labels[s.leaving], pivot_row: pivotRow,
    pivot_column: pivotColumn, pivot, ratios, basis_after: after.map((v) => form.labels[v]), x,
    statement: statement(form, one),
    shadow_prices: s.action === 'optimal' ? shadowPrices(form, s.out.reduced) : null,
  };
}

/** dz/db of each row from the optimal tableau: the artificial column of row i is the
 *  unit column e_i at cost 0, so the library's reduced cost of it is minus the row's
 *  dual in the exports' maximisation. */
function shadowPrices(form, reduced) {
  return form.flips.map((flip, i) => {
    const dual = -reduced[form.n + i] * flip;
    return (form.maximize ? dual : -dual) + 0.0;
  });
}

/** A tableau entry as a teacher writes it: integers without a point, else six digits. */
export function formatNumber(value) {
  if (value === null || value === undefined || Number.isNaN(value)) return '';
  const v = value + 0.0;
  if (Number.isInteger(v) && Math.abs(v) < 1e15) return String(v);
  return Number(v.toPrecision(6)).toString();
}

/** What the step decides, in a sentence. */
export function decision(step) {
  const name = step.objective_name;
  if (step.action === 'pivot' || step.action === 'unbounded') {
    const which = step.sense === 'max' ? 'most negative' : 'most positive';
    const value = step.objective_row[step.pivot_column];
    const text = `${step.entering} enters (${name}_j - c_j = ${formatNumber(value)}, the ${which}); `;
    if (step.action === 'unbounded') {
      return `${text}no entry of its column is positive: the problem is unbounded.`;
    }
    return `${text}${step.leaving} leaves (smallest ratio ${formatNumber(step.ratios[step.pivot_row])}); pivot ${formatNumber(step.pivot)}.`;
  }
  if (step.action === 'artificial driven out') {
    return `w = 0 with ${step.leaving} basic at zero: ${step.entering} replaces it (pivot ${formatNumber(step.pivot)}, any nonzero entry will do).`;
  }
  if (step.action === 'end of phase one') {
    return 'No entry of row w can improve it and w = 0: phase one ends, phase two starts from this basis with the problem\'s objective.';
  }
  if (step.action === 'optimal') {
    let text = `No entry of row z can improve it: optimal, z = ${formatNumber(step.objective)} at x = (${step.x.map(formatNumber).join(', ')}).`;
    if (step.shadow_prices && step.shadow_prices.length) {
      text += ` Shadow prices dz/db of the rows: ${step.shadow_prices.map((v, i) => `y${i + 1} = ${formatNumber(v)}`).join(', ')}.`;
    }
    return text;
  }
  if (step.action === 'infeasible') {
    return `Phase one cannot lower w = ${formatNumber(step.objective)} below zero: the problem is infeasible.`;
  }
  if (step.action === 'singular basis') return 'The basis matrix is singular: the exact steps stop here.';
  return step.action;
}

/**
 * A small LP as typed on the page, one statement a line:
 *   max 3x1 + 5x2          (or min ...)
 *   x1 <= 4
 *   3x1 + 2x2 >= 18        (<=, >= or =; every variable >= 0)
 * Returns the arguments of simplexSteps, or throws an Error naming the line.
 */
export function parseProblem(text) {
  const lines = text.split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean);
  if (!lines.length) throw new Error('type an objective: max 3x1 + 5x2');
  const head = /^(max|min)(?:imi[sz]e)?\s*(?:z\s*=)?\s*(.*)$/i.exec(lines[0]);
  if (!head) throw new Error(`line 1: start with "max" or "min", not "${lines[0]}"`);
  const names = [];
  const index = (name) => {
    if (!names.includes(name)) names.push(name);
    return names.indexOf(name);
  };
  const parseExpression = (expr, where) => {
    const terms = new Map();
    const compact = expr.replace(/\s+/g, '');
    if (!compact) throw new Error(`${where}: empty expression`);
    const re = /([+-]?)(\d*\.?\d*(?:e[+-]?\d+)?)\*?([A-Za-z_][A-Za-z_0-9]*)/gy;
    let at = 0;
    while (at < compact.length) {
      re.lastIndex = at;
      const t = re.exec(compact);
      if (!t) throw new Error(`${where}: cannot read "${compact.slice(at)}"`);
      const size = t[2] === '' ? 1 : Number(t[2]);
      if (!Number.isFinite(size)) throw new Error(`${where}: bad number "${t[2]}"`);
      const j = index(t[3]);
      terms.set(j, (terms.get(j) || 0) + (t[1] === '-' ? -size : size));
      at = re.lastIndex;
    }
    return terms;
  };
  const objective = parseExpression(head[2], 'line 1');
  const rows = [];
  lines.slice(1).forEach((line, k) => {
    const where = `line ${k + 2}`;
    const r = /^(.*?)(<=|>=|=<|=>|=)(.*)$/.exec(line);
    if (!r) throw new Error(`${where}: a constraint needs <=, >= or =`);
    const rhs = Number(r[3].trim());
    if (!Number.isFinite(rhs)) throw new Error(`${where}: the right-hand side must be a number`);
    const sense = { '=<': '<=', '=>': '>=' }[r[2]] || r[2];
    rows.push({ terms: parseExpression(r[1], where), sense, rhs });
  });
  const dense = (terms) => names.map((_, j) => terms.get(j) || 0);
  const problem = { c: dense(objective), maximize: head[1].toLowerCase() === 'max', names,
    A_ub: [], b_ub: [], A_eq: [], b_eq: [] };
  for (const row of rows) {
    const a = dense(row.terms);
    if (row.sense === '=') {
      problem.A_eq.push(a); problem.b_eq.push(row.rhs);
    } else if (row.sense === '<=') {
      problem.A_ub.push(a); problem.b_ub.push(row.rhs);
    } else { // a >= row as the library's form takes it: -a x <= -b
      problem.A_ub.push(a.map((v) => -v)); problem.b_ub.push(-row.rhs);
    }
  }
  return problem;
}
