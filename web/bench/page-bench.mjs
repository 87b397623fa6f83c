// The page in headless Chromium beside the native tools, side by side in one run:
//   1. the addition benchmark set: each puzzle solved and its report written, in the page's
//      worker and by veltrum-cli (least wall time of RUNS runs each), the ratio per puzzle;
//   2. the equation benchmark set: every solution listed, in the page (batches handed to
//      the page as it keeps them) and by veltrum-cli --equations to /dev/null;
//   3. the 20,158-puzzle collection solved in full and counted to two, in the worker beside
//      bench/solver_bench (native, the same loop);
//   4. the page made ready from the disk, the built folder's size and compressed size,
//      stepping to the last of 3,265,920 solutions and the memory then, 中止 on a search.
//
//   node page-bench.mjs CLI SOLVER_BENCH     (RUNS=5 by default)
// @ts-check
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { openPage, siteDir, startBrowser } from '../tests/browser.mjs';
import { sourceDir } from '../tests/engine.mjs';

const [cli, solverBench] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 5);
const work = mkdtempSync(path.join(tmpdir(), 'veltrum-web-bench-'));

/** Least wall time of `runs` runs of the tool, in ms, its output to /dev/null. @param {string[]} args */
function nativeMs(args) {
    let best = Infinity;
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        const run = spawnSync(cli, args, { stdio: ['ignore', 'ignore', 'inherit'] });
        const ms = Number(process.hrtime.bigint() - start) / 1e6;
        if (run.status !== 0) throw new Error(`${cli} ${args.join(' ')} failed`);
        best = Math.min(best, ms);
    }
    return best;
}

const fmt = (/** @type {number} */ ms) => ms.toFixed(ms < 10 ? 2 : 1).padStart(9);
/** @param {string} name @param {number} page @param {number} native */
function row(name, page, native) {
    console.log(`${name.padEnd(32)} ${fmt(page)} ms ${fmt(native)} ms  ${(page / native).toFixed(2).padStart(6)}x`);
}

const chromium = await startBrowser();
const { page } = await openPage(chromium.browser);
/** Least time of `runs` runs of an async function inside the page. @param {string} body */
async function pageMs(body, /** @type {unknown[]} */ ...args) {
    return page.evaluate(async (source, runCount, values) => {
        const run = new Function('veltrum', '...args', `return (async () => { ${source} })();`);
        let best = Infinity;
        for (let i = 0; i < runCount; ++i) {
            const start = performance.now();
            await run(/** @type {any} */ (window).veltrum, ...values);
            best = Math.min(best, performance.now() - start);
        }
        return best;
    }, body, runs, args);
}

console.log(`== addition: solve and write the report (least of ${runs} runs)`);
console.log(`${''.padEnd(32)} ${'page'.padStart(12)} ${'veltrum-cli'.padStart(12)}  ratio`);
const thirteen = 'INTO ONTO CANON\nINTACT AMMONIA\nOMISSION DIACRITIC\nSTATISTICS\nASSOCIATION\n' +
    'ANTIMACASSAR\nCONTORTIONIST\nNONDISCRIMINATION\nCONTRADISTINCTION\nMISADMINISTRATION';
const digits31 = '0ABCDEFGHIJABCDEFGHIJABCDEFGHIJ';
const fullGrid = (/** @type {string} */ lead) =>
    [digits31, ...Array(12).fill('0'), lead + digits31.slice(1)].join('\n');
/** @type {[string, string][]} */
const additions = [
    ['SendMoreMoney', 'SEND\nMORE\nMONEY'],
    ['ThirteenAddends', thirteen],
    ['AllPermutations (3,265,920)', 'ABCDEFGHIJ\n0\nABCDEFGHIJ'],
    ['FullGridMostSolutions', fullGrid('0')],
    ['FullGridNoSolution', fullGrid('1')],
];
for (const [name, problem] of additions) {
    const file = path.join(work, 'problem.txt');
    writeFileSync(file, problem + '\n');
    const ms = await pageMs(`
        const solved = await veltrum.addition.solver.call('solveAddition', [args[0]]);
        await veltrum.addition.solver.call('reportBytes', ['', args[0], solved.status.join('\\n')]);`, problem);
    row(name, ms, nativeMs([file]));
}

console.log(`\n== equations: every solution listed (least of ${runs} runs)`);
/** @type {[string, boolean, string][]} */
const equations = [
    ['SendMoreMoney', false, 'SEND + MORE = MONEY'],
    ['Multiplication2x2', false, 'FO * R = TOE\nFO * U = NF\nTOE + NF0 = STSE\nFO * UR = STSE'],
    ['LongDivision', false, 'STSE / FO = UR\nFO * U = NF\nSTS - NF = TO\nFO * R = TOE'],
    ['ThreeByTwo', false, 'ABC * DE = FGHIJ'],
    ['Subtraction', false, 'ＳＩＸＴＹ − ＴＥＮ − ＴＥＮ ＝ ＦＯＲＴＹ'],
    ['Layout3x3Hidden20', false, '   ??7\n * ?2?\n------\n  ????\n  ?9?\n ????\n------\n 1?????'],
    ['TenFreeSymbolsWeakEquation', true, 'ABCDE + FGHIJ = FGHIJ + ABCDE'],
    ['TenFreeSymbolsWeakProduct', true, 'ABCDE * FGHIJ = FGHIJ * ABCDE'],
    ['TenFreeSymbolsWeakSum', true, 'A + B + C + D + E + F + G + H + I + J = 45'],
];
for (const [name, leadingZero, text] of equations) {
    const file = path.join(work, 'equations.txt');
    writeFileSync(file, `${text}\n`);
    const ms = await pageMs(`
        const panel = veltrum.equations;
        panel.memo.value = args[0];
        panel.leadingZero.checked = args[1];
        panel.base.value = '10';
        await panel.solve();`, text, leadingZero);
    const options = leadingZero ? ['--allow-leading-zero'] : [];
    row(name, ms, nativeMs([...options, '--encoding', 'utf-8', '--equations', file]));
}

console.log('\n== the 20,158-puzzle collection (the engine loop, beside bench/solver_bench)');
const collection = readFileSync(path.join(sourceDir, 'tests/data/cryptator-additions.txt'), 'utf8');
const native = JSON.parse(execFileSync(solverBench, ['--benchmark_filter=realWorldCollection',
    '--benchmark_format=json', '--benchmark_repetitions=3'], { maxBuffer: 1 << 24 }).toString());
const nativeLeast = (/** @type {string} */ name) => Math.min(...native.benchmarks
    .filter((/** @type {any} */ b) => b.run_name === name && b.run_type === 'iteration')
    .map((/** @type {any} */ b) => b.real_time));
for (const [name, countToTwo] of /** @type {[string, boolean][]} */ ([['realWorldCollection', false], ['realWorldCollectionCountToTwo', true]])) {
    let best = Infinity;
    let unique = 0;
    for (let i = 0; i < 3; ++i) {
        const result = await page.evaluate((text, two) => /** @type {any} */ (window).veltrum.addition.solver
            .call('solveCollection', [text, two]), collection, countToTwo);
        best = Math.min(best, result.ms);
        unique = result.unique;
    }
    row(`${name} (${unique} unique)`, best, nativeLeast(name));
}

console.log('\n== the page');
let readyBest = Infinity;
for (let i = 0; i < runs; ++i) {
    const fresh = await openPage(chromium.browser);
    readyBest = Math.min(readyBest, Number(await fresh.page.$eval('body', (b) => b.dataset.ready)));
    await fresh.page.close();
}
console.log(`ready from file:// (engines compiled, page's instance up): ${readyBest.toFixed(0)} ms (least of ${runs})`);
let bytes = 0;
let compressed = 0;
for (const name of readdirSync(siteDir)) {
    bytes += statSync(path.join(siteDir, name)).size;
    compressed += gzipSync(readFileSync(path.join(siteDir, name)), { level: 9 }).length;
}
console.log(`built folder: ${(bytes / 1024).toFixed(0)} KiB in ${readdirSync(siteDir).length} files, ` +
    `${(compressed / 1024).toFixed(0)} KiB with gzip -9 (what a server sends compressed)`);

const stepping = await page.evaluate(async () => {
    const panel = /** @type {any} */ (window).veltrum.addition;
    panel.problem.value = 'ABCDEFGHIJ\n0\nABCDEFGHIJ';
    await panel.solve();
    const before = await panel.solver.call('memoryBytes', []);
    const start = performance.now();
    await panel.show(panel.total - 1);
    await new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));
    return { ms: performance.now() - start, shown: panel.index.value, memory: before };
});
const metrics = await page.metrics();
console.log(`step to the last of 3,265,920: ${stepping.ms.toFixed(1)} ms to solution ${stepping.shown} on screen; ` +
    `worker memory ${(stepping.memory / 1048576).toFixed(0)} MiB, page heap ${((metrics.JSHeapUsedSize ?? 0) / 1048576).toFixed(0)} MiB`);

const cancel = await page.evaluate(async () => {
    const panel = /** @type {any} */ (window).veltrum.equations;
    panel.memo.value = 'ABCDEFGH * IJKLMNOP = QRSTUVWXYZ';
    panel.leadingZero.checked = false;
    panel.base.value = '36';
    panel.solve();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const start = performance.now();
    panel.cancel();
    const stopped = performance.now() - start;
    await panel.search.worker.ready;
    return { stopped, fresh: performance.now() - start, found: panel.store.count };
});
console.log(`中止 after 1 s of a long search: stopped in ${cancel.stopped.toFixed(2)} ms ` +
    `(${cancel.found} solutions kept), a fresh worker ready ${cancel.fresh.toFixed(1)} ms after the click`);
await chromium.close();
