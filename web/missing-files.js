// Names the script the page could not load, when the page's own script
// cannot say so: page.js names bin2dec.js, the stylesheet and the program
// if one of them is missing, but if page.js is missing, nothing does but
// this.  It keeps its plain name from one
// version to the next, unlike the files it checks, so that a page whose
// index.html is newer than its other files (an upload half done) still
// says which file is missing.  Once the page has loaded, a console still
// loading, with its field still disabled, is one that page.js never
// started: missing is bin2dec.js, if it is missing too, or else page.js.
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
