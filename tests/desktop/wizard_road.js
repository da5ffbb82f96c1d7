// Runs in the page of the real program (body of an async function). Drives the ROM wizard as a
// person would: picks the five images (the probe answers each file dialog), bakes while watching
// the bar, opens the cache panel and plays the sample cry. Returns what it saw.
const result = {};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (check, ms, what) => {
  for (const end = performance.now() + ms; performance.now() < end; await sleep(20)) {
    const value = check();
    if (value) return value;
  }
  throw new Error(`timeout: ${typeof what === "function" ? what() : what}`);
};
const buttons = () => [...document.querySelectorAll("button")];
const button = (text) => buttons().find((b) => b.textContent === text);
const card = (index) => document.querySelector(`section[aria-label="Slot ${index}"]`);

try {
  await until(() => buttons().filter((b) => b.textContent === "选择本地 ROM").length === 5, 10000, "the wizard");
  result.wizardShown = true;
  result.cards = [];
  for (let i = 1; i <= 5; i++) {
    card(i).querySelector("button").click();
    await until(() => card(i).querySelector("button").textContent === "重新选择 ROM", 20000,
      () => `slot ${i} verified: ${card(i).innerText}`);
    result.cards.push(card(i).innerText);
  }
  const bake = button("开始一次性流式烘焙 (Extract-on-Import)");
  result.bakeEnabled = bake !== undefined && !bake.disabled;
  const barValues = [];
  const phases = new Set();
  bake.click();
  const lobby = () => document.querySelector('section[aria-label="velmora大世界联机"]');
  const alert = () => document.querySelector('[role="alert"]');
  for (const end = performance.now() + 60000; performance.now() < end && !lobby() && !alert(); await sleep(5)) {
    const bar = document.querySelector('[role="progressbar"]');
    const value = bar?.getAttribute("aria-valuenow");
    if (value !== undefined && value !== null && barValues.at(-1) !== Number(value)) barValues.push(Number(value));
    if (bar) phases.add(bar.getAttribute("aria-label"));
  }
  result.barValues = barValues;
  result.phases = phases.size;
  result.bakeError = alert()?.textContent ?? null;
  result.lobbyShown = lobby() !== null;

  button("5 卡带缓存自检 (已就绪)").click();
  await until(() => document.images.length === 7 && [...document.images].every((i) => i.complete), 15000, "images");
  result.summary = document.querySelector("main section p")?.textContent;
  result.images = Object.fromEntries([...document.images].map((i) => [i.alt, [i.naturalWidth, i.naturalHeight]]));

  const played = [];
  const realPlay = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function play() {
    const element = this;
    const entry = { src: element.src };
    played.push(entry);
    entry.loaded = new Promise((resolve) => {
      element.addEventListener("loadedmetadata", () => resolve("loadedmetadata"));
      element.addEventListener("error", () => resolve(`error ${element.error?.code}`));
    });
    const started = realPlay.call(element);
    entry.started = started.then(() => true, (error) => String(error));
    return started;
  };
  button("试听叫声").click();
  await until(() => played.length > 0, 5000, "the cry");
  result.cry = { src: played[0].src, load: await Promise.race([played[0].loaded, sleep(10000).then(() => "timeout")]),
    played: await played[0].started };
  HTMLMediaElement.prototype.play = realPlay;
  result.bannerAfterCry = alert()?.textContent ?? null;
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await sleep(300);
} catch (error) {
  result.probeError = String(error);
}
return result;
