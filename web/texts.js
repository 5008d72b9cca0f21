// The page's texts, window.bin2decPage.texts (texts.json, which the
// page's build puts before this script), and fill(text, values): TEXT
// with each {name} in it replaced by VALUES[name].  And whether the
// page's origin is no host's, as in a frame sandboxed without
// allow-same-origin, where a learning platform may show it: such a page
// may fetch none of its host's files, and may have no worker.
'use strict';
window.bin2decPage.originIsOpaque = window.origin === 'null';
window.bin2decPage.fill = (text, values) => text.replace(/\{(\w+)\}/g, (name, key) => String(values[key]));
