// The page: four views over the library's WebAssembly exports. Everything
// computed here is an export call; this file draws and tabulates.
import { LIMITS, loadOrvane } from './orvane.js';
import { decision, formatNumber, parseProblem, simplexSteps } from './teaching.js';
import { fingerprints } from './fingerprint.js';

const $ = (id) => document.getElementById(id);
const SVG = 'http://www.w3.org/2000/svg';

const EXAMPLES = {
  wyndor: 'max 3x1 + 5x2\nx1 <= 4\n2x2 <= 12\n3x1 + 2x2 <= 18',
  'two-phase': 'min 4x1 + x2\n4x1 + 3x2 >= 6\nx1 + 2x2 <= 4\n3x1 + x2 = 3',
};

function svgElement(name, attributes = {}, text = null) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== null) e.textContent = text;
  return e;
}

function escapeHtml(text) {
  return String(text).replace(/[&<>"]/g, (ch) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[ch]));
}

function table(head, rows) {
  return `<table class="data"><thead><tr>${head.map((h) => `<th>${escapeHtml(h)}</th>`).join('')}</tr></thead><tbody>${
    rows.map((r) => `<tr>${r.map((v) => `<td>${escapeHtml(v)}</td>`).join('')}</tr>`).join('')}</tbody></table>`;
}

// ---- LP step by step ------------------------------------------------------------

function renderStep(step) {
  const div = document.createElement('div');
  div.className = 'step';
  let html = `<h3>Step ${step.call}, <span class="phase">${step.phase}</span>: ${escapeHtml(step.statement)}</h3>`;
  if (step.tableau) {
    html += `<div>Tableau before the step (basis ${step.basis_before.join(', ')}):</div>`;
    html += '<table class="tableau"><thead><tr><th>basic</th>';
    html += step.variables.map((v) => `<th>${escapeHtml(v)}</th>`).join('');
    html += '<th class="rhs">RHS</th><th>ratio</th></tr></thead><tbody>';
    step.tableau.forEach((row, i) => {
      html += `<tr><th>${escapeHtml(step.basis_before[i])}</th>`;
      row.forEach((v, j) => {
        let cls = '';
        if (i === step.pivot_row && j === step.pivot_column) cls = 'pivot';
        else if (i === step.pivot_row || j === step.pivot_column) cls = 'line';
        html += `<td class="${cls}">${formatNumber(v)}</td>`;
      });
      const best = i === step.pivot_row && step.code !== -1 ? ' best' : '';
      html += `<td class="rhs">${formatNumber(step.rhs[i])}</td><td class="ratio${best}">${formatNumber(step.ratios[i])}</td></tr>`;
    });
    html += `<tr class="objective"><th>${step.objective_name}</th>`;
    html += step.objective_row.map((v, j) => `<td class="${j === step.pivot_column ? 'line' : ''}">${formatNumber(v)}</td>`).join('');
    html += `<td class="rhs">${formatNumber(step.objective)}</td><td></td></tr></tbody></table>`;
  }
  html += `<p class="decision">${escapeHtml(decision(step))}</p>`;
  if (step.basis_after.join() !== step.basis_before.join()) {
    html += `<p class="decision">Basis after the step: ${step.basis_after.join(', ')}.</p>`;
  }
  div.innerHTML = html;
  return div;
}

function showSteps(lib) {
  $('lp-error').textContent = '';
  const out = $('lp-steps');
  out.textContent = '';
  try {
    const steps = simplexSteps(lib, parseProblem($('lp-text').value), 200);
    window.orvaneSteps = steps; // for the browser test
    for (const step of steps) out.appendChild(renderStep(step));
  } catch (error) {
    $('lp-error').textContent = error.message;
  }
}

// ---- graphs -----------------------------------------------------------------------

function readArcs() {
  const arcs = [];
  $('graph-text').value.split('\n').forEach((line, k) => {
    const text = line.replace(/#.*/, '').trim();
    if (!text) return;
    const parts = text.split(/[\s,]+/).map(Number);
    if (parts.length !== 3 || !parts.every(Number.isInteger)) {
      throw new Error(`line ${k + 1}: write "from to weight" as three whole numbers`);
    }
    if (parts[0] < 1 || parts[1] < 1) throw new Error(`line ${k + 1}: nodes count from 1`);
    if (parts[2] < 0) throw new Error(`line ${k + 1}: weights must not be negative`);
    arcs.push({ tail: parts[0] - 1, head: parts[1] - 1, weight: parts[2] });
  });
  if (!arcs.length) throw new Error('give at least one arc');
  const n = Math.max(...arcs.map((a) => Math.max(a.tail, a.head))) + 1;
  if (n > LIMITS.GRAPH_MAX_NODES) {
    throw new Error(`the library takes at most ${LIMITS.GRAPH_MAX_NODES} nodes`);
  }
  return { n, arcs };
}

/** Forward-star arrays: the arcs leaving node i are first[i] .. first[i+1]-1. */
function forwardStar(n, arcs) {
  const order = arcs.map((_, k) => k).sort((a, b) => arcs[a].tail - arcs[b].tail || a - b);
  const first = new Int32Array(n + 1);
  for (const a of arcs) first[a.tail + 1] += 1;
  for (let i = 0; i < n; ++i) first[i + 1] += first[i];
  return { first, order, head: Int32Array.from(order, (k) => arcs[k].head),
    weight: Int32Array.from(order, (k) => arcs[k].weight) };
}

function layout(n) {
  return Array.from({ length: n }, (_, i) => {
    const angle = -Math.PI / 2 + (2 * Math.PI * i) / n;
    return [210 + 160 * Math.cos(angle), 210 + 160 * Math.sin(angle)];
  });
}

function drawGraph(n, arcs, highlight, labels, directed) {
  const svg = $('graph-svg');
  svg.textContent = '';
  const defs = svgElement('defs');
  for (const [id, color] of [['arrow', '#999'], ['arrow-hot', '#c2410c']]) {
    const marker = svgElement('marker', { id, viewBox: '0 0 10 10', refX: 22, refY: 5,
      markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' });
    marker.appendChild(svgElement('path', { d: 'M0,0 L10,5 L0,10 z', fill: color }));
    defs.appendChild(marker);
  }
  svg.appendChild(defs);
  const at = layout(n);
  arcs.forEach((a, k) => {
    const hot = highlight.has(k);
    const [x1, y1] = at[a.tail]; const [x2, y2] = at[a.head];
    const line = svgElement('line', { x1, y1, x2, y2, stroke: hot ? '#c2410c' : '#bbb',
      'stroke-width': hot ? 3.5 : 1.2 });
    if (directed) line.setAttribute('marker-end', `url(#${hot ? 'arrow-hot' : 'arrow'})`);
    svg.appendChild(line);
    const text = labels.get(k);
    if (text !== undefined) {
      const mx = (x1 + x2) / 2; const my = (y1 + y2) / 2;
      svg.appendChild(svgElement('rect', { x: mx - 4 - 3.5 * text.length, y: my - 9,
        width: 8 + 7 * text.length, height: 16, fill: '#fff', opacity: 0.85 }));
      svg.appendChild(svgElement('text', { x: mx, y: my + 4, 'text-anchor': 'middle',
        'font-size': 12, fill: hot ? '#c2410c' : '#666' }, text));
    }
  });
  at.forEach(([x, y], i) => {
    svg.appendChild(svgElement('circle', { cx: x, cy: y, r: 15, fill: '#1f3b57' }));
    svg.appendChild(svgElement('text', { x, y: y + 5, 'text-anchor': 'middle', fill: '#fff',
      'font-size': 14, 'font-weight': 'bold' }, String(i + 1)));
  });
}

function runGraph(lib, kind) {
  $('graph-error').textContent = '';
  try {
    const { n, arcs } = readArcs();
    const source = Number($('graph-source').value) - 1;
    const sink = Number($('graph-sink').value) - 1;
    if (!(source >= 0 && source < n)) throw new Error(`the source must be a node from 1 to ${n}`);
    if (kind === 'mst') {
      // An undirected edge is two opposite arcs for Prim.
      const both = arcs.flatMap((a) => [a, { tail: a.head, head: a.tail, weight: a.weight }]);
      const fs = forwardStar(n, both);
      const r = lib.spanningTree(n, fs.first, fs.head, fs.weight, source);
      if (!r.ok) throw new Error('Prim refused the graph');
      const hot = new Set(); const labels = new Map();
      arcs.forEach((a, k) => labels.set(k, String(a.weight)));
      let total = 0;
      for (let v = 0; v < n; ++v) {
        if (v === source || r.pred[v] < 0) continue;
        total += r.label[v];
        const k = arcs.findIndex((a) => ((a.tail === r.pred[v] && a.head === v)
          || (a.head === r.pred[v] && a.tail === v)) && a.weight === r.label[v]);
        if (k >= 0) hot.add(k);
      }
      drawGraph(n, arcs, hot, labels, false);
      $('graph-caption').textContent = `Spanning tree from node ${source + 1}: weight ${total}, ${r.count} of ${n} nodes reached (edges as undirected).`;
      $('graph-table').innerHTML = table(['node', 'parent', 'edge weight'],
        Array.from({ length: n }, (_, v) => [v + 1, r.pred[v] < 0 ? '-' : r.pred[v] + 1,
          r.label[v] < 0 ? '-' : r.label[v]]));
      window.orvaneGraph = { kind, total, pred: Array.from(r.pred), label: Array.from(r.label) };
    } else if (kind === 'sp') {
      const fs = forwardStar(n, arcs);
      const r = lib.shortestPaths(n, fs.first, fs.head, fs.weight, source);
      if (!r.ok) throw new Error('Dijkstra refused the graph');
      const hot = new Set(); const labels = new Map();
      arcs.forEach((a, k) => labels.set(k, String(a.weight)));
      for (let v = 0; v < n; ++v) {
        if (v === source || r.pred[v] < 0) continue;
        const k = arcs.findIndex((a) => a.tail === r.pred[v] && a.head === v
          && r.label[a.tail] + a.weight === r.label[v]);
        if (k >= 0) hot.add(k);
      }
      drawGraph(n, arcs, hot, labels, true);
      $('graph-caption').textContent = `Shortest paths from node ${source + 1}: the tree of the paths is drawn.`;
      $('graph-table').innerHTML = table(['node', 'distance', 'previous node'],
        Array.from({ length: n }, (_, v) => [v + 1, r.label[v] < 0 ? 'unreached' : r.label[v],
          r.pred[v] < 0 ? '-' : r.pred[v] + 1]));
      window.orvaneGraph = { kind, pred: Array.from(r.pred), label: Array.from(r.label) };
    } else {
      if (!(sink >= 0 && sink < n) || sink === source) {
        throw new Error(`the sink must be a node from 1 to ${n}, other than the source`);
      }
      const fs = forwardStar(n, arcs);
      const r = lib.maxFlow(n, fs.first, fs.head, fs.weight, source, sink);
      if (r.value < 0) throw new Error(`FordFulkerson refused the graph (${r.value})`);
      const flowOf = new Array(arcs.length).fill(0);
      fs.order.forEach((k, position) => { flowOf[k] = r.flow[position]; });
      const hot = new Set(); const labels = new Map();
      arcs.forEach((a, k) => {
        labels.set(k, `${flowOf[k]}/${a.weight}`);
        if (flowOf[k] > 0) hot.add(k);
      });
      drawGraph(n, arcs, hot, labels, true);
      $('graph-caption').textContent = `Maximum flow from node ${source + 1} to node ${sink + 1}: ${r.value} (flow/capacity on each arc).`;
      $('graph-table').innerHTML = table(['arc', 'flow', 'capacity'],
        arcs.map((a, k) => [`${a.tail + 1} → ${a.head + 1}`, flowOf[k], a.weight]));
      window.orvaneGraph = { kind, value: r.value, flow: flowOf };
    }
  } catch (error) {
    $('graph-error').textContent = error.message;
  }
}

// ---- sequencing -------------------------------------------------------------------

function runJobs(lib) {
  $('jobs-error').textContent = '';
  try {
    const jobs = [];
    $('jobs-text').value.split('\n').forEach((line, k) => {
      const text = line.replace(/#.*/, '').trim();
      if (!text) return;
      const parts = text.split(/[\s,]+/).map(Number);
      if (parts.length !== 3 || !parts.every(Number.isFinite)) {
        throw new Error(`line ${k + 1}: write "processing time, due date, weight"`);
      }
      if (parts[0] <= 0 || parts[2] < 0) throw new Error(`line ${k + 1}: times must be positive, weights not negative`);
      jobs.push(parts);
    });
    if (!jobs.length) throw new Error('give at least one job');
    const proc = jobs.map((j) => j[0]); const due = jobs.map((j) => j[1]);
    const weight = jobs.map((j) => j[2]);
    const rule = $('jobs-rule').value;
    let order;
    if (rule === 'atrad') {
      if (jobs.length > LIMITS.ATRAD_MAX_JOBS) {
        throw new Error(`atrad takes at most ${LIMITS.ATRAD_MAX_JOBS} jobs`);
      }
      const r = lib.atrad(due, proc, weight);
      if (!r.ok) throw new Error('atrad refused the jobs');
      order = r.sequence;
    } else if (rule === 'dispatch') {
      order = Array.from(lib.weightedDispatch(proc, due, weight));
    } else {
      order = Array.from(lib.criticalRatio(due, proc));
    }
    if (jobs.length > LIMITS.ESTSEC_MAX_JOBS) {
      throw new Error(`the statistics take at most ${LIMITS.ESTSEC_MAX_JOBS} jobs`);
    }
    const s = lib.statistics(due, proc, order);
    const weighted = order.reduce((sum, job, k) => sum + weight[job] * s.tardiness[k], 0);
    $('jobs-table').innerHTML = `<p>Sequence: ${order.map((j) => j + 1).join(' → ')}</p>${
      table(['statistic', 'value'], [
        ['total tardiness', formatNumber(s.totalTardiness)],
        ['weighted tardiness', formatNumber(weighted)],
        ['largest tardiness', formatNumber(s.maxTardiness)],
        ['mean tardiness', formatNumber(s.meanTardiness)],
        ['mean lateness', formatNumber(s.meanLateness)],
        ['largest lateness', formatNumber(s.maxLateness)],
        ['mean completion time', formatNumber(s.meanCompletion)]])}${
      table(['position', 'job', 'due', 'completion', 'tardiness'], order.map((job, k) => [
        k + 1, job + 1, due[job], s.completion[k], formatNumber(s.tardiness[k])]))}`;
    drawGantt(order, proc, due, s);
    window.orvaneJobs = { order, totalTardiness: s.totalTardiness, weighted };
  } catch (error) {
    $('jobs-error').textContent = error.message;
  }
}

function drawGantt(order, proc, due, s) {
  const svg = $('gantt-svg');
  svg.textContent = '';
  const rows = order.length;
  const height = Math.max(160, 40 + 22 * rows + 30);
  svg.setAttribute('viewBox', `0 0 520 ${height}`);
  const end = Math.max(...s.completion, ...due, 1);
  const x = (t) => 60 + (440 * t) / end;
  order.forEach((job, k) => {
    const y = 20 + 22 * k;
    const start = s.completion[k] - proc[job];
    const late = s.tardiness[k] > 0;
    svg.appendChild(svgElement('text', { x: 52, y: y + 14, 'text-anchor': 'end', 'font-size': 12 }, `job ${job + 1}`));
    svg.appendChild(svgElement('rect', { x: x(start), y, width: Math.max(1, x(s.completion[k]) - x(start)),
      height: 18, fill: late ? '#d9534f' : '#4a8fc7' }));
    svg.appendChild(svgElement('line', { x1: x(due[job]), x2: x(due[job]), y1: y - 2, y2: y + 20,
      stroke: '#222', 'stroke-width': 2 }));
    if (late) {
      svg.appendChild(svgElement('line', { x1: x(due[job]), x2: x(s.completion[k]), y1: y + 9, y2: y + 9,
        stroke: '#222', 'stroke-dasharray': '3 2' }));
    }
  });
  const axisY = 20 + 22 * rows + 6;
  svg.appendChild(svgElement('line', { x1: x(0), x2: x(end), y1: axisY, y2: axisY, stroke: '#444' }));
  const step = Math.max(1, Math.ceil(end / 10));
  for (let t = 0; t <= end; t += step) {
    svg.appendChild(svgElement('text', { x: x(t), y: axisY + 14, 'text-anchor': 'middle', 'font-size': 11 }, String(t)));
  }
  svg.appendChild(svgElement('text', { x: 280, y: axisY + 28, 'text-anchor': 'middle', 'font-size': 12 },
    'time (bars: processing, red = tardy; black ticks: due dates)'));
}

// ---- random numbers -----------------------------------------------------------------

function runRandom(lib) {
  $('tri-error').textContent = '';
  try {
    const a = Number($('tri-a').value); const b = Number($('tri-b').value);
    const c = Number($('tri-c').value); const count = Math.trunc(Number($('tri-n').value));
    if (!(b > a)) throw new Error('b must be larger than a');
    if (!(c >= 0 && c <= 1)) throw new Error('c must lie in 0..1');
    if (!(count >= 1 && count <= 1000000)) throw new Error('draws: 1 to 1000000');
    if ($('tri-reset').checked) lib.reset();
    const draws = lib.triangular(a, b, c, count);
    const bins = 40;
    const counts = new Array(bins).fill(0);
    for (const v of draws) counts[Math.min(bins - 1, Math.floor(((v - a) / (b - a)) * bins))] += 1;
    const svg = $('hist-svg');
    svg.textContent = '';
    const top = Math.max(...counts, 1);
    const left = 50; const width = 570; const bottom = 280; const h = 250;
    counts.forEach((k, i) => {
      const barHeight = (h * k) / top;
      svg.appendChild(svgElement('rect', { x: left + (width * i) / bins + 0.5, y: bottom - barHeight,
        width: width / bins - 1, height: barHeight, fill: '#4a8fc7' }));
    });
    // The density's expected counts: the triangle with its peak at the mode.
    const peak = (2 / (b - a)) * count * ((b - a) / bins);
    const mode = left + width * c;
    svg.appendChild(svgElement('polyline', { points: `${left},${bottom} ${mode},${bottom - (h * peak) / top} ${left + width},${bottom}`,
      fill: 'none', stroke: '#c2410c', 'stroke-width': 2 }));
    svg.appendChild(svgElement('line', { x1: left, x2: left + width, y1: bottom, y2: bottom, stroke: '#444' }));
    for (let i = 0; i <= 10; ++i) {
      svg.appendChild(svgElement('text', { x: left + (width * i) / 10, y: bottom + 16, 'text-anchor': 'middle',
        'font-size': 11 }, formatNumber(a + ((b - a) * i) / 10)));
    }
    svg.appendChild(svgElement('text', { x: 14, y: 150, 'font-size': 12, transform: 'rotate(-90 14 150)',
      'text-anchor': 'middle' }, 'draws per bin'));
    svg.appendChild(svgElement('text', { x: left + width / 2, y: bottom + 34, 'text-anchor': 'middle',
      'font-size': 12 }, 'value (red: the expected counts of the triangular density)'));
    let mean = 0;
    for (const v of draws) mean += v;
    mean /= count;
    $('tri-caption').textContent = `${count} draws of TriaMT on [${a}, ${b}], mode ${formatNumber(a + c * (b - a))}: mean ${mean.toFixed(4)} (expected ${((a + b + a + c * (b - a)) / 3).toFixed(4)}); first draw ${draws[0]}.`;
    window.orvaneDraws = { first: draws[0], mean, counts };
  } catch (error) {
    $('tri-error').textContent = error.message;
  }
}

async function runFingerprints(lib) {
  const lines = fingerprints(lib);
  let stored = null;
  try {
    const response = await fetch('fingerprints.txt');
    if (response.ok) stored = (await response.text()).trim().split('\n');
  } catch (error) {
    stored = null;
  }
  $('fp-out').innerHTML = lines.map((l, k) => {
    if (!stored) return escapeHtml(l);
    const same = stored[k] === l;
    return `<span class="${same ? 'same' : 'differs'}">${escapeHtml(l)}  ${same ? '✓ as native' : '✗ differs from native'}</span>`;
  }).join('\n');
  window.orvaneFingerprints = lines;
  return lines;
}

// ---- the page -----------------------------------------------------------------------

function showView(name) {
  document.querySelectorAll('nav button').forEach((b) => b.classList.toggle('active', b.dataset.view === name));
  document.querySelectorAll('.view').forEach((v) => v.classList.toggle('active', v.id === `view-${name}`));
}

async function main() {
  document.querySelectorAll('nav button').forEach((b) => b.addEventListener('click', () => showView(b.dataset.view)));
  let lib;
  try {
    lib = await loadOrvane();
  } catch (error) {
    $('status').textContent = `The library could not be loaded: ${error.message}. Serve this folder over HTTP (python3 -m http.server).`;
    return;
  }
  $('status').textContent = 'Library loaded (WebAssembly).';
  $('lp-solve').addEventListener('click', () => showSteps(lib));
  $('lp-example').addEventListener('change', () => {
    $('lp-text').value = EXAMPLES[$('lp-example').value];
    showSteps(lib);
  });
  $('graph-sp').addEventListener('click', () => runGraph(lib, 'sp'));
  $('graph-mst').addEventListener('click', () => runGraph(lib, 'mst'));
  $('graph-flow').addEventListener('click', () => runGraph(lib, 'flow'));
  $('jobs-run').addEventListener('click', () => runJobs(lib));
  $('tri-run').addEventListener('click', () => runRandom(lib));
  $('fp-run').addEventListener('click', () => runFingerprints(lib));
  // Every view opens with a result.
  showSteps(lib);
  runGraph(lib, 'sp');
  runJobs(lib);
  runRandom(lib);
  window.orvane = { lib, simplexSteps, parseProblem, fingerprints: () => runFingerprints(lib), showView };
  document.body.dataset.ready = 'yes';
}

main();
