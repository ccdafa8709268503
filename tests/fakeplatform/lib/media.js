'use strict';
// Small real media files made on the fly for the demo data: PNG images (a
// two-colour gradient with a lighter disc, so portraits and photos differ
// visibly) and a PDF of a few text pages.
const zlib = require('zlib');
const { crc32 } = require('./upload');

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function hexColour(hex) {
  const n = parseInt(hex.replace('#', ''), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

// width x height RGB PNG whose pixel (x, y) is `pixel(x, y)`, an [r, g, b] list.
function rgbPng(width, height, pixel) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x++) row.set(pixel(x, y), 1 + x * 3);
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;   // bit depth
  header[9] = 2;   // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// width x height RGB PNG: `from` at the top left to `to` at the bottom right.
function png(width, height, from, to) {
  const a = hexColour(from);
  const b = hexColour(to);
  const cx = width * 0.62;
  const cy = height * 0.38;
  const r = Math.min(width, height) * 0.22;
  return rgbPng(width, height, (x, y) => {
    const t = (x / Math.max(1, width - 1) + y / Math.max(1, height - 1)) / 2;
    let px = a.map((v, i) => Math.round(v + (b[i] - v) * t));
    if ((x - cx) ** 2 + (y - cy) ** 2 < r * r) px = px.map((v) => Math.round(v + (255 - v) * 0.55));
    return px;
  });
}

function pdfText(text) {
  return text.replace(/\\/g, '\\\\').replace(/\(/g, '\\(').replace(/\)/g, '\\)');
}

// A PDF 1.4 with one page per entry of `pages` (each a list of ASCII lines).
function pdf(pages) {
  const objects = [];
  const add = (text) => {
    objects.push(text);
    return objects.length;
  };
  const catalog = add('');
  const pagesObj = add('');
  const font = add('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  const kids = [];
  for (const lines of pages) {
    const ops = ['BT', '/F1 28 Tf', '72 720 Td', `(${pdfText(lines[0] || '')}) Tj`, '/F1 16 Tf'];
    for (const line of lines.slice(1)) ops.push('0 -36 Td', `(${pdfText(line)}) Tj`);
    ops.push('ET', '0.13 0.42 0.91 rg', '72 80 468 8 re f');
    const stream = ops.join('\n');
    const content = add(`<< /Length ${Buffer.byteLength(stream)} >>\nstream\n${stream}\nendstream`);
    kids.push(add(`<< /Type /Page /Parent ${pagesObj} 0 R /MediaBox [0 0 612 792] ` +
      `/Resources << /Font << /F1 ${font} 0 R >> >> /Contents ${content} 0 R >>`));
  }
  objects[catalog - 1] = `<< /Type /Catalog /Pages ${pagesObj} 0 R >>`;
  objects[pagesObj - 1] = `<< /Type /Pages /Kids [${kids.map((k) => `${k} 0 R`).join(' ')}] /Count ${kids.length} >>`;
  let out = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, i) => {
    offsets.push(Buffer.byteLength(out));
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(out);
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const o of offsets) out += `${String(o).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

module.exports = { png, rgbPng, hexColour, pdf };
