// @ts-check
// The generator over a word list the user opens: puzzles with exactly one solution appear as
// they are found; clicking one puts it into the addition puzzle's memos.

class GeneratorPanel {
    /** @param {Engines} engines @param {AdditionPanel} addition @param {(tab: string) => void} showTab */
    constructor(engines, addition, showTab) {
        this.search = new SearchSlot(engines);
        this.addition = addition;
        this.showTab = showTab;
        this.startButton = /** @type {HTMLButtonElement} */ (byId('startGenerator'));
        this.stopButton = /** @type {HTMLButtonElement} */ (byId('stopGenerator'));
        this.progress = /** @type {HTMLProgressElement} */ (byId('generatorProgress'));
        this.status = byId('generatorStatus');
        this.table = /** @type {HTMLTableSectionElement} */ (byId('puzzles').querySelector('tbody'));
        /** @type {{ problem: string, annotation: string }[]} */
        this.found = [];
        this.running = false;
        this.usableWords = 0;
        this.startButton.addEventListener('click', () => this.start());
        this.stopButton.addEventListener('click', () => this.stop());
        this.table.addEventListener('click', (event) => {
            const row = /** @type {HTMLElement} */ (event.target).closest('tr');
            if (row) this.take(Number(row.dataset.index));
        });
        this.startButton.disabled = false;
    }

    /** @param {string} state */
    showCount(state) {
        let text = `${state} ${this.found.length} 問`;
        if (this.usableWords > 0) text += `（使える単語 ${this.usableWords} 語）`;
        this.status.textContent = text;
    }

    /** @param {string} id */
    number(id) {
        return Number(/** @type {HTMLInputElement} */ (byId(id)).value);
    }

    /** @param {string} id */
    checked(id) {
        return /** @type {HTMLInputElement} */ (byId(id)).checked;
    }

    async start() {
        const file = /** @type {HTMLInputElement} */ (byId('wordFile')).files?.[0];
        if (!file) {
            this.status.textContent = '単語リストのファイルを選んでください。';
            return;
        }
        if (!this.checked('useLatin') && !this.checked('useKana') && !this.checked('useKanji')) {
            this.status.textContent = '使う文字を一つ以上選んでください。';
            return;
        }
        this.status.textContent = '単語リストを読んでいます…';
        const words = new Uint8Array(await file.arrayBuffer());
        this.found = [];
        this.usableWords = 0;
        this.table.replaceChildren();
        this.running = true;
        this.updateButtons();
        this.progress.hidden = false;
        this.showCount('作問中…');
        const options = {
            addends: this.number('addends'), minChars: this.number('minLength'),
            maxChars: this.number('maxLength'), latin: this.checked('useLatin'),
            kana: this.checked('useKana'), kanji: this.checked('useKanji'),
            maxPuzzles: this.number('maxPuzzles'), seed: this.checked('useSeed') ? this.number('seed') : null,
        };
        try {
            const result = await this.search.call('generateFromWords',
                [words, options, { callback: 'puzzle' }, { callback: 'progress' }], {
                    puzzle: (/** @type {any} */ p) => this.add(p),
                    progress: (/** @type {number} */ f) => {
                        this.progress.value = Math.round(f * 1000);
                    },
                });
            if (result.error) {
                this.status.textContent = result.error;
            } else {
                this.usableWords = result.usableWords;
                this.showCount('完了');
            }
        } catch {
            this.showCount('停止しました');
        }
        this.running = false;
        this.progress.hidden = true;
        this.updateButtons();
    }

    stop() {
        if (!this.running) return;
        this.search.stop();
    }

    /** @param {{ text: string, solution: string, difficulty: number, problem: string, annotation: string }} puzzle */
    add(puzzle) {
        const row = document.createElement('tr');
        row.dataset.index = String(this.found.length);
        for (const text of [puzzle.text, puzzle.solution, String(puzzle.difficulty)]) {
            const cell = document.createElement('td');
            cell.textContent = text;
            row.append(cell);
        }
        this.table.append(row);
        this.found.push(puzzle);
        this.showCount('作問中…');
    }

    /** Puts puzzle i into the addition puzzle's memos. @param {number} i */
    take(i) {
        const puzzle = this.found[i];
        if (!puzzle) return;
        this.addition.problem.value = puzzle.problem;
        this.addition.annotation.value = puzzle.annotation;
        this.addition.resetResults();
        this.addition.edited();
        this.showTab('addition');
    }

    updateButtons() {
        this.startButton.disabled = this.running;
        this.stopButton.disabled = !this.running;
    }
}
