// Renders every ```mermaid block of a Markdown file in headless Chromium, as a hosting site's
// browser draws it, in Mermaid's default theme and in its dark one, and reads what was drawn.
// A drawing fails when it renders as Mermaid's error picture or as its placeholder for a text
// over maxTextSize. A memory picture (a block right under a `<!-- memory of P -->` line) also
// fails when the slots and entries, or the cells and the cells holding 1, that it shows are not
// what the line right under it counts.
//
// Usage: node render.mjs FILE.md SCRATCH_DIR, with MERMAID_HOME (the folder whose node_modules
// holds Mermaid and jsdom, from install_mermaid of .ci/lib.sh) and CHROMIUM (the browser) set,
// as .ci/render-check does. Keeps a PNG of each rendering in SCRATCH_DIR, named <file>-<n>-<theme>
// for drawing n (from 1), and prints one line per drawing that passed, with its screenshots;
// what fails goes to standard error. Exits 0 when every drawing passed, 1 otherwise, 2 on wrong
// usage.
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { availableParallelism, tmpdir } from 'node:os';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { mermaidBlocks } from './blocks.mjs';

const home = process.env.MERMAID_HOME;
const chromium = process.env.CHROMIUM;
if (!home || !chromium) {
    console.error('MERMAID_HOME or CHROMIUM is not set: run this through .ci/render-check');
    process.exit(2);
}
if (process.argv.length !== 4) {
    console.error('usage: node render.mjs FILE.md SCRATCH_DIR');
    process.exit(2);
}
const [file, scratch] = process.argv.slice(2);
const require = createRequire(join(home, 'package.json'));
const { JSDOM } = require('jsdom');
// The pinned Mermaid's browser build, from the cache: the page fetches nothing from the network.
const mermaidScript = pathToFileURL(join(home, 'node_modules/mermaid/dist/mermaid.min.js')).href;

// The page backgrounds are GitHub's light and dark ones.
const themes = [
    { theme: 'default', background: '#ffffff' },
    { theme: 'dark', background: '#0d1117' },
];
const margin = 16;
const widest = 4000;
// Headless Chromium paints only the top (height - 87) pixels of a window less than about 145
// pixels high, so no screenshot is smaller than this either way.
const smallest = 160;

// A page that draws each of `drawings` ([{ key, theme, text }]) in a div of its own, with the
// theme it names, through mermaid.run as a site does, one after the other. Each div keeps
// Mermaid's error, if any, and the size of what was drawn; the body says when all are done.
function page(drawings, background) {
    const data = JSON.stringify(drawings).replace(/</g, '\\u003c');
    return `<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>body { margin: ${margin}px; background: ${background}; }</style>
<script src="${mermaidScript}"></script>
</head><body>
<script>
(async () => {
    for (const { key, theme, text } of ${data}) {
        mermaid.initialize({ startOnLoad: false, theme });
        const drawing = document.createElement('div');
        drawing.id = key;
        drawing.textContent = text;
        document.body.append(drawing);
        try {
            await mermaid.run({ nodes: [drawing] });
        } catch (error) {
            drawing.dataset.error = error?.message ?? String(error);
        }
        const svg = drawing.querySelector('svg');
        if (svg) {
            drawing.dataset.width = Math.ceil(svg.getBoundingClientRect().width);
            drawing.dataset.height = Math.ceil(drawing.getBoundingClientRect().height);
        }
    }
    document.body.dataset.maxTextSize = mermaid.mermaidAPI.getConfig().maxTextSize;
    document.body.dataset.done = 'yes';
})();
</script>
</body></html>
`;
}

// Opens `html` in headless Chromium with a window of `width` x `height`, and returns the DOM once
// drawn; with `screenshot`, also writes a PNG of the window there.
function browse(work, name, html, width, height, screenshot) {
    const pagePath = join(work, `${name}.html`);
    writeFileSync(pagePath, html);
    const args = [
        '--headless',
        '--no-sandbox',
        '--disable-gpu',
        '--hide-scrollbars',
        '--no-first-run',
        `--user-data-dir=${join(work, `${name}.profile`)}`,
        // No host name resolves: the page cannot reach a network even by mistake.
        '--host-resolver-rules=MAP * ~NOTFOUND',
        '--virtual-time-budget=10000',
        `--window-size=${width},${height}`,
        ...(screenshot ? [`--screenshot=${resolve(screenshot)}`] : []),
        '--dump-dom',
        pathToFileURL(pagePath).href,
    ];
    return new Promise((done, fail) => {
        execFile(chromium, args, { maxBuffer: 1 << 28, timeout: 120_000 }, (error, dom, log) => {
            if (error || !/<body[^>]* data-done="yes"/.test(dom)) {
                const why = error?.message.split('\n')[0] ?? 'the page did not finish drawing';
                fail(new Error(`Chromium on ${pagePath}: ${why}\n${log.trim()}`));
            } else {
                done(dom);
            }
        });
    });
}

// Runs the functions `tasks` with at most `limit` of them at a time; their results, in order.
async function inParallel(tasks, limit) {
    const results = [];
    let next = 0;
    const worker = async () => {
        while (next < tasks.length) {
            const index = next++;
            results[index] = await tasks[index]();
        }
    };
    await Promise.all(Array.from({ length: Math.min(limit, tasks.length) }, worker));
    return results;
}

// What the line under a memory picture counts: lists and their entries, or cells and those that
// hold 1; null for a line of another form.
function counts(line) {
    let match = /^(\d+) lists? holding (\d+) (?:\(neighbour, weight\) )?entr(?:y|ies)(;|$)/
        .exec(line ?? '');
    if (match) return { lists: Number(match[1]), entries: Number(match[2]) };
    match = /^(\d+) cells?, (\d+) of them 1(;|$)/.exec(line ?? '');
    if (match) return { cells: Number(match[1]), ones: Number(match[2]) };
    return null;
}

function counted(count, singular, plural) {
    return `${count} ${count === 1 ? singular : plural}`;
}

const indent = (text) => text.split('\n').map((line) => `    ${line}`).join('\n');

// What one rendering shows, read from the DOM Chromium dumped: `problem` says what is wrong,
// `shows` what a memory picture holds; `size` is the drawing's width and height.
function examine(dom, key, block, count) {
    const { document } = new JSDOM(dom).window;
    const drawing = document.getElementById(key);
    const svg = drawing?.querySelector('svg');
    const size = svg ? [Number(drawing.dataset.width), Number(drawing.dataset.height)] : null;
    const error = drawing?.dataset.error;
    if (!svg) {
        return { problem: `Mermaid drew nothing${error ? `:\n${indent(error)}` : ''}` };
    }
    if (svg.getAttribute('aria-roledescription') === 'error') {
        return { size, problem: `renders as Mermaid's error picture:\n${indent(error ?? '')}` };
    }
    if (svg.textContent.includes('Maximum text size in diagram exceeded')) {
        const limit = document.body.dataset.maxTextSize;
        return {
            size,
            problem: `renders as Mermaid's "Maximum text size in diagram exceeded" placeholder: ` +
                `its text has ${block.text.length} characters, more than maxTextSize, ${limit}`,
        };
    }
    if (error) return { size, problem: `Mermaid stopped with an error:\n${indent(error)}` };
    if (!count) return { size };

    // The blocks drawn, by the ids the drawing gives them; Mermaid puts the SVG's id before each.
    const prefix = `${svg.id}-`;
    const drawn = [...svg.querySelectorAll('g.node')]
        .filter((node) => node.id.startsWith(prefix))
        .map((node) => ({ id: node.id.slice(prefix.length), node }));
    const those = (pattern) => drawn.filter(({ id }) => pattern.test(id));
    let shows;
    let right;
    if ('lists' in count) {
        const slots = those(/^s\d+$/).length;
        const entries = those(/^e\d+_\d+$/).length;
        shows = `${counted(slots, 'slot', 'slots')} and ${counted(entries, 'entry', 'entries')}`;
        right = slots === count.lists && entries === count.entries;
    } else {
        const cells = those(/^c\d+_\d+$/);
        const labelled = cells.filter(({ node }) => node.textContent.trim() === '1').length;
        const filled = cells.filter(({ node }) =>
            node.classList.contains('one') || node.classList.contains('diagonalOne')).length;
        shows = `${counted(cells.length, 'cell', 'cells')}, ${labelled} of them labelled 1 and ` +
            `${filled} filled as 1`;
        right = cells.length === count.cells && labelled === count.ones && filled === count.ones;
    }
    const problem = `its line says "${block.after}", but the picture shows ${shows}`;
    return right ? { size, shows } : { size, problem };
}

let markdown;
try {
    markdown = readFileSync(file, 'utf8');
} catch (error) {
    console.error(`${file}: cannot be read: ${error.message}`);
    process.exit(1);
}
const blocks = mermaidBlocks(markdown);
if (blocks.length === 0) {
    console.error(`${file}: has no mermaid block`);
    process.exit(1);
}
const unclosed = blocks.find(({ text }) => text === null);
if (unclosed) {
    console.error(`${file}: drawing ${blocks.indexOf(unclosed) + 1} (line ${unclosed.line}): ` +
        'the block is never closed');
    process.exit(1);
}

const name = basename(file, extname(file));
mkdirSync(scratch, { recursive: true });
// Screenshots of an earlier run, which may have had more drawings.
const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const themeNames = themes.map(({ theme }) => theme).join('|');
const earlier = new RegExp(`^${escaped}-\\d+-(${themeNames})\\.png$`);
for (const old of readdirSync(scratch).filter((entry) => earlier.test(entry))) {
    rmSync(join(scratch, old));
}
const work = mkdtempSync(join(tmpdir(), 'render-check-'));
let failed = false;
try {
    // First every rendering on one wide page, for its size; then each one alone in a window of
    // that size, for its screenshot and for the checks.
    const renderings = blocks.flatMap((block, index) => themes.map(({ theme, background }) => ({
        block,
        index,
        theme,
        background,
        key: `drawing-${index + 1}-${theme}`,
        screenshot: join(scratch, `${name}-${index + 1}-${theme}.png`),
    })));
    const all = page(renderings.map(({ key, theme, block }) => ({ key, theme, text: block.text })),
        '#ffffff');
    const measured = await browse(work, 'sizes', all, widest, 1000);
    const sizes = renderings.map(({ key, block }) => examine(measured, key, block, null).size);
    const doms = await inParallel(renderings.map((rendering, index) => () => {
        const { key, theme, background, block, screenshot } = rendering;
        const [width, height] = sizes[index] ?? [800, 600];
        const fit = (length) => Math.min(Math.max(length + 2 * margin, smallest), widest);
        return browse(work, key, page([{ key, theme, text: block.text }], background),
            fit(width), fit(height), screenshot);
    }), Math.max(1, Math.min(8, availableParallelism())));

    for (const [index, block] of blocks.entries()) {
        const memory = /^<!-- memory of (.+) -->$/.exec(block.before ?? '');
        const where = `${file}: drawing ${index + 1} (line ${block.line})` +
            (memory ? `, memory of ${memory[1]}` : '');
        const count = memory ? counts(block.after) : null;
        const mine = renderings.filter((rendering) => rendering.index === index);
        const screenshots = mine.map(({ screenshot }) => screenshot).join(' ');
        const results = mine.map((rendering) =>
            examine(doms[renderings.indexOf(rendering)], rendering.key, block, count));
        const problems = results.map(({ problem }) => problem);
        const messages = [];
        if (memory && !count) {
            messages.push(`${where}: the line under it, "${block.after ?? ''}", counts neither ` +
                'lists nor cells');
        }
        if (problems.every((problem) => problem && problem === problems[0])) {
            messages.push(`${where}: ${problems[0]}`);
        } else {
            for (const [i, problem] of problems.entries()) {
                if (problem) messages.push(`${where}, ${mine[i].theme} theme: ${problem}`);
            }
        }
        if (messages.length > 0) {
            console.error(`${messages.join('\n')}\n    screenshots: ${screenshots}`);
            failed = true;
        } else {
            const shows = results[0].shows ? `${results[0].shows}, as its line says` : 'drawn';
            console.log(`${where}: ${shows}, in both themes; screenshots: ${screenshots}`);
        }
    }
} catch (error) {
    console.error(`${file}: ${error.message}`);
    failed = true;
} finally {
    rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
