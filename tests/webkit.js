// WebKit, Safari's engine (every browser on an iPhone is WebKit), for the
// web page's tests and benchmark: WebKitGTK's MiniBrowser, driven through
// WebKitWebDriver by the W3C WebDriver protocol, which a few calls here
// speak.
'use strict';
const fs = require('fs');
const net = require('net');
const path = require('path');
const {start} = require('./browser.js');

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const element = 'element-6066-11e4-a52e-4f735466cecf'; // WebDriver's key for an element
const keys = {Enter: '\uE007', Backspace: '\uE003', Control: '\uE009'};

// MiniBrowser, where Debian puts it for this machine's processor.
function miniBrowser() {
	for (const dir of fs.readdirSync('/usr/lib')) {
		const file = path.join('/usr/lib', dir, 'webkit2gtk-4.1', 'MiniBrowser');
		if (fs.existsSync(file))
			return file;
	}
	throw new Error('MiniBrowser is missing (Debian: libwebkit2gtk-4.1-0)');
}

function freePort() {
	return new Promise((resolve) => {
		const server = net.createServer().listen(0, '127.0.0.1', () => {
			const {port} = server.address();
			server.close(() => resolve(port));
		});
	});
}

// WebKitWebDriver on DISPLAY, and a session of MiniBrowser's: the calls
// the tests and the benchmark make.
async function webkit(display) {
	const port = await freePort();
	start('WebKitWebDriver', [`--port=${port}`], {stdio: 'ignore', env: {...process.env, DISPLAY: display}});
	const base = `http://127.0.0.1:${port}`;
	const call = async (method, address, body) => {
		const response = await fetch(base + address, {method, headers: {'Content-Type': 'application/json'},
			body: body === undefined ? undefined : JSON.stringify(body)});
		const answer = await response.json();
		if (!response.ok)
			throw new Error(`${method} ${address}: ${answer.value.error}: ${answer.value.message}`);
		return answer.value;
	};
	for (let tries = 0; ; tries++) {
		try {
			if ((await call('GET', '/status')).ready)
				break;
		} catch (error) {
			if (tries === 100)
				throw error;
		}
		await sleep(100);
	}
	const {sessionId} = await call('POST', '/session', {capabilities: {alwaysMatch: {
		'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']}}}});
	const session = (method, address, body) => call(method, `/session/${sessionId}${address}`, body);
	const find = async (selector) => (await session('POST', '/element', {using: 'css selector', value: selector}))[element];
	const keyActions = (actions) => session('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]})
		.then(() => session('DELETE', '/actions'));
	// KEY, or MODIFIER+KEY, pressed and let go.
	const pressAndRelease = (key) => {
		const [modifier, pressed] = key.includes('+') ? key.split('+') : [null, key];
		const value = keys[pressed] || pressed;
		return keyActions([
			...(modifier ? [{type: 'keyDown', value: keys[modifier]}] : []),
			{type: 'keyDown', value}, {type: 'keyUp', value},
			...(modifier ? [{type: 'keyUp', value: keys[modifier]}] : [])]);
	};
	return {
		open: (url) => session('POST', '/url', {url}),
		refresh: () => session('POST', '/refresh', {}),
		// The calls that follow go to the page's frame INDEX, or to the
		// page itself again (null).
		frame: (index) => session('POST', '/frame', {id: index}),
		run: (script, ...args) => session('POST', '/execute/sync', {script, args}),
		runAsync: (script, ...args) => session('POST', '/execute/async', {script, args}),
		size: (width, height) => session('POST', '/window/rect', {width, height}),
		type: async (text) => session('POST', `/element/${await find('#line')}/value`, {text}),
		// KEY, or MODIFIER+KEY, pressed wherever the focus is.
		pressWhereTheFocusIs: pressAndRelease,
		// KEY, or MODIFIER+KEY, pressed in the field.
		press: async (key) => {
			await session('POST', '/execute/sync', {script: "document.getElementById('line').focus();", args: []});
			await pressAndRelease(key);
		},
		click: async (selector) => session('POST', `/element/${await find(selector)}/click`, {}),
		close: () => session('DELETE', ''),
	};
}

module.exports = {webkit};
