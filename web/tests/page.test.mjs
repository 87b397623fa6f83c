// The page in a real headless Chromium, opened from the disk as a user would open the
// installed folder (and once from a local server): typing, the verdict, solving and stepping,
// the report against veltrum-cli's bytes, a long multiplication layout, a search stopped.
// @ts-check
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { downloaded, openPage, siteDir, startBrowser } from './browser.mjs';
import { runCli, sourceDir } from './engine.mjs';

/** @type {Awaited<ReturnType<typeof startBrowser>>} */
let chromium;
before(async () => {
    chromium = await startBrowser();
});
after(async () => {
    await chromium?.close();
});

/** @param {import('puppeteer-core').Page} page @param {string} selector */
const text = (page, selector) => page.$eval(selector, (e) =>
    e instanceof HTMLTextAreaElement || e instanceof HTMLInputElement ? e.value : e.textContent ?? '');

/** Waits until the element's text is the given one. */
async function waitForText(/** @type {import('puppeteer-core').Page} */ page, /** @type {string} */ selector,
    /** @type {string | RegExp} */ expected, timeout = 20_000) {
    try {
        await page.waitForFunction((s, e, isRegExp) => {
            const el = /** @type {any} */ (document.querySelector(s));
            const t = el && ('value' in el && el.tagName !== 'OUTPUT' ? el.value : el.textContent);
            return isRegExp ? new RegExp(e).test(t) : t === e;
        }, { timeout }, selector, expected instanceof RegExp ? expected.source : expected, expected instanceof RegExp);
    } catch (error) {
        throw new Error(`${selector}: "${await text(page, selector)}", expected ${expected}`);
    }
}

/** Sets a memo's text as a paste would, with the input event the page listens to. */
async function setMemo(/** @type {import('puppeteer-core').Page} */ page, /** @type {string} */ selector,
    /** @type {string} */ value) {
    await page.$eval(selector, (e, v) => {
        const memo = /** @type {HTMLTextAreaElement} */ (e);
        memo.value = v;
        memo.dispatchEvent(new Event('input'));
    }, value);
}

test('SEND MORE MONEY: typed, judged while typing, solved and shown as 筆算', async () => {
    const { page, errors } = await openPage(chromium.browser);
    await page.type('#problem', 'SEND\nMORE\nMONE');
    await waitForText(page, '#verdict', '解なし');
    await page.type('#problem', 'Y');
    await waitForText(page, '#verdict', '一意解');
    await page.click('#solve');
    await waitForText(page, '#solutionView', /10652/);
    assert.equal(await text(page, '#status'), '一意解です。\n');
    assert.deepEqual((await text(page, '#solutionView')).split('\n'), ['9567', '+ 1085', '-------', '10652']);
    assert.deepEqual([await text(page, '#solutionIndex'), await text(page, '#solutionCount')], ['1', '1']);
    // ヒント: the deduction engine's first step, then the next.
    await page.click('#hint');
    await waitForText(page, '#hintSteps', '1. 千の位の繰り上がりなので Ｍ＝１');
    await page.click('#hint');
    assert.equal(await page.$$eval('#hintSteps li', (items) => items.length), 2);
    assert.deepEqual(errors, []);
    await page.close();
});

test('ABCDEFGHIJ / 0 / ABCDEFGHIJ: 最後 shows the last of 3,265,920 and steps back from it', async () => {
    const { page, errors } = await openPage(chromium.browser);
    await setMemo(page, '#problem', 'ABCDEFGHIJ\n0\nABCDEFGHIJ');
    await page.click('#solve');
    await waitForText(page, '#solutionCount', '3265920');
    assert.equal(await text(page, '#status'), '3265920個の解があります。\n');
    await page.click('#last');
    await waitForText(page, '#solutionIndex', '3265920');
    assert.deepEqual((await text(page, '#solutionView')).split('\n'),
        ['1023456789', '+ 0', '------------', '1023456789']);
    assert.ok(await page.$eval('#next', (b) => /** @type {HTMLButtonElement} */ (b).disabled));
    await page.click('#previous');
    await waitForText(page, '#solutionIndex', '3265919');
    await page.click('#first');
    await waitForText(page, '#solutionIndex', '1');
    assert.deepEqual((await text(page, '#solutionView')).split('\n'),
        ['9876543210', '+ 0', '------------', '9876543210']);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a problem file opened, solved, and the report saved as veltrum-cli writes it', async () => {
    const { page, errors, downloads } = await openPage(chromium.browser);
    const problemFile = path.join(sourceDir, 'examples/kanji.txt');
    const input = /** @type {import('puppeteer-core').ElementHandle<HTMLInputElement>} */ (await page.$('#problemFile'));
    await input.uploadFile(problemFile);
    await waitForText(page, '#annotation', /./);
    await page.click('#solve');
    await waitForText(page, '#status', /。/);
    await page.click('#saveReport');
    const report = readFileSync(await downloaded(downloads, 'result.txt'));
    assert.ok(report.equals(runCli([problemFile])), 'the report differs from veltrum-cli\'s');
    rmSync(downloads, { recursive: true, force: true });
    assert.deepEqual(errors, []);
    await page.close();
});

test('a long multiplication layout solved, its one solution listed and printed as veltrum-cli gives it', async () => {
    const { page, errors } = await openPage(chromium.browser);
    const file = path.join(sourceDir, 'examples/equation-long-multiplication.txt');
    const layout = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8', file]).toString('utf8');
    await page.click('#tab-equations');
    await setMemo(page, '#equationMemo', layout);
    await page.click('#solveEquations');
    await waitForText(page, '#equationStatus', '一意解です。');
    const native = runCli(['--encoding', 'utf-8', '--equations', '-'], layout).toString('utf8').split('\n')[0];
    // The list draws its rows on the next frame after the status line.
    await page.waitForSelector('#solutionListRows .row');
    assert.equal(await page.$eval('#solutionListRows .row', (r) => r.childNodes[1].textContent), native);
    const printed = (await text(page, '#layoutView')).split('\n').map((row) => row.trim());
    assert.deepEqual(printed.filter((row) => /\d/.test(row)).map((row) => row.replace(/\s+/g, ' ')),
        native.split(' ; '));
    assert.deepEqual(errors, []);
    await page.close();
});

test('the solutions saved as the window saves them: veltrum-cli\'s listing with CR LF', async () => {
    const { page, errors, downloads } = await openPage(chromium.browser);
    await page.click('#tab-equations');
    await setMemo(page, '#equationMemo', 'ABC * DE = FGHIJ');
    await page.click('#solveEquations');
    await waitForText(page, '#equationStatus', '9個の解があります。');
    await page.click('#saveSolutions');
    const saved = readFileSync(await downloaded(downloads, 'solutions.txt'));
    const native = runCli(['-e', 'ABC * DE = FGHIJ']).toString('latin1').replace(/\n/g, '\r\n');
    assert.equal(saved.toString('latin1'), native);
    rmSync(downloads, { recursive: true, force: true });
    assert.deepEqual(errors, []);
    await page.close();
    // A layout, its × in UTF-8 (in a page of its own: a browser holds back a page's second
    // download until the user allows it).
    const second = await openPage(chromium.browser);
    const layout = '   ??7\n * ?2?\n------\n  ????\n  ?9?\n ????\n------\n 1?????';
    await second.page.click('#tab-equations');
    await setMemo(second.page, '#equationMemo', layout);
    await second.page.click('#solveEquations');
    await waitForText(second.page, '#equationStatus', '114個の解があります。');
    await second.page.select('#solutionsEncoding', 'utf-8');
    await second.page.click('#saveSolutions');
    const savedUtf8 = readFileSync(await downloaded(second.downloads, 'solutions.txt')).toString('utf8');
    const nativeUtf8 = runCli(['--encoding', 'utf-8', '--equations', '-'], layout).toString('utf8');
    assert.equal(savedUtf8, nativeUtf8.replace(/\n/g, '\r\n'));
    rmSync(second.downloads, { recursive: true, force: true });
    assert.deepEqual(second.errors, []);
    await second.page.close();
});

test('the list scrolls through 3,628,800 solutions to the last, as veltrum-cli lists them', async () => {
    const { page, errors } = await openPage(chromium.browser);
    const puzzle = 'ABCDE * FGHIJ = FGHIJ * ABCDE';
    await page.click('#tab-equations');
    await setMemo(page, '#equationMemo', puzzle);
    await page.click('#leadingZero');
    await page.click('#solveEquations');
    await waitForText(page, '#equationStatus', '3628800個の解があります。');
    const native = runCli(['--allow-leading-zero', '--encoding', 'utf-8', '-e', puzzle]).toString('utf8').split('\n');
    const rows = () => page.$$eval('#solutionListRows .row', (all) => all.map((r) => [r.childNodes[0].textContent, r.childNodes[1].textContent]));
    await page.waitForSelector('#solutionListRows .row');
    assert.deepEqual((await rows())[0], ['1', native[0]]);
    await page.$eval('#solutionList', (list) => { list.scrollTop = list.scrollHeight; });
    await page.waitForFunction(() => document.querySelector('#solutionListRows .row:last-child .n')?.textContent === '3628800');
    const last = (await rows()).at(-1);
    assert.deepEqual(last, ['3628800', native[3628799]]);
    // From the keyboard: End selects the last, and its printed form is shown.
    await page.focus('#solutionList');
    await page.keyboard.press('End');
    await waitForText(page, '#layoutView', native[3628799]);
    assert.deepEqual(errors, []);
    await page.close();
});

test('中止 stops a long search at once, and the page goes on', async () => {
    const { page, errors } = await openPage(chromium.browser);
    await page.click('#tab-equations');
    // Some twenty seconds of search in base 36 before its first solution.
    await setMemo(page, '#equationMemo', 'ABCDEFGH * IJKLMNOP = QRSTUVWXYZ');
    await page.$eval('#base', (e) => { /** @type {HTMLInputElement} */ (e).value = '36'; });
    await page.click('#solveEquations');
    await page.waitForFunction(() => /** @type {HTMLProgressElement} */ (document.querySelector('#equationProgress')).value > 0);
    // The page answers while the worker searches.
    await page.type('#equationMemo', ' ');
    await page.click('#cancelEquations');
    const status = await text(page, '#equationStatus');
    assert.equal(status, '中止しました。それまでに0個の解が見つかりました。');
    const progress = await page.$eval('#equationProgress', (p) => /** @type {HTMLProgressElement} */ (p).hidden);
    assert.ok(progress);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await text(page, '#equationStatus'), status, 'nothing arrives after 中止');
    assert.ok(await page.$eval('#solveEquations', (b) => !/** @type {HTMLButtonElement} */ (b).disabled));
    await setMemo(page, '#equationMemo', 'SEND + MORE = MONEY');
    await page.$eval('#base', (e) => { /** @type {HTMLInputElement} */ (e).value = '10'; });
    await page.click('#solveEquations');
    await waitForText(page, '#equationStatus', '一意解です。');
    assert.deepEqual(errors, []);
    await page.close();
});

test('作問 over an opened word list: the puzzles listed, one put into the problem memo and solved', async () => {
    const { page, errors } = await openPage(chromium.browser);
    const words = path.join(mkdtempSync(path.join(tmpdir(), 'veltrum-words-')), 'words.txt');
    writeFileSync(words, ['send', 'more', 'money', 'abc', 'bca', 'cab', 'cat', 'dog', 'ねこ'].join('\n') + '\n');
    await page.click('#tab-generator');
    const input = /** @type {import('puppeteer-core').ElementHandle<HTMLInputElement>} */ (await page.$('#wordFile'));
    await input.uploadFile(words);
    await page.click('#startGenerator');
    await waitForText(page, '#generatorStatus', /^完了 [1-9]\d* 問/);
    const native = runCli(['generate', '--words', words, '--encoding', 'utf-8']).toString('utf8').split('\n')[0];
    assert.deepEqual(await page.$eval('#puzzles tbody tr', (r) => [r.cells[0].textContent, r.cells[2].textContent]),
        native.split('\t'));
    await page.click('#puzzles tbody tr');
    await waitForText(page, '#problem', native.split('\t')[0].split(' ').join('\n') + '\n');
    assert.match(await text(page, '#annotation'), /^作問: Veltrum/);
    await page.click('#solve');
    await waitForText(page, '#status', '一意解です。\n');
    assert.deepEqual(errors, []);
    await page.close();
    rmSync(path.dirname(words), { recursive: true, force: true });
});

test('served by a web server, the same page works', async () => {
    const server = createServer((request, response) => {
        const name = path.basename(new URL(request.url ?? '/', 'http://x').pathname) || 'index.html';
        const type = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript' }[path.extname(name)];
        let body;
        try {
            body = readFileSync(path.join(siteDir, name));
        } catch {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': `${type}; charset=utf-8` }).end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
    const address = /** @type {import('node:net').AddressInfo} */ (server.address());
    try {
        const { page, errors } = await openPage(chromium.browser, `http://127.0.0.1:${address.port}/`);
        await setMemo(page, '#problem', 'SEND\nMORE\nMONEY');
        await page.click('#solve');
        await waitForText(page, '#solutionView', /10652/);
        assert.deepEqual(errors, []);
        await page.close();
    } finally {
        server.close();
    }
});
