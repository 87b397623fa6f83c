// Debian's Chromium, headless, driven by puppeteer-core, for the page tests, the benchmarks
// and the README's screenshots.
// @ts-check
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { sourceDir } from './engine.mjs';

// The built page, as the web build lays it out.
export const siteDir = process.env.VELTRUM_SITE_DIR ?? path.join(sourceDir, 'build/web/web/site');
export const pageUrl = `file://${path.join(siteDir, 'index.html')}`;

/** Starts the system's browser with a fresh profile; close() removes the profile again. */
export async function startBrowser() {
    const profile = mkdtempSync(path.join(tmpdir(), 'veltrum-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox'); // Chromium refuses to start its sandbox as root
    }
    const browser = await puppeteer.launch({
        executablePath: process.env.VELTRUM_CHROMIUM ?? '/usr/bin/chromium',
        headless: false, // --headless is among the arguments, exactly as given
        args,
    });
    return {
        browser,
        async close() {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

/**
 * A page of the site opened and ready (its engines loaded), saving downloads into a folder.
 * @param {import('puppeteer-core').Browser} browser @param {string} [url]
 */
export async function openPage(browser, url = pageUrl) {
    const page = await browser.newPage();
    /** @type {string[]} */
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.setViewport({ width: 1100, height: 760 });
    const downloads = mkdtempSync(path.join(tmpdir(), 'veltrum-downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(url);
    await page.waitForSelector('body[data-ready]', { timeout: 20_000 });
    return { page, errors, downloads };
}

/**
 * The path of a finished download in the folder (the one named so, or the first), once it is
 * there. @param {string} folder @param {string} [name]
 */
export async function downloaded(folder, name, timeoutMs = 20_000) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        const all = readdirSync(folder);
        const done = all.filter((file) => !file.endsWith('.crdownload') && (!name || file === name));
        if (done.length > 0 && !all.some((file) => file.endsWith('.crdownload'))) {
            return path.join(folder, done[0]);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`no download in ${folder}`);
}

export { existsSync };
