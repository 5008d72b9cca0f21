// What the web page costs beside its floor (floor.html: the same xterm.js,
// writing the prompt at once), each served over HTTP from this machine, in
// headless Chromium and Firefox.  Prints figures only; it asserts nothing.
//   - the time from navigation to the prompt in the page's text, the
//     median of 5 first visits, in each browser;
//   - what a first visit downloads, each file gzipped (gzip -9).
// Usage: NODE_PATH=<node_modules> node bench/web.js PAGE XTERM
// (PAGE: the unzipped page; XTERM: the @xterm/xterm package it came from)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [pageFolder, xtermFolder] = process.argv.slice(2).map((p) => path.resolve(p));
const prompt = 'enter les nombres binaires un a un en partant de la gauche(0<nombre<1)';
const runs = 5;

// The floor's folder: its page, and the page's own xterm.js and css.
const floorFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-floor-'));
for (const [from, name] of [[path.join(__dirname, 'floor.html'), 'index.html'], [path.join(__dirname, 'floor.js'), 'floor.js'],
	[path.join(xtermFolder, 'lib/xterm.js'), 'xterm.js'], [path.join(xtermFolder, 'css/xterm.css'), 'xterm.css']])
	fs.copyFileSync(from, path.join(floorFolder, name));

function serve(folder) {
	const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
		'.wasm': 'application/wasm', '.svg': 'image/svg+xml'};
	const server = http.createServer((request, response) => {
		const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
		const file = path.join(folder, path.normalize(name));
		if (!file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
			response.writeHead(404);
			response.end();
			return;
		}
		response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
			'Cache-Control': 'no-store'});
		fs.createReadStream(file).pipe(response);
	});
	return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;

// One first visit: milliseconds from navigation to the prompt, and the
// files it asked for.
async function visit(browser, base) {
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	const files = new Set();
	page.on('request', (request) => files.add(new URL(request.url()).pathname.replace(/^\/$/, '/index.html')));
	const start = Date.now();
	await page.goto(base);
	await page.waitForFunction((text) => {
		const rows = document.querySelector('#terminal .xterm-rows');
		return rows !== null && rows.textContent.replace(/\u00a0/g, ' ').includes(text);
	}, {polling: 'mutation', timeout: 20000}, prompt);
	const milliseconds = Date.now() - start;
	await context.close();
	return {milliseconds, files: [...files]};
}

async function main() {
	const rows = [];
	for (const [name, executable] of [['chromium', '/usr/bin/chromium'], ['firefox', '/usr/bin/firefox-esr']]) {
		const firefox = name === 'firefox';
		const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-bench-'));
		const browser = await puppeteer.launch({browser: firefox ? 'firefox' : 'chrome', executablePath: executable,
			headless: true, userDataDir: profile,
			args: firefox ? [] : ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
				'--disable-component-update', '--disable-sync', '--no-first-run']});
		for (const [what, folder] of [['floor', floorFolder], ['bin2dec', pageFolder]]) {
			const server = await serve(folder);
			const base = `http://127.0.0.1:${server.address().port}/`;
			await visit(browser, base); // the browser's own first start
			const times = [];
			let files = [];
			for (let i = 0; i < runs; i++) {
				const result = await visit(browser, base);
				times.push(result.milliseconds);
				files = result.files;
			}
			server.close();
			times.sort((a, b) => a - b);
			const existing = files.map((file) => path.join(folder, file)).filter((file) => fs.existsSync(file));
			const bytes = existing.reduce((sum, file) => sum + gzipped(file), 0);
			rows.push({browser: name, what, median: times[Math.floor(runs / 2)], bytes,
				files: existing.map((file) => path.basename(file)).sort().join(' ')});
		}
		await browser.close();
		fs.rmSync(profile, {recursive: true, force: true});
	}
	const xtermBytes = gzipped(path.join(floorFolder, 'xterm.js')) + gzipped(path.join(floorFolder, 'xterm.css'));
	console.log('page      browser   to the prompt, median of 5 (ms)  x floor   first visit, gzipped (bytes)  x xterm.js + css  files');
	for (const row of rows) {
		const floor = rows.find((r) => r.browser === row.browser && r.what === 'floor');
		console.log([row.what.padEnd(9), row.browser.padEnd(9), String(row.median).padStart(32),
			(row.median / floor.median).toFixed(2).padStart(8), String(row.bytes).padStart(29),
			(row.bytes / xtermBytes).toFixed(2).padStart(17), ' ' + row.files].join(' '));
	}
	fs.rmSync(floorFolder, {recursive: true, force: true});
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
