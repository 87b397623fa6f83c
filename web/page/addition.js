// @ts-check
// The addition puzzle: the problem memo with its verdict while typing, 解く, the 筆算 view
// of solution n of m with 先頭/前/後/最後, the status lines, the annotation, problem files
// and the result report. The solutions stay in the worker that found them; the view asks it
// for one at a time, so stepping to the last of millions costs one lookup.

// The pause after an edit before the verdict is counted, as in the window.
const verdictPauseMs = 15;

class AdditionPanel {
    /** @param {Engines} engines */
    constructor(engines) {
        this.engines = engines;
        this.solver = new SearchSlot(engines);
        this.verdictWorker = new SearchSlot(engines);
        this.problem = /** @type {HTMLTextAreaElement} */ (byId('problem'));
        this.annotation = /** @type {HTMLTextAreaElement} */ (byId('annotation'));
        this.status = /** @type {HTMLTextAreaElement} */ (byId('status'));
        this.verdict = byId('verdict');
        this.view = byId('solutionView');
        this.index = /** @type {HTMLInputElement} */ (byId('solutionIndex'));
        this.count = byId('solutionCount');
        this.buttons = {
            solve: /** @type {HTMLButtonElement} */ (byId('solve')),
            cancel: /** @type {HTMLButtonElement} */ (byId('cancelAddition')),
            first: /** @type {HTMLButtonElement} */ (byId('first')),
            previous: /** @type {HTMLButtonElement} */ (byId('previous')),
            next: /** @type {HTMLButtonElement} */ (byId('next')),
            last: /** @type {HTMLButtonElement} */ (byId('last')),
            report: /** @type {HTMLButtonElement} */ (byId('saveReport')),
        };
        this.total = 0;     // solutions of the last solve
        this.current = -1;  // 0-based index shown, -1 for none
        this.shownRequest = 0; // raised by every view request; only the latest is shown
        this.verdictGeneration = 0;
        /** @type {number | undefined} */
        this.verdictTimer = undefined;
        this.solving = false;
        this.hinter = new SearchSlot(engines);
        /** @type {{ steps: string[], answer: string, grade: string } | null} */
        this.explanation = null; // the deduction engine's steps for the memo as it stands
        this.hintsShown = 0;
        this.wire();
    }

    wire() {
        this.problem.addEventListener('input', () => this.edited());
        this.buttons.solve.addEventListener('click', () => this.solve());
        this.buttons.cancel.addEventListener('click', () => this.cancel());
        this.buttons.first.addEventListener('click', () => this.show(0));
        this.buttons.previous.addEventListener('click', () => this.show(this.current - 1));
        this.buttons.next.addEventListener('click', () => this.show(this.current + 1));
        this.buttons.last.addEventListener('click', () => this.show(this.total - 1));
        this.buttons.report.addEventListener('click', () => this.saveReport());
        this.index.addEventListener('change', () => {
            const n = Number(this.index.value.replace(/[,，\s]/g, ''));
            if (Number.isInteger(n) && n >= 1 && n <= this.total) {
                this.show(n - 1);
            } else {
                this.index.value = String(this.current + 1);
            }
        });
        byId('hint').addEventListener('click', () => this.nextHint());
        byId('clear').addEventListener('click', () => this.clearAll());
        byId('openProblem').addEventListener('click', () => byId('problemFile').click());
        byId('problemFile').addEventListener('change', (event) => this.openFile(/** @type {HTMLInputElement} */ (event.target)));
        byId('saveProblem').addEventListener('click', () => this.saveProblem());
        this.buttons.solve.disabled = false;
        this.edited();
    }

    get utf8Files() {
        return /** @type {HTMLSelectElement} */ (byId('fileEncoding')).value === 'utf-8';
    }

    // The verdict follows the memo: every edit drops the count in flight (by ending its worker
    // when it is still busy) and a new one starts after a short pause.
    edited() {
        this.dropHints();
        const generation = ++this.verdictGeneration;
        if (this.verdictWorker.worker.busy) {
            this.verdictWorker.stop();
        }
        clearTimeout(this.verdictTimer);
        this.verdictTimer = window.setTimeout(async () => {
            const text = this.problem.value;
            const busy = setTimeout(() => {
                if (generation === this.verdictGeneration) this.verdict.textContent = '判定中…';
            }, 300);
            try {
                const result = await this.verdictWorker.call('additionVerdict', [text]);
                if (generation === this.verdictGeneration) {
                    this.verdict.textContent = result.text;
                }
            } catch {
                // stopped for a newer text
            } finally {
                clearTimeout(busy);
            }
        }, verdictPauseMs);
    }

    // The hints: the deduction engine's steps, one more a click, then its answer and grade.
    async nextHint() {
        if (!this.explanation) {
            const text = this.problem.value;
            if (this.hinter.worker.busy) return;
            const explained = await this.hinter.call('explainAddition', [text]);
            if (text !== this.problem.value) return; // edited meanwhile
            if (explained.error) {
                showMessage(explained.error);
                return;
            }
            this.explanation = explained;
        }
        const explanation = /** @type {{ steps: string[], answer: string, grade: string }} */ (this.explanation);
        if (this.hintsShown < explanation.steps.length) {
            const item = document.createElement('li');
            item.textContent = explanation.steps[this.hintsShown++];
            byId('hintSteps').append(item);
            item.scrollIntoView({ block: 'nearest' });
        }
        if (this.hintsShown === explanation.steps.length) {
            byId('hintEnd').textContent = `${explanation.answer}\n${explanation.grade}`;
        }
    }

    dropHints() {
        if (this.hinter.worker.busy) this.hinter.stop();
        this.explanation = null;
        this.hintsShown = 0;
        byId('hintSteps').replaceChildren();
        byId('hintEnd').textContent = '';
    }

    resetResults() {
        this.total = 0;
        this.current = -1;
        this.status.value = '';
        this.view.textContent = '';
        this.index.value = '';
        this.count.textContent = '';
        this.updateButtons();
    }

    updateButtons() {
        const has = this.total > 0 && this.current >= 0;
        const solving = this.solving;
        this.buttons.solve.disabled = solving;
        this.buttons.cancel.disabled = !solving;
        this.buttons.first.disabled = solving || !has || this.current === 0;
        this.buttons.previous.disabled = solving || !has || this.current === 0;
        this.buttons.next.disabled = solving || !has || this.current === this.total - 1;
        this.buttons.last.disabled = solving || !has || this.current === this.total - 1;
        this.index.disabled = solving || !has;
        this.buttons.report.disabled = solving || !this.solved;
    }

    async solve() {
        this.resetResults();
        this.solving = true;
        this.solved = false;
        this.updateButtons();
        const started = performance.now();
        try {
            const result = await this.solver.call('solveAddition', [this.problem.value]);
            this.solving = false;
            if (result.errorBox) {
                this.updateButtons();
                showMessage(result.errorBox);
                return;
            }
            this.solved = !result.outOfMemory;
            this.total = result.count;
            this.status.value = result.status.join('\n');
            this.lastSolveMs = performance.now() - started;
            if (this.total > 0) {
                await this.show(0);
            }
        } catch {
            this.solving = false; // stopped
        }
        this.updateButtons();
    }

    cancel() {
        this.solver.stop();
        this.solving = false;
        this.resetResults();
    }

    /** Shows solution `i` (0-based) of the last solve. @param {number} i */
    async show(i) {
        if (i < 0 || i >= this.total) {
            return;
        }
        const request = ++this.shownRequest;
        const lines = await this.solver.call('additionSolution', [i]);
        if (request !== this.shownRequest || !lines) {
            return;
        }
        this.current = i;
        this.view.textContent = lines.join('\n');
        this.index.value = String(i + 1);
        this.count.textContent = String(this.total);
        this.updateButtons();
    }

    clearAll() {
        this.problem.value = '';
        this.annotation.value = '';
        this.resetResults();
        this.edited();
    }

    /** @param {HTMLInputElement} input */
    async openFile(input) {
        const file = input.files?.[0];
        input.value = '';
        if (!file) {
            return;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        const opened = this.engines.local.openProblemFile(bytes, this.utf8Files);
        this.problem.value = opened.problem;
        this.annotation.value = opened.annotation;
        this.resetResults();
        this.edited();
        if (opened.error) {
            showMessage(opened.error);
        } else if (opened.warning) {
            showMessage(opened.warning);
        }
        this.fileName = file.name;
    }

    saveProblem() {
        const saved = this.engines.local.saveProblemFile(this.annotation.value, this.problem.value, this.utf8Files);
        if (saved.error) {
            showMessage(saved.error);
            return;
        }
        download([saved.bytes], this.fileName ?? 'problem.txt');
    }

    // The report as veltrum-cli writes it, streamed out of the worker a block at a time.
    async saveReport() {
        /** @type {BlobPart[]} */
        const blocks = [];
        const refusal = await this.solver.call('additionReport',
            [this.annotation.value, this.problem.value, this.status.value, this.utf8Files, { callback: 'block' }],
            { block: (/** @type {Uint8Array<ArrayBuffer>} */ b) => blocks.push(b) });
        if (refusal) {
            showMessage(refusal);
            return;
        }
        download(blocks, 'result.txt');
    }
}
