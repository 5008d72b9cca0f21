// Served over HTTP(S), the page works offline once visited, and can be
// installed as an app; a new version, installed whole, waits until the
// pages of this one are closed (sw.js).  The page says so, and offers to
// run it now: its worker takes over if no other page of this copy is open,
// and the page reloads.  From its file, the page does none of this.
'use strict';
window.bin2decPage = window.bin2decPage || {};
window.bin2decPage.updates = (function () {
	const {texts: {otherPagesOpen, notKeptOffline, offlineNeedsASecurePage, offlineNotInASandboxedFrame,
		updateButton: updateButtonsName}, fill} = window.bin2decPage;
	const updateButton = document.getElementById('update');

	// Calls offered() once a new version is there, and say(text) for what
	// the status should say of it, or of this version's offline use; the
	// worker is registered once the promise started says the program has
	// started (true), not where it cannot (false): a page that cannot
	// start (a file its host serves with the wrong type) keeps no copy of
	// itself, which would go on failing offline, and online too once the
	// host is mended.
	function watch(offered, say, started) {
		if (window.location.protocol === 'file:')
			return;
		// Browsers give workers only to a host's own pages: not to one in a
		// sandboxed frame (without allow-same-origin) as a learning platform
		// may show it, whose origin is no host's (Chromium even throws at
		// the worker's very name); and only to secure ones: plain http://
		// from another computer (a school's intranet) is not one.
		if (window.bin2decPage.originIsOpaque) {
			say(offlineNotInASandboxedFrame);
			return;
		}
		if (!window.isSecureContext) {
			say(offlineNeedsASecurePage);
			return;
		}
		if (!('serviceWorker' in navigator))
			return;
		const manifest = document.createElement('link');
		manifest.rel = 'manifest';
		manifest.href = 'manifest.webmanifest';
		document.head.appendChild(manifest);
		// What the worker tells its pages, from its install on, which may
		// be over before the registration below is.  A version not kept
		// offline matters to a page that no older version runs.
		navigator.serviceWorker.addEventListener('message', (event) => {
			if (event.data === 'other pages open')
				say(fill(otherPagesOpen, {button: updateButtonsName}));
			else if (event.data?.notKept && navigator.serviceWorker.controller === null)
				say(fill(notKeptOffline, {file: event.data.notKept}));
		});
		// Registered as the program first runs, so that it takes nothing
		// from the program's download, and waits no longer than it for a
		// third party's script that holds the page's load back; a page
		// that cannot keep itself offline works all the same.
		started.then((ok) => {
			if (ok)
				navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'})
					.then((registration) => offer(registration, offered, say), () => {});
		});
	}

	function offer(registration, offered, say) {
		let told = false;
		const tell = () => {
			if (registration.waiting === null || navigator.serviceWorker.controller === null)
				return;
			if (!told)
				offered();
			told = true;
			updateButton.hidden = false;
		};
		tell();
		// A page left open, or an app a phone resumes, looks for a new
		// version when it is seen again, at most once an hour.
		const hour = 3600 * 1000;
		let lookedFor = Date.now();
		document.addEventListener('visibilitychange', () => {
			if (document.visibilityState !== 'visible' || Date.now() - lookedFor < hour)
				return;
			lookedFor = Date.now();
			registration.update().catch(() => {});
		});
		registration.addEventListener('updatefound', () => {
			const installing = registration.installing;
			installing.addEventListener('statechange', () => {
				if (installing.state === 'installed')
					tell();
			});
		});
		let asked = false;
		updateButton.addEventListener('click', () => {
			if (registration.waiting === null)
				return;
			asked = true;
			registration.waiting.postMessage('take over');
		});
		navigator.serviceWorker.addEventListener('controllerchange', () => {
			if (asked)
				window.location.reload();
		});
	}

	return {watch};
})();
