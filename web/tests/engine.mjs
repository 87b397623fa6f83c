// Loads the WebAssembly engines into Node for the binding tests and benchmarks, and runs the
// native veltrum-cli beside them.
// @ts-check
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The emscripten output (veltrum.js, veltrum.wasm) and the native command-line tool.
export const wasmDir = process.env.VELTRUM_WASM_DIR ?? path.join(sourceDir, 'build/web/web');
export const nativeCli =
    process.env.VELTRUM_CLI ?? path.join(sourceDir, 'build/dev/cli/veltrum-cli');

/** @returns {Promise<any>} the module with the bindings */
export async function loadEngine() {
    const require = createRequire(import.meta.url);
    const createVeltrum = require(path.join(wasmDir, 'veltrum.js'));
    // This emscripten fetches the binary when fetch exists, which Node's cannot do for a
    // path: it is handed over instead.
    return createVeltrum({ wasmBinary: readFileSync(path.join(wasmDir, 'veltrum.wasm')) });
}

/**
 * Runs veltrum-cli; its standard output as bytes (exit status 0 expected).
 * @param {string[]} args
 * @param {string | Buffer} [input]
 */
export function runCli(args, input) {
    const run = spawnSync(nativeCli, args, { input, maxBuffer: 1 << 30 });
    if (run.status !== 0) {
        throw new Error(`veltrum-cli ${args.join(' ')}: ${run.stderr.toString()}`);
    }
    return run.stdout;
}

/**
 * The addition report the page downloads, as one Buffer.
 * @param {any} engine
 * @param {string} annotation @param {string} problem @param {string} status
 * @param {boolean} [utf8]
 */
export function pageReport(engine, annotation, problem, status, utf8 = false) {
    /** @type {Buffer[]} */
    const blocks = [];
    const refusal = engine.additionReport(annotation, problem, status, utf8, (/** @type {Uint8Array} */ b) =>
        blocks.push(Buffer.from(b)));
    if (refusal) {
        throw new Error(refusal);
    }
    return Buffer.concat(blocks);
}
