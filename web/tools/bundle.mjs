// Lays out the web page as a folder of static files that works from any web server and
// straight from the disk (file://), where a browser fetches nothing: the WebAssembly binary,
// the engines' JavaScript and the worker's are embedded in engine.js, which the page loads as
// a plain script.
//
//     node bundle.mjs GLUE.js ENGINE.wasm PAGE_DIR OUT_DIR
// @ts-check
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [glue, wasm, pageDir, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error('usage: node bundle.mjs GLUE.js ENGINE.wasm PAGE_DIR OUT_DIR');
    process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const page = readdirSync(pageDir).filter((name) => /\.(html|css|js)$/.test(name) && name !== 'worker.js');
for (const name of page) {
    copyFileSync(path.join(pageDir, name), path.join(outDir, name));
}
const embedded = {
    wasm: readFileSync(wasm).toString('base64'),
    glue: readFileSync(glue, 'utf8'),
    worker: readFileSync(path.join(pageDir, 'worker.js'), 'utf8'),
};
writeFileSync(path.join(outDir, 'engine.js'),
    '// The engines of the page, embedded so that it needs no fetch (made by web/tools/bundle.mjs).\n' +
    `var veltrumEngine = ${JSON.stringify(embedded)};\n`);
