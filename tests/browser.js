// What the web page's tests and its benchmark share: a small static server
// of a folder on this machine, and a headless browser started as both need
// it.  Needs puppeteer-core on NODE_PATH.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {
	'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
	'.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
	'.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

// Serves FOLDER on 127.0.0.1, at a port of its own, as any static server
// does: the folder's index.html for its root, 404 for anything else that
// is not one of its files.  headers: more headers for every answer.
// Resolves to {url, paths, stop}: the folder's address, every path asked
// for, and a function that stops it, open connections too.
function serve(folder, headers = {}) {
	const root = path.resolve(folder);
	const paths = [];
	const server = http.createServer((request, response) => {
		const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/\/$/, '/index.html');
		paths.push(name);
		const file = path.join(root, path.normalize(name));
		if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
			response.writeHead(404);
			response.end();
			return;
		}
		response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...headers});
		fs.createReadStream(file).pipe(response);
	});
	return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
		url: `http://127.0.0.1:${server.address().port}/`,
		paths,
		stop: () => new Promise((done) => {
			server.close(done);
			server.closeAllConnections();
		}),
	})));
}

// The browser at EXECUTABLE (Chromium or Firefox, told by its name),
// headless, with a new profile that close() removes.  Chromium is kept
// from the network it would reach for by itself.
async function launch(executable) {
	const firefox = /firefox/.test(path.basename(executable));
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-browser-'));
	const browser = await puppeteer.launch({
		browser: firefox ? 'firefox' : 'chrome',
		executablePath: executable,
		headless: true,
		userDataDir: profile,
		args: firefox ? [] : ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
			'--disable-component-update', '--disable-sync', '--no-first-run'],
	});
	return {
		browser,
		firefox,
		close: async () => {
			await browser.close();
			fs.rmSync(profile, {recursive: true, force: true});
		},
	};
}

module.exports = {serve, launch};
