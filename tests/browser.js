// What the web page's tests and its benchmark share: a small static server
// of a folder on this machine, a browser started as they need it, and the
// programs they start beside it, an X server among them.  Needs
// puppeteer-core on NODE_PATH.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const types = {
	'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
	'.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
	'.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

// Serves FOLDER on 127.0.0.1, at a port of its own, as any static server
// does: the folder's index.html for its root, a redirect (301) from a
// folder's address without its final slash to the address with it, 404
// for anything else that is not one of its files, each file with its
// Last-Modified, and 304 for a request that has it already.  options:
// headers, more headers for every answer, the redirect's too; types, the
// Content-Type to send for each path named, in place of its own; delays,
// milliseconds to wait before answering each path named; gzip, true to
// send every file gzipped; folderWithoutSlash, true to answer a folder's
// address without its final slash with its index.html, as some hosts do,
// in place of the redirect; partial, true to answer every file with 206
// Partial Content, the whole file as its one part, as some hosts do to a
// plain request.  Resolves to {url, paths, sent, bytes, stop}:
// the folder's address, every path asked for, every path answered with
// its file, a function that gives the bytes of every answer's body so far,
// and a function that stops it, open connections too.
function serve(folder, {headers = {}, types: typeOf = {}, delays = {}, gzip = false, folderWithoutSlash = false,
	partial = false} = {}) {
	const root = path.resolve(folder);
	const paths = [];
	const sent = [];
	const timers = new Set();
	let bytes = 0;
	const server = http.createServer((request, response) => {
		const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/\/$/, '/index.html');
		paths.push(name);
		const asked = path.join(root, path.normalize(name));
		const folderAsked = fs.existsSync(asked) && fs.statSync(asked).isDirectory();
		const file = folderAsked && folderWithoutSlash ? path.join(asked, 'index.html') : asked;
		const answer = () => {
			if (folderAsked && !folderWithoutSlash) {
				const address = new URL(request.url, 'http://localhost');
				response.writeHead(301, {Location: address.pathname + '/' + address.search, ...headers});
				response.end();
				return;
			}
			const stats = file.startsWith(root + path.sep) && fs.existsSync(file) ? fs.statSync(file) : null;
			if (stats === null || !stats.isFile()) {
				response.writeHead(404);
				response.end();
				return;
			}
			const modified = new Date(Math.floor(stats.mtimeMs / 1000) * 1000);
			const since = Date.parse(request.headers['if-modified-since'] || '');
			if (since >= modified.getTime()) {
				response.writeHead(304, headers);
				response.end();
				return;
			}
			const type = {'Content-Type': typeOf[name] || types[path.extname(file)] || 'application/octet-stream',
				'Last-Modified': modified.toUTCString()};
			sent.push(name);
			if (gzip) {
				const body = zlib.gzipSync(fs.readFileSync(file), {level: 9});
				bytes += body.length;
				response.writeHead(200, {...type, 'Content-Encoding': 'gzip', ...headers});
				response.end(body);
			} else {
				bytes += stats.size;
				const whole = partial ? {'Content-Range': `bytes 0-${stats.size - 1}/${stats.size}`} : {};
				response.writeHead(partial ? 206 : 200, {...type, ...whole, ...headers});
				fs.createReadStream(file).pipe(response);
			}
		};
		timers.add(setTimeout(answer, delays[name] || 0));
	});
	return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
		url: `http://127.0.0.1:${server.address().port}/`,
		paths,
		sent,
		bytes: () => bytes,
		// A delayed answer still to come is dropped.
		stop: () => new Promise((done) => {
			timers.forEach(clearTimeout);
			server.close(done);
			server.closeAllConnections();
		}),
	})));
}

// A third party's server that never answers (a host's counter, whose
// requests a school's network drops): {tag, stop}, the tag with which a
// host adds its script to a page's <head>, and a function that stops it.
async function unansweredScript() {
	const server = await serve(os.tmpdir(), {delays: {'/counter.js': 3600 * 1000}});
	return {tag: `<script async src="${server.url}counter.js"></script>`, stop: server.stop};
}

// A school's intranet, as a host name of its own that the browsers
// launch() starts take for this machine: http:// there is no secure
// context, as it is not on 127.0.0.1.
const intranet = 'ecole.lan';

// The browser at EXECUTABLE (Chromium or Firefox, told by its name),
// headless, with a new profile that close() removes.  Chromium is kept
// from the network it would reach for by itself.  options: display, an X
// display to open a window on instead; env, more of its environment;
// args, more of its arguments.
async function launch(executable, {display = null, env = {}, args = []} = {}) {
	const firefox = /firefox/.test(path.basename(executable));
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bin2dec-browser-'));
	const browser = await puppeteer.launch({
		browser: firefox ? 'firefox' : 'chrome',
		executablePath: executable,
		headless: display === null,
		userDataDir: profile,
		env: {...process.env, ...(display === null ? {} : {DISPLAY: display}), ...env},
		args: [...(firefox ? [] : ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
			'--disable-component-update', '--disable-sync', '--no-first-run',
			`--host-resolver-rules=MAP ${intranet} 127.0.0.1`]), ...args],
		extraPrefsFirefox: {'network.dns.localDomains': intranet},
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

// Starts COMMAND, which stop() ends, as the script's end does.
const children = [];
function start(command, args, options) {
	const child = spawn(command, args, options);
	child.on('error', (error) => console.error(`${command}: ${error.message}`));
	children.push(child);
	return child;
}
const stop = () => children.forEach((child) => child.kill());
process.on('exit', stop);

// An X server of its own, on the display it chooses: that display.
function xServer() {
	const x = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
		{stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
	return new Promise((resolve, reject) => {
		let text = '';
		x.stdio[3].on('data', (data) => {
			text += data;
			if (text.includes('\n'))
				resolve(`:${text.trim()}`);
		});
		x.on('exit', () => reject(new Error('Xvfb ended')));
	});
}

// A script's cases: check(name, run) runs RUN, says whether it passed,
// and adds what went wrong to failures, which the script's MAIN returns.
function cases() {
	const failures = [];
	const check = async (name, run) => {
		let problem = null;
		try {
			await run();
		} catch (error) {
			problem = error.message;
		}
		if (problem !== null)
			failures.push(`${name}:\n  ${problem}`);
		console.log(`${problem !== null ? 'FAILED' : 'ok'}: ${name}`);
	};
	return {check, failures};
}

// Runs MAIN, a script's body, which resolves to the failures it saw, and
// exits 1 if it saw any or threw.
function runScript(main) {
	main().then((failures) => {
		if (failures.length > 0) {
			console.error(failures.join('\n'));
			process.exit(1);
		}
	}, (error) => {
		console.error(error);
		process.exit(1);
	});
}

module.exports = {serve, unansweredScript, intranet, launch, start, stop, xServer, cases, runScript};
