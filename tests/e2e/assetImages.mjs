// Stand-in cached files for the browser tests: small PNG pictures and a silent WAV, served for
// the "local-asset" HTTP form that the page builds under a user agent naming Windows.
import { deflateSync } from "node:zlib";

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
};

/** An RGBA PNG of the given size: a filled disc of one colour on transparency. */
export function discPng(width, height, [r, g, b]) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(1 + width * 4);
    for (let x = 0; x < width; x++) {
      const dx = (x + 0.5 - width / 2) / (width / 2), dy = (y + 0.5 - height / 2) / (height / 2);
      if (dx * dx + dy * dy <= 0.8) row.set([r, g, b, 255], 1 + x * 4);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(Buffer.concat(rows))), chunk("IEND", Buffer.alloc(0))]);
}

export function silentWav(samples = 800) {
  const view = Buffer.alloc(44 + samples * 2);
  view.write("RIFF", 0, "ascii"); view.writeUInt32LE(36 + samples * 2, 4); view.write("WAVEfmt ", 8, "ascii");
  view.writeUInt32LE(16, 16); view.writeUInt16LE(1, 20); view.writeUInt16LE(1, 22);
  view.writeUInt32LE(8000, 24); view.writeUInt32LE(16000, 28); view.writeUInt16LE(2, 32);
  view.writeUInt16LE(16, 34); view.write("data", 36, "ascii"); view.writeUInt32LE(samples * 2, 40);
  return view;
}

export const windowsUserAgent =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Safari/537.36";
export const assetOrigin = "http://local-asset.localhost/";

/** Serves every cached-file request of the context; answers 404 for paths it does not know. */
export async function serveCachedFiles(context) {
  const requested = [];
  const colourOf = (path) => (path.includes("shiny") ? [250, 204, 21] : path.includes("back") ? [96, 165, 250]
    : path.startsWith("maps/") ? [74, 222, 128] : [244, 114, 182]);
  await context.route(`${assetOrigin}**`, (route) => {
    const path = route.request().url().slice(assetOrigin.length);
    requested.push(path);
    if (path.endsWith(".wav")) return route.fulfill({ status: 200, contentType: "audio/wav", body: silentWav() });
    if (path.endsWith(".webp")) {
      const [w, h] = path.startsWith("sprites/follower/") ? [32, 128] : path.startsWith("maps/") ? [128, 96] : [48, 48];
      return route.fulfill({ status: 200, contentType: "image/png", body: discPng(w, h, colourOf(path)) });
    }
    return route.fulfill({ status: 404, body: "" });
  });
  return requested;
}
