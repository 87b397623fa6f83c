// @ts-check
// The engines of the page: the WebAssembly module compiled once from the copy engine.js
// embeds, an instance on the page's own thread for the quick work (opening and saving files,
// rendering the rows in view), and workers for every search. A worker that is stopped is
// ended at once and replaced by a fresh one, which starts from the compiled module in a few
// milliseconds: a search never has to look up to be stopped.

/**
 * @typedef {{ wasm: string, glue: string, worker: string }} EmbeddedEngine
 * @typedef {{ [name: string]: (...values: any[]) => void }} Callbacks
 */

/** @type {EmbeddedEngine} */
// @ts-ignore: set by engine.js, which the build writes
const embeddedEngine = window.veltrumEngine;

class EngineWorker {
    /** @param {WebAssembly.Module} module @param {string} url */
    constructor(module, url) {
        this.worker = new Worker(url);
        /** @type {Map<number, { resolve: (v: any) => void, reject: (e: any) => void, callbacks: Callbacks }>} */
        this.pending = new Map();
        this.nextId = 1;
        this.busy = false;
        this.ready = new Promise((resolve) => {
            this.worker.onmessage = (event) => {
                if (event.data.type === 'ready') {
                    this.worker.onmessage = (e) => this.receive(e.data);
                    resolve(undefined);
                }
            };
        });
        this.worker.postMessage({ type: 'init', module });
    }

    /** @param {any} message */
    receive(message) {
        const call = this.pending.get(message.id);
        if (!call) {
            return;
        }
        if (message.callback) {
            call.callbacks[message.callback](...message.values);
            return;
        }
        this.pending.delete(message.id);
        this.busy = this.pending.size > 0;
        if ('error' in message) {
            call.reject(new Error(message.error));
        } else {
            call.resolve(message.result);
        }
    }

    /**
     * Calls a binding in the worker. An argument { callback: name } stands for callbacks[name].
     * @param {string} op @param {unknown[]} args @param {Callbacks} [callbacks]
     * @returns {Promise<any>}
     */
    async call(op, args, callbacks = {}) {
        await this.ready;
        const id = this.nextId++;
        this.busy = true;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, callbacks });
            this.worker.postMessage({ id, op, args });
        });
    }

    terminate() {
        this.worker.terminate();
        for (const call of this.pending.values()) {
            call.reject(new Error('stopped'));
        }
        this.pending.clear();
        this.busy = false;
    }
}

class Engines {
    /** @param {WebAssembly.Module} module @param {any} local */
    constructor(module, local) {
        this.module = module;
        /** The instance on the page's thread. */
        this.local = local;
        this.workerUrl = URL.createObjectURL(new Blob([embeddedEngine.glue, '\n', embeddedEngine.worker],
            { type: 'text/javascript' }));
    }

    /** A worker ready to take calls. */
    startWorker() {
        return new EngineWorker(this.module, this.workerUrl);
    }

    /** Compiles the embedded module and starts the page's own instance. */
    static async load() {
        const binary = Uint8Array.from(atob(embeddedEngine.wasm), (c) => c.charCodeAt(0));
        const module = await WebAssembly.compile(binary);
        const factory = new Function(`${embeddedEngine.glue}\nreturn createVeltrum;`)();
        const local = await factory({
            instantiateWasm(/** @type {WebAssembly.Imports} */ imports,
                /** @type {(i: WebAssembly.Instance, m: WebAssembly.Module) => void} */ receive) {
                WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
                return {};
            },
        });
        return new Engines(module, local);
    }
}

/**
 * A worker for one kind of search, replaced by a fresh one when stopped.
 */
class SearchSlot {
    /** @param {Engines} engines */
    constructor(engines) {
        this.engines = engines;
        this.worker = engines.startWorker();
    }

    /** @param {string} op @param {unknown[]} args @param {Callbacks} [callbacks] */
    call(op, args, callbacks) {
        return this.worker.call(op, args, callbacks);
    }

    /** Ends whatever runs now; the slot's next call goes to a fresh worker. */
    stop() {
        this.worker.terminate();
        this.worker = this.engines.startWorker();
    }
}

/** Opens a message box with the window's words, as the window's modal box does. */
function showMessage(/** @type {string} */ text) {
    const box = /** @type {HTMLDialogElement} */ (document.getElementById('messageBox'));
    /** @type {HTMLElement} */ (document.getElementById('messageText')).textContent = text;
    if (!box.open) {
        box.showModal();
    }
}

/** Offers bytes as a file to save. @param {BlobPart[]} parts @param {string} name */
function download(parts, name) {
    const url = URL.createObjectURL(new Blob(parts, { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

/** The element with this id. @template {HTMLElement} T @param {string} id @returns {T} */
function byId(id) {
    return /** @type {T} */ (document.getElementById(id));
}
