// Runs in the page (body of an async function, through the desktop probe): resolves once the
// first screen (the ROM wizard of an empty cache) is in the document and a frame has been drawn,
// with the page's time origin (ms since the epoch) and the drawn frame's time after it.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
while ([...document.querySelectorAll("button")].filter((b) => b.textContent === "选择本地 ROM").length < 5) await sleep(2);
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
return { drawn: true, timeOrigin: performance.timeOrigin, drawnAt: performance.now() };
