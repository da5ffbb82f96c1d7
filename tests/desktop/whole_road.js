// Runs in the page of the real program, in rounds (body of an async function; see the probe's
// VARNOK_PROBE_STEPS). Arguments: "carry", at first the stand-in's URLs and then the road so far,
// and "snapshot", the PNG of the window when the last round asked for one. Each step either ends
// the round with actions for the probe (keys pressed through the X server, a snapshot, a reload)
// or goes on to the next step. Buttons are clicked as DOM clicks; text is typed with real keys.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (check, ms, what) => {
  for (const end = performance.now() + ms; performance.now() < end; await sleep(20)) {
    const value = await check();
    if (value) return value;
  }
  throw new Error(`timeout: ${typeof what === "function" ? what() : what}`);
};
const buttons = (within = document) => [...within.querySelectorAll("button")];
const button = (text, within) => buttons(within).find((b) => b.textContent === text);
const labelled = (role, name) => document.querySelector(`${role}[aria-label="${name}"]`);
const slotCard = (i) => document.querySelector(`section[aria-label="Slot ${i}"]`);
const bodyText = () => document.body.innerText;
const alertText = () => document.querySelector('[role="alert"]')?.textContent ?? null;

const first = JSON.parse(carry);
const road = first.road ?? { standIn: first, step: 0, done: [], marks: [], snapshots: [], seen: {} };
const control = async (command, args = {}) => {
  const response = await fetch(`${road.standIn.controlUrl}${command}`, { method: "POST", body: JSON.stringify(args) });
  if (!response.ok) throw new Error(`control ${command}: ${response.status} ${await response.text()}`);
  return response.json();
};
/** Keys that type ASCII letters and digits (their X keysyms are the characters themselves). */
const typed = (text) => [...text].map((c) => [c, 25]);
const focusField = (selector) => {
  const field = document.querySelector(selector);
  if (!field) throw new Error(`no field ${selector}`);
  field.focus();
  return field;
};
/** Ends a stage: its wall time runs from the end of the one before. */
const stageDone = (name) => {
  road.done.push(name);
  road.marks.push(Date.now());
};
const snapshotOf = (name) => {
  road.snapshots.push(name);
  return { snapshot: `whole-road-${name}` };
};

const account = { username: "keshroad", password: "hunter2222" };
const characterName = "kesh7";

// Each step returns the probe's actions for the end of its round, or nothing to go on at once.
const steps = [
  // Before the online route's first call the page must know the stand-in: the stored override,
  // read when the page starts.
  async () => {
    localStorage.setItem("game-varnok:server-endpoint-override:v1",
      JSON.stringify({ httpBaseUrl: road.standIn.httpBaseUrl, wsBaseUrl: road.standIn.wsBaseUrl }));
    return { reload: true };
  },
  async () => {
    road.marks = [Date.now()];
    await until(() => buttons().filter((b) => b.textContent === "选择本地 ROM").length === 5, 15000, "the wizard");
    road.seen.wizardOnEmptyCache = true;
    for (let i = 1; i <= 5; i++) {
      slotCard(i).querySelector("button").click();
      await until(() => slotCard(i).querySelector("button").textContent === "重新选择 ROM", 20000,
        () => `slot ${i} verified: ${slotCard(i).innerText}`);
    }
    stageDone("wizard");
    button("开始一次性流式烘焙 (Extract-on-Import)").click();
    await until(() => labelled("section", "velmora大世界联机") || alertText(), 60000, "the end of the bake");
    if (alertText()) throw new Error(`the bake failed: ${alertText()}`);
    stageDone("bake");
    await until(() => labelled("section", "账号登录与注册"), 10000, "the login card");
    button("注册新账号").click();
    focusField("#auth-username");
    return { keys: typed(account.username) };
  },
  async () => {
    focusField("#auth-password");
    return { keys: typed(account.password) };
  },
  async () => {
    const values = [document.querySelector("#auth-username").value, document.querySelector("#auth-password").value];
    road.seen.typedAccount = values;
    if (values[0] !== account.username || values[1] !== account.password) throw new Error(`typed ${values}`);
    button("注册并签发 JWT").click();
    await until(() => bodyText().includes("已登录账号："), 10000, () => `the lobby: ${alertText()}`);
    stageDone("login");
    await until(() => document.querySelector("#new-char-name"), 10000, "the character form");
    focusField("#new-char-name");
    return { keys: typed(characterName), ...snapshotOf("lobby") };
  },
  async () => {
    road.seen.typedCharacter = document.querySelector("#new-char-name").value;
    button("创建角色").click();
    // The stand-in keeps its fixed list: the creation is seen in its log, the lobby then shows its
    // own character again, and that one enters the world.
    const created = await until(async () => (await control("requests")).find((r) => r.method === "POST" && r.url === "/api/v1/characters"),
      10000, () => `the creation at the stand-in: ${alertText()}`);
    road.seen.createdName = JSON.parse(created.bodyText).name;
    await until(() => document.querySelector("#new-char-name")?.value === "", 10000, "the form emptied after creation");
    const card = await until(() => document.querySelector('article[aria-label^="Slot 1 · "]'), 10000, "the character card");
    stageDone("character");
    button("进入velmora大世界", card).click();
    const session = await until(async () => (await control("sessions")).find((s) => s.roomName === "world"), 15000,
      "a world session at the stand-in");
    const entry = (await control("requests")).find((r) => r.method === "POST" && r.url === "/api/v1/world/enter");
    road.seen.worldEntry = { roomName: session.roomName, characterId: JSON.parse(entry?.bodyText ?? "{}").characterId };
    await until(() => !labelled("section", "velmora大世界联机"), 10000, "the lobby to give way to the world");
    stageDone("world entry");
    return snapshotOf("world-entry");
  },
];

try {
  while (road.step < steps.length) {
    const actions = await steps[road.step++]();
    if (actions) return { next: { road }, actions };
  }
} catch (error) {
  road.probeError = String(error);
  road.stage = `after ${road.done.at(-1) ?? "the start"}`;
  road.step = steps.length;
  return { next: { road }, actions: snapshotOf("failure") };  // what the window showed, for the log
}
const times = Object.fromEntries(road.done.map((name, i) => [name, road.marks[i + 1] - road.marks[i]]));
return { ...road.seen, done: road.done, snapshots: road.snapshots, times, probeError: road.probeError, stage: road.stage };
