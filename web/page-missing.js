// Appended to bin2dec.js, the page's first script, for the one fault the
// page's own script cannot name: page.js that cannot be loaded.  Once the
// page has loaded, a console still loading, with its field still disabled,
// is one that page.js never started.  Under node there is no page.
if (typeof document === 'object') {
	const status = document.getElementById('status');
	const field = document.getElementById('line');
	const loading = status === null ? null : status.textContent;
	window.addEventListener('load', () => {
		if (status !== null && field !== null && field.disabled && status.textContent === loading)
			status.textContent = status.dataset.cannotLoad.replace('{file}', 'page.js');
	});
}
