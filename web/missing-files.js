// Names the script the page could not load, when neither of its scripts
// can say so: bin2dec.js, if it is missing, page.js names, and page.js,
// if it is missing, nothing does but this.  It keeps its plain name from
// one version to the next, unlike the files it checks, so that a page
// whose index.html is newer than its other files (an upload half done)
// still says which file is missing.  Once the page has loaded, a console
// still loading, with its field still disabled, is one that page.js never
// started.  It runs first of the page's scripts, before page.js can
// change the status.
'use strict';
(function () {
	const status = document.getElementById('status');
	const field = document.getElementById('line');
	const loading = status.textContent;
	window.addEventListener('load', () => {
		if (!field.disabled || status.textContent !== loading)
			return;
		const missing = typeof window.bin2dec !== 'function' ? 'glue' : 'page';
		status.textContent = status.dataset.cannotLoad.replace('{file}', document.getElementById(missing).getAttribute('src'));
	});
})();
