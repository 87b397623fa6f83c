// @ts-check
// Equation puzzles and layouts: the search in a worker hands its solutions over in batches of
// packed digits, kept here (a digit per unknown, a few bytes a solution); the list draws only
// the rows in view, rendered by the page's own engine, so it scrolls through millions.
// 中止 ends the worker at once and keeps what it had handed over.

const rowHeight = 22; // pixels; .virtual-list .row in style.css
// The list stops here, as the window's does: ten million solutions of ten unknowns are some
// 100 MB in the page.
const solutionLimit = 10_000_000;

class SolutionStore {
    constructor() {
        /** @type {Uint8Array[]} */
        this.chunks = [];
        /** @type {number[]} solutions before each chunk */
        this.starts = [];
        this.count = 0;
        this.width = 0;
    }

    /** @param {Uint8Array} digits @param {number} count */
    add(digits, count) {
        this.starts.push(this.count);
        this.chunks.push(digits);
        this.count += count;
    }

    /** The packed digits of solutions first .. first + n - 1. @param {number} first @param {number} n */
    slice(first, n) {
        const out = new Uint8Array(n * this.width);
        let filled = 0;
        let c = upperBound(this.starts, first) - 1;
        let at = first;
        while (filled < n && c < this.chunks.length) {
            const offset = (at - this.starts[c]) * this.width;
            const take = Math.min(n - filled, this.chunks[c].length / this.width - (at - this.starts[c]));
            out.set(this.chunks[c].subarray(offset, offset + take * this.width), filled * this.width);
            filled += take;
            at += take;
            c += 1;
        }
        return out;
    }
}

/** The first index whose value is above x. @param {number[]} sorted @param {number} x */
function upperBound(sorted, x) {
    let lo = 0;
    let hi = sorted.length;
    while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (sorted[mid] <= x) lo = mid + 1; else hi = mid;
    }
    return lo;
}

class EquationPanel {
    /** @param {Engines} engines */
    constructor(engines) {
        this.engines = engines;
        this.search = new SearchSlot(engines);
        this.memo = /** @type {HTMLTextAreaElement} */ (byId('equationMemo'));
        this.leadingZero = /** @type {HTMLInputElement} */ (byId('leadingZero'));
        this.base = /** @type {HTMLInputElement} */ (byId('base'));
        this.solveButton = /** @type {HTMLButtonElement} */ (byId('solveEquations'));
        this.cancelButton = /** @type {HTMLButtonElement} */ (byId('cancelEquations'));
        this.progress = /** @type {HTMLProgressElement} */ (byId('equationProgress'));
        this.status = byId('equationStatus');
        this.list = byId('solutionList');
        this.spacer = byId('solutionListSpacer');
        this.rows = byId('solutionListRows');
        this.layoutView = byId('layoutView');
        this.store = new SolutionStore();
        this.selected = -1;
        this.searching = false;
        this.run = 0; // raised by every search; batches of an older one are dropped
        this.drawPending = false;
        this.solveButton.addEventListener('click', () => this.solve());
        this.cancelButton.addEventListener('click', () => this.cancel());
        this.memo.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && event.ctrlKey) this.solve();
        });
        this.list.addEventListener('scroll', () => this.scheduleDraw());
        this.rows.addEventListener('click', (event) => {
            const row = /** @type {HTMLElement} */ (event.target).closest('.row');
            if (row) this.select(Number(/** @type {HTMLElement} */ (row).dataset.index));
        });
        this.list.addEventListener('keydown', (event) => {
            const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 15, PageUp: -15 }[event.key];
            if (step) {
                event.preventDefault();
                this.select(Math.max(0, Math.min(this.store.count - 1, this.selected + step)), true);
            } else if (event.key === 'End' || event.key === 'Home') {
                event.preventDefault();
                this.select(event.key === 'End' ? this.store.count - 1 : 0, true);
            }
        });
        this.saveButton = /** @type {HTMLButtonElement} */ (byId('saveSolutions'));
        this.saveButton.addEventListener('click', () => this.saveSolutions());
        this.solveButton.disabled = false;
    }

    /** @param {string} text @param {boolean} [isError] */
    showStatus(text, isError = false) {
        this.status.textContent = text;
        this.status.classList.toggle('error', isError);
    }

    async solve() {
        if (this.searching) return;
        const text = this.memo.value;
        const base = Number(this.base.value);
        const leadingZero = this.leadingZero.checked;
        const shown = this.engines.local.showEquations(text, base, leadingZero);
        this.store = new SolutionStore();
        this.selected = -1;
        this.layoutView.textContent = '';
        this.draw();
        if (shown.error) {
            this.showStatus(shown.error.text, true);
            this.placeCursor(shown.error.line, shown.error.column);
            return;
        }
        this.store.width = shown.width;
        const run = ++this.run;
        this.searching = true;
        this.updateButtons();
        this.progress.hidden = false;
        this.progress.value = 0;
        this.showStatus('探索中… 0個');
        this.started = performance.now();
        try {
            const result = await this.search.call('solveEquations',
                [text, base, leadingZero, solutionLimit, { callback: 'batch' }, { callback: 'progress' }], {
                    batch: (/** @type {Uint8Array} */ digits, /** @type {number} */ count) => {
                        if (run !== this.run) return;
                        this.store.add(digits, count);
                        if (this.selected < 0) this.select(0);
                        this.scheduleDraw();
                        this.showStatus(`探索中… ${this.store.count}個`);
                    },
                    progress: (/** @type {number} */ fraction) => {
                        if (run === this.run) this.progress.value = Math.round(fraction * 1000);
                    },
                });
            if (run !== this.run) return;
            this.elapsedMs = performance.now() - this.started;
            this.draw(); // the list complete when its status line says so
            this.showStatus(result.status);
        } catch {
            return; // stopped: cancel() has said so
        } finally {
            if (run === this.run) {
                this.searching = false;
                this.progress.hidden = true;
                this.updateButtons();
            }
        }
    }

    cancel() {
        if (!this.searching) return;
        this.search.stop();
        this.run++;
        this.searching = false;
        this.progress.hidden = true;
        this.showStatus(`中止しました。それまでに${this.store.count}個の解が見つかりました。`);
        this.updateButtons();
        this.scheduleDraw();
    }

    updateButtons() {
        this.solveButton.disabled = this.searching;
        this.cancelButton.disabled = !this.searching;
        this.saveButton.disabled = this.searching || this.store.count === 0;
    }

    // The solutions as the window saves them: one line each, then an empty line and the
    // status line, CR LF ended, in the chosen encoding; rendered a block at a time with a
    // pause between, so that the page answers while millions are written.
    async saveSolutions() {
        const utf8 = /** @type {HTMLSelectElement} */ (byId('solutionsEncoding')).value === 'utf-8';
        const store = this.store;
        /** @type {BlobPart[]} */
        const parts = [];
        const block = 100_000;
        this.saveButton.disabled = true;
        for (let first = 0; first < store.count; first += block) {
            const n = Math.min(block, store.count - first);
            parts.push(this.engines.local.equationSolutionsBytes(store.slice(first, n), n, utf8));
            await new Promise((resolve) => setTimeout(resolve, 0));
        }
        const end = this.engines.local.equationSolutionsEnd(this.status.textContent ?? '', utf8);
        if (end) parts.push(end);
        download(parts, 'solutions.txt');
        this.updateButtons();
    }

    /** Puts the cursor on the character a parse error names. @param {number} line @param {number} column */
    placeCursor(line, column) {
        if (line < 1) return;
        const lines = this.memo.value.split('\n');
        let at = 0;
        for (let i = 0; i < line - 1 && i < lines.length; ++i) at += lines[i].length + 1;
        at += Math.max(0, column - 1);
        this.memo.focus();
        this.memo.setSelectionRange(at, at);
    }

    scheduleDraw() {
        if (this.drawPending) return;
        this.drawPending = true;
        requestAnimationFrame(() => {
            this.drawPending = false;
            this.draw();
        });
    }

    // The rows in view and a few around them; the spacer gives the scroll bar its length.
    // Browsers cap an element's height (some 33 million pixels), so past that the rows are
    // spread over the height there is.
    draw() {
        const count = this.store.count;
        const maxHeight = 16_000_000;
        const fullHeight = count * rowHeight;
        const height = Math.min(fullHeight, maxHeight);
        this.spacer.style.height = `${height}px`;
        const viewRows = Math.ceil(this.list.clientHeight / rowHeight) + 1;
        const scrollable = Math.max(1, height - this.list.clientHeight);
        const fraction = height > this.list.clientHeight ? this.list.scrollTop / scrollable : 0;
        const first = Math.max(0, Math.min(count - viewRows,
            Math.floor(fraction * Math.max(0, count - viewRows + 1))));
        const n = Math.max(0, Math.min(viewRows, count - first));
        this.rows.style.top = `${this.list.scrollTop}px`;
        const lines = n > 0 ? this.engines.local.equationLines(this.store.slice(first, n), n) : [];
        this.rows.replaceChildren(...lines.map((/** @type {string} */ line, /** @type {number} */ k) => {
            const row = document.createElement('div');
            row.className = 'row';
            row.dataset.index = String(first + k);
            row.setAttribute('role', 'option');
            row.setAttribute('aria-selected', String(first + k === this.selected));
            const number = document.createElement('span');
            number.className = 'n';
            number.textContent = `${first + k + 1}`;
            row.append(number, line);
            return row;
        }));
        this.firstShown = first;
    }

    /** Selects solution i and shows it as printed. @param {number} i @param {boolean} [reveal] */
    select(i, reveal = false) {
        if (i < 0 || i >= this.store.count) return;
        this.selected = i;
        const rows = this.engines.local.equationRows(this.store.slice(i, 1));
        this.layoutView.textContent = rows.join('\n');
        if (reveal) this.reveal(i);
        this.scheduleDraw();
    }

    /** Scrolls so that solution i is in view. @param {number} i */
    reveal(i) {
        const count = this.store.count;
        const height = Math.min(count * rowHeight, 16_000_000);
        const viewRows = Math.ceil(this.list.clientHeight / rowHeight) + 1;
        const first = this.firstShown ?? 0;
        if (i >= first && i < first + viewRows - 1) return;
        const target = Math.max(0, i - Math.floor(viewRows / 2));
        const scrollable = Math.max(1, height - this.list.clientHeight);
        this.list.scrollTop = (target / Math.max(1, count - viewRows + 1)) * scrollable;
    }
}
