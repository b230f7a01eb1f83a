// The ```mermaid fenced blocks of a Markdown text, shared by parse.mjs and render.mjs.

// The fenced blocks whose info string is `mermaid`: an opening fence of three or more backticks
// or tildes, indented by at most three spaces, closed by a line of at least as many of the same
// character. Each comes with the line of its opening fence, from 1, and the lines right before
// its opening fence and right after its closing one (null where there is none); `text` is null
// for a block that is never closed.
export function mermaidBlocks(markdown) {
    const lines = markdown.split(/\r?\n/);
    const blocks = [];
    for (let i = 0; i < lines.length; i++) {
        const open = /^ {0,3}(`{3,}|~{3,})\s*([^\s`]*)/.exec(lines[i]);
        if (!open) continue;
        const fence = open[1];
        const close = new RegExp(`^ {0,3}${fence[0]}{${fence.length},}\\s*$`);
        let end = i + 1;
        while (end < lines.length && !close.test(lines[end])) end++;
        if (open[2] === 'mermaid') {
            const closed = end < lines.length;
            blocks.push({
                line: i + 1,
                text: closed ? lines.slice(i + 1, end).join('\n') : null,
                before: i > 0 ? lines[i - 1] : null,
                after: closed && end + 1 < lines.length ? lines[end + 1] : null,
            });
        }
        i = end;
    }
    return blocks;
}
