// The page's texts, window.bin2decPage.texts (texts.json, which the
// page's build puts before this script), and fill(text, values): TEXT
// with each {name} in it replaced by VALUES[name].
'use strict';
window.bin2decPage.fill = (text, values) => text.replace(/\{(\w+)\}/g, (name, key) => String(values[key]));
