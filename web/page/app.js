// @ts-check
// The page: loads the engines, then wires the three panels and the tabs between them.

/** Shows one panel. @param {string} name */
function showTab(name) {
    for (const panel of ['addition', 'equations', 'generator']) {
        byId(panel).hidden = panel !== name;
        byId(`tab-${panel}`).setAttribute('aria-selected', String(panel === name));
    }
}

async function startPage() {
    const state = byId('engineState');
    for (const panel of ['addition', 'equations', 'generator']) {
        byId(`tab-${panel}`).addEventListener('click', () => showTab(panel));
    }
    try {
        const engines = await Engines.load();
        const addition = new AdditionPanel(engines);
        const equations = new EquationPanel(engines);
        const generator = new GeneratorPanel(engines, addition, showTab);
        // For the tests and the curious: the panels, and when the engines were ready.
        Object.assign(window, { veltrum: { engines, addition, equations, generator } });
        state.textContent = '';
        document.body.dataset.ready = String(performance.now());
    } catch (error) {
        state.textContent = `エンジンを読み込めませんでした: ${error}`;
    }
}

startPage();
