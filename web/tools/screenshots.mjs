// The README's pictures of the page, taken in headless Chromium from the built folder:
//   docs/web-addition.png        SEND MORE MONEY opened from its problem file and solved, with
//                                its first three hints
//   docs/web-multiplication.png  the long multiplication example solved
//
//     node web/tools/screenshots.mjs        (after the web preset's build)
// @ts-check
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { openPage, startBrowser } from '../tests/browser.mjs';
import { sourceDir } from '../tests/engine.mjs';

const chromium = await startBrowser();
try {
    const { page } = await openPage(chromium.browser);
    await page.setViewport({ width: 1000, height: 600 });
    const input = /** @type {import('puppeteer-core').ElementHandle<HTMLInputElement>} */ (await page.$('#problemFile'));
    await input.uploadFile(path.join(sourceDir, 'examples/send-more-money.txt'));
    await page.waitForFunction(() => /** @type {HTMLTextAreaElement} */ (document.querySelector('#annotation')).value !== '');
    await page.click('#solve');
    await page.waitForFunction(() => document.querySelector('#solutionView')?.textContent !== '');
    await page.waitForFunction(() => document.querySelector('#verdict')?.textContent !== '');
    for (let i = 1; i <= 3; ++i) {
        await page.click('#hint');
        await page.waitForFunction((n) => document.querySelectorAll('#hintSteps li').length === n, {}, i);
    }
    await page.screenshot({ path: path.join(sourceDir, 'docs/web-addition.png') });

    await page.click('#tab-equations');
    const layout = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8',
        path.join(sourceDir, 'examples/equation-long-multiplication.txt')]).toString('utf8');
    await page.$eval('#equationMemo', (e, v) => { /** @type {HTMLTextAreaElement} */ (e).value = v; }, layout);
    await page.click('#solveEquations');
    await page.waitForFunction(() => document.querySelector('#equationStatus')?.textContent?.endsWith('。'));
    await page.screenshot({ path: path.join(sourceDir, 'docs/web-multiplication.png') });
} finally {
    await chromium.close();
}
