// Names page.js when it cannot be loaded (see cmake/hosts/web.cmake).
if (typeof document === 'object') {
	const status = document.getElementById('status');
	const field = document.getElementById('line');
	const loading = status === null ? null : status.textContent;
	window.addEventListener('load', () => {
		if (status !== null && field !== null && field.disabled && status.textContent === loading)
			status.textContent = status.dataset.cannotLoad.replace('{file}', document.getElementById('page').getAttribute('src'));
	});
}
