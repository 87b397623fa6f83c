// The WebAssembly engines against the native ones: the same counts, order, first and last
// solutions and the same report bytes on the benchmark sets, the problem files read and
// written alike, the generator finding the same puzzles.
// @ts-check
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { loadEngine, pageReport, runCli, sourceDir } from './engine.mjs';

/** @type {any} */
let engine;
before(async () => {
    engine = await loadEngine();
});

const work = mkdtempSync(path.join(tmpdir(), 'veltrum-web-'));
const sha = (/** @type {Buffer} */ b) => createHash('sha256').update(b).digest('hex');

/** The problem as the page opens it from a code page 932 file: { problem, annotation }. */
function openFile(/** @type {Buffer} */ bytes, utf8 = false) {
    const opened = engine.openProblemFile(new Uint8Array(bytes), utf8);
    assert.equal(opened.error, '');
    return opened;
}

/** Solves as the page does and gives the report it downloads. */
function solveAndReport(/** @type {Buffer} */ file) {
    const { problem, annotation } = openFile(file);
    const solved = engine.solveAddition(problem);
    assert.equal(solved.errorBox, undefined);
    return { solved, report: pageReport(engine, annotation, problem, solved.status.join('\n')) };
}

describe('addition', () => {
    const examples = readdirSync(path.join(sourceDir, 'examples'))
        .filter((name) => name.endsWith('.txt') && !name.startsWith('equation-'))
        .map((name) => [name, readFileSync(path.join(sourceDir, 'examples', name))]);
    const made = [
        ['thirteen addends', 'INTO ONTO CANON\nINTACT AMMONIA\nOMISSION DIACRITIC\nSTATISTICS\n' +
            'ASSOCIATION\nANTIMACASSAR\nCONTORTIONIST\nNONDISCRIMINATION\nCONTRADISTINCTION\n' +
            'MISADMINISTRATION\n'],
        ['a reader verdict', 'ABCDEFGHIJK\nAB\nABC\n'],
        ['no solution', 'A\nA\nA\n'],
        ['annotated', '<!--comment\nnote\ncomment-->\n# more\nSEND\nMORE\nMONEY\n'],
    ].map(([name, text]) => [name, Buffer.from(text, 'latin1')]);

    test('reports are the bytes veltrum-cli writes', () => {
        for (const [name, file] of [...examples, ...made]) {
            const problemFile = path.join(work, 'problem.txt');
            writeFileSync(problemFile, file);
            const { report } = solveAndReport(/** @type {Buffer} */ (file));
            assert.ok(report.equals(runCli([problemFile])), `${name}: report differs`);
        }
    });

    test('in UTF-8, reports are the bytes veltrum-cli --encoding utf-8 writes', () => {
        for (const [name, file] of examples) {
            const utf8File = path.join(work, 'problem-utf8.txt');
            writeFileSync(utf8File, execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8'], { input: file }));
            const { problem, annotation } = openFile(readFileSync(utf8File), true);
            const solved = engine.solveAddition(problem);
            const report = pageReport(engine, annotation, problem, solved.status.join('\n'), true);
            assert.ok(report.equals(runCli(['--encoding', 'utf-8', utf8File])), `${name}: report differs`);
        }
    });

    test('3,265,920 solutions: the same report, the last shown at once', () => {
        const file = Buffer.from('ABCDEFGHIJ\n0\nABCDEFGHIJ\n');
        const problemFile = path.join(work, 'million.txt');
        writeFileSync(problemFile, file);
        const { solved, report } = solveAndReport(file);
        assert.equal(solved.count, 3265920);
        assert.deepEqual(solved.status, ['3265920個の解があります。', '']);
        assert.equal(sha(report), sha(runCli([problemFile])));
        // The digit rows of the report's solution under the heading at `at`, as the view shows
        // them less the layout.
        const native = runCli([problemFile]).toString('latin1');
        const heading = '<\x89\xf0: '; // <解: in code page 932
        const digitRows = (/** @type {string[]} */ rows) =>
            rows.filter((row) => !/^-+$/.test(row)).map((row) => row.replace('+', '').trim());
        const reportRows = (/** @type {number} */ at) => {
            const lines = native.slice(at, at + 4096).split('\r\n').slice(2);
            return digitRows(lines.slice(0, lines.findIndex((line) => line === '' || line.startsWith('<'))));
        };
        assert.deepEqual(digitRows(engine.additionSolution(0)), reportRows(native.indexOf(heading)));
        assert.deepEqual(digitRows(engine.additionSolution(3265919)), reportRows(native.lastIndexOf(heading)));
        assert.ok(native.includes(`${heading}3265920>`));
        assert.equal(engine.additionSolution(3265920), null);
    });

    test('the verdict while typing, and the refusals the window gives', () => {
        const cases = [
            ['SEND MORE MONEY', '一意解'],
            ['ABCDEFGHIJ 0 ABCDEFGHIJ', '複数解 (10000個以上)'],
            ['AB CD EFG', '複数解 (284個)'],
            ['A A A', '解なし'],
            ['ABCDEFGHIJK AB ABC', '覆面が１０超。'],
            ['SEND MORE MONEY😀', '「😀」（U+1F600）はシフトJIS（コードページ932）で表せない文字です。' +
                'この文字を消すか、別の文字に置き換えてください。'],
            ['', ''],
        ];
        for (const [text, verdict] of cases) {
            assert.equal(engine.additionVerdict(text).text, verdict, text);
        }
        assert.match(engine.solveAddition('SEND MORE MONEY😀').errorBox, /^「😀」/);
    });

    test('the 20,158-puzzle collection: one solution each', () => {
        const lines = readFileSync(path.join(sourceDir, 'tests/data/cryptator-additions.txt'), 'utf8')
            .split('\n').filter((line) => line !== '').map((line) => line.split(' ').join('\n'));
        assert.equal(lines.length, 20158);
        const notUnique = lines.filter((line) => engine.solveAddition(line).count !== 1);
        assert.deepEqual(notUnique, []);
    });
});

describe('problem files', () => {
    test('opened, saved and opened again give the same memos, in code page 932 and in UTF-8', () => {
        for (const name of readdirSync(path.join(sourceDir, 'examples')).filter((n) => n.endsWith('.txt'))) {
            const cp932 = readFileSync(path.join(sourceDir, 'examples', name));
            const opened = openFile(cp932);
            // The memos as the page fills them, saved as they stand.
            const saved = engine.saveProblemFile(opened.annotation, opened.problem, false);
            const roundTrip = openFile(Buffer.from(saved.bytes));
            assert.deepEqual([roundTrip.problem, roundTrip.annotation], [opened.problem, opened.annotation]);
            const utf8 = engine.saveProblemFile(opened.annotation, opened.problem, true);
            const fromUtf8 = openFile(Buffer.from(utf8.bytes), true);
            assert.deepEqual([fromUtf8.problem, fromUtf8.annotation], [opened.problem, opened.annotation], name);
        }
    });

    test('bad files get the window messages', () => {
        const long = Buffer.from(`SEND\n${'A'.repeat(127)}\n`);
        assert.equal(engine.openProblemFile(new Uint8Array(long), false).error,
            '入力ファイルの行が長すぎます (2 行目)');
        const notUtf8 = engine.openProblemFile(new Uint8Array([0x41, 0x0a, 0xe0, 0x80, 0xaf, 0x0a]), true);
        assert.equal(notUtf8.error, '2 行目: UTF-8 として正しくありません (E0 80 AF)');
        assert.match(engine.saveProblemFile('', 'A'.repeat(127), false).error, /^保存できません: 問題の 1 行目/);
    });
});

// The equation benchmark set (bench/equation_cli_bench.sh): options, lines, count.
const equationSet = [
    ['', ['SEND + MORE = MONEY'], 1],
    ['', ['FO * R = TOE', 'FO * U = NF', 'TOE + NF0 = STSE', 'FO * UR = STSE'], 1],
    ['', ['STSE / FO = UR', 'FO * U = NF', 'STS - NF = TO', 'FO * R = TOE'], 1],
    ['', ['ABC * DE = FGHIJ'], 9],
    ['', ['ＳＩＸＴＹ − ＴＥＮ − ＴＥＮ ＝ ＦＯＲＴＹ'], 1],
    ['', ['   ??7', ' * ?2?', '------', '  ????', '  ?9?', ' ????', '------', ' 1?????'], 114],
    ['--base 16', ['SEND + MORE = MONEY'], 28],
    ['--allow-leading-zero', ['ABCDE * FGHIJ = FGHIJ * ABCDE'], 3628800],
    // Values beyond 128 bits: GMP natively, Boost.Multiprecision in WebAssembly.
    ['', [`A * ${'9'.repeat(31)} * ${'9'.repeat(31)} = ${'9'.repeat(31)} * ${'9'.repeat(31)} * A`], 9],
    ['', [`A * ${'9'.repeat(31)} * ${'9'.repeat(31)} / ${'9'.repeat(31)} = ${'9'.repeat(31)} * A + 1`], 0],
];

describe('equations', () => {
    test('the same solutions as veltrum-cli, in the same order', () => {
        for (const [options, lines, expected] of equationSet) {
            const file = path.join(work, 'equations.txt');
            writeFileSync(file, /** @type {string[]} */ (lines).join('\n') + '\n');
            const args = [...String(options).split(' ').filter(Boolean), '--encoding', 'utf-8', '--equations', file];
            const native = runCli(args).toString('utf8');
            const base = options === '--base 16' ? 16 : 10;
            const leadingZero = options === '--allow-leading-zero';
            const text = /** @type {string[]} */ (lines).join('\n');
            assert.equal(engine.showEquations(text, base, leadingZero).error, undefined);
            /** @type {Buffer[]} */
            const batches = [];
            let delivered = 0;
            const solved = engine.solveEquations(text, base, leadingZero, 0, (/** @type {Uint8Array} */ d, /** @type {number} */ n) => {
                batches.push(Buffer.from(d));
                delivered += n;
            }, () => {});
            assert.equal(solved.count, expected, text);
            assert.equal(delivered, expected);
            const digits = Buffer.concat(batches);
            const width = solved.width;
            const lineText = [];
            const step = 65536;
            for (let i = 0; i < delivered; i += step) {
                const n = Math.min(step, delivered - i);
                lineText.push(...engine.equationLines(new Uint8Array(digits.subarray(i * width, (i + n) * width)), n));
            }
            const page = lineText.map((l) => l + '\n').join('') + '\n' + solved.status + '\n';
            assert.equal(sha(Buffer.from(page)), sha(Buffer.from(native)), `${text}: ${native.slice(-80)}`);
        }
    });

    test('a parse error names its line and column', () => {
        const shown = engine.showEquations('SEND + MORE = MONEY\nAB + = C', 10, false);
        assert.equal(shown.error.line, 2);
        assert.match(shown.error.text, /^2行目 \d+文字目: /);
    });
});

describe('generator', () => {
    test('the puzzles veltrum-cli generate finds, in its order', () => {
        const words = ['send', 'more', 'money', 'ab', 'cd', 'efg', 'abc', 'bca', 'cab', 'ねこ', 'いぬ', 'ねずみ',
            'ＳＵＮ', 'ＦＵＮ', 'ＳＷＩＭ', 'dog', 'cat', 'pig', 'cow', 'bird', 'fish', 'frog', 'toad'];
        const file = path.join(work, 'words.txt');
        writeFileSync(file, words.join('\n') + '\n');
        const native = runCli(['generate', '--words', file, '--length', '1-31', '--encoding', 'utf-8', '--seed', '7']).toString('utf8');
        /** @type {string[]} */
        const found = [];
        const result = engine.generateFromWords(new Uint8Array(readFileSync(file)), {
            addends: 2, minChars: 1, maxChars: 31, latin: true, kana: true, kanji: true, maxPuzzles: 0, seed: 7,
        }, (/** @type {any} */ p) => found.push(`${p.text}\t${p.difficulty}\n`), () => {});
        assert.ok(result.found > 0);
        assert.equal(found.join(''), native);
    });
});

describe('hints', () => {
    test('the deduction engine\'s steps, answer and grade as veltrum-cli explain prints them', () => {
        for (const name of ['send-more-money.txt', 'kana.txt', 'full-width.txt']) {
            const file = path.join(sourceDir, 'examples', name);
            const { problem } = openFile(readFileSync(file));
            const explained = engine.explainAddition(problem);
            const page = [...explained.steps, explained.answer, explained.grade].map((l) => `${l}\n`).join('');
            const native = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8'], { input: runCli(['explain', file]) });
            assert.equal(page, native.toString('utf8'), name);
        }
        assert.equal(engine.explainAddition('ABCDEFGHIJK\nAB\nABC').error, '覆面が１０超。');
    });
});
