// Parses every ```mermaid fenced block of the Markdown files named on the command line with
// Mermaid itself, so that a drawing a hosting site would fail to render fails here first.
// Prints one line per drawing; a drawing Mermaid rejects is shown with Mermaid's error, and a
// file with no drawing at all is an error too. Exits 0 when every drawing parsed, 1 otherwise,
// 2 on wrong usage.
//
// MERMAID_HOME names the folder whose node_modules holds Mermaid and jsdom, as installed from
// the lock file beside this script by install_mermaid of .ci/lib.sh.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { mermaidBlocks } from './blocks.mjs';

const home = process.env.MERMAID_HOME;
if (!home) {
    console.error('MERMAID_HOME is not set: run this through .ci/mermaid-check');
    process.exit(2);
}
const files = process.argv.slice(2);
if (files.length === 0) {
    console.error('usage: node parse.mjs FILE.md...');
    process.exit(2);
}

const require = createRequire(join(home, 'package.json'));
const { JSDOM } = require('jsdom');

// Mermaid cleans every edge label with a sanitizer that binds to the browser's window when it
// loads (with none, a labelled edge fails with "DOMPurify.addHook is not a function"), so the
// globals are set before Mermaid is imported.
const { window } = new JSDOM('<!DOCTYPE html><html><body></body></html>');
globalThis.window = window;
globalThis.document = window.document;
const { default: mermaid } = await import(pathToFileURL(require.resolve('mermaid')).href);
mermaid.initialize({ startOnLoad: false });

let failed = false;
for (const file of files) {
    let markdown;
    try {
        markdown = readFileSync(file, 'utf8');
    } catch (error) {
        console.error(`${file}: cannot be read: ${error.message}`);
        failed = true;
        continue;
    }
    const blocks = mermaidBlocks(markdown);
    if (blocks.length === 0) {
        console.error(`${file}: has no mermaid block`);
        failed = true;
    }
    for (const [index, { line, text }] of blocks.entries()) {
        const where = `${file}: drawing ${index + 1} (line ${line})`;
        if (text === null) {
            console.error(`${where}: the block is never closed`);
            failed = true;
            continue;
        }
        try {
            await mermaid.parse(text);
            console.log(`${where}: parsed`);
        } catch (error) {
            const drawing = text.split('\n').map((l) => `    | ${l}`).join('\n');
            console.error(`${where}: rejected by Mermaid\n${drawing}\n${error.message ?? error}`);
            failed = true;
        }
    }
}
process.exit(failed ? 1 : 0);
