// Runs in the page (body of an async function, through the desktop probe): resolves once the
// first screen (the ROM wizard of an empty cache) is in the document and a frame has been drawn,
// with the page's time origin (ms since the epoch) and, in ms after it, the milestones of the
// start: the page and main script answered, the script's evaluation begun and ended, the shell
// calls (marked by tools/bench/startup_marks.js), the root's first content, the wizard, the frame.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const wizardButtons = () => [...document.querySelectorAll("button")].filter((b) => b.textContent === "选择本地 ROM");
while (wizardButtons().length < 5) await sleep(2);
const wizardAt = performance.now();
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const drawnAt = performance.now();
const [navigation] = performance.getEntriesByType("navigation");
const mainSrc = document.querySelector("script[type=module]")?.src;
const script = performance.getEntriesByType("resource").find((entry) => entry.name === mainSrc);
const marks = Object.fromEntries(performance.getEntriesByType("mark").map((mark) => [mark.name, mark.startTime]));
const paint = Object.fromEntries(performance.getEntriesByType("paint").map((entry) => [entry.name, entry.startTime]));
const mainBytes = mainSrc ? (await (await fetch(mainSrc)).arrayBuffer()).byteLength : 0;
return {
  drawn: true,
  timeOrigin: performance.timeOrigin,
  mainBytes,
  milestones: {
    pageAnswered: navigation?.responseEnd,
    scriptRequested: script?.startTime,
    scriptAnswered: script?.responseEnd,
    scriptEvaluates: marks["main script evaluates"],
    scriptEvaluated: navigation?.domContentLoadedEventStart,
    cacheStateAsked: marks["shell call get_rom_cache_state"],
    cacheStateAnswered: marks["shell answer get_rom_cache_state"],
    rootFilled: marks["root filled"],
    firstContentfulPaint: paint["first-contentful-paint"],
    wizardInDocument: wizardAt,
    drawn: drawnAt,
  },
};
