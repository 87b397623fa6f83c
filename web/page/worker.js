// @ts-check
// A worker of the page: one instance of the engines, running one call at a time. The page
// sends the compiled module first, then calls by name; a callback argument comes back as
// messages while the call runs, so the page sees solutions and progress as they are found.
// Stopping a call is ending the worker: the page starts a fresh one from the same module.

/** @type {any} */
const scope = self;
/** @type {any} */
let engine = null;

/** Byte arrays go across without a copy. @param {unknown[]} values */
function transferables(values) {
    return values.flatMap((value) => (value instanceof Uint8Array ? [value.buffer] : []));
}

scope.onmessage = async (/** @type {MessageEvent} */ event) => {
    const message = event.data;
    if (message.type === 'init') {
        /** @type {WebAssembly.Module} */
        const module = message.module;
        engine = await scope.createVeltrum({
            instantiateWasm(/** @type {WebAssembly.Imports} */ imports,
                /** @type {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} */ receive) {
                WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
                return {};
            },
        });
        scope.postMessage({ type: 'ready' });
        return;
    }
    const { id, op, args } = message;
    const callArgs = args.map((/** @type {any} */ arg) =>
        arg !== null && typeof arg === 'object' && typeof arg.callback === 'string'
            ? (/** @type {unknown[]} */ ...values) =>
                scope.postMessage({ id, callback: arg.callback, values }, transferables(values))
            : arg);
    try {
        // The size of the instance's memory, for the benchmarks.
        const result = op === 'memoryBytes' ? engine.HEAPU8.byteLength : engine[op](...callArgs);
        scope.postMessage({ id, result });
    } catch (error) {
        scope.postMessage({ id, error: String(error) });
    }
};
